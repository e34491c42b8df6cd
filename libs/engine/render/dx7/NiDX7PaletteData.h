// The Direct3D 7 renderer's data on a palette: a DirectDraw palette of 256 entries kept in step
// with the palette's revision. Palettised textures share it with their surfaces.
#pragma once

#include "libs/engine/core/texture/NiPalette.h"

#include <cstdint>

class NiDX7DDraw;
class NiDX7Palette;

class NiDX7PaletteData : public NiPalette::RendererData
{
public:
    ~NiDX7PaletteData() override;

    // The palette's device palette, made when missing and written again when the palette
    // changed; none when it cannot be made.
    static NiDX7Palette* Synchronize(NiPalette* pkPalette, NiDX7DDraw* pkDirectDraw);
    // The palette's entries as DirectDraw words; without alpha every alpha byte is 255.
    static void PackEntries(const NiPalette& kPalette, std::uint32_t auiEntries[NiPalette::ENTRIES]);

private:
    NiDX7PaletteData() = default;

    NiDX7Palette* m_pkPalette = nullptr;
    unsigned int m_uiRevision = 0;
};
