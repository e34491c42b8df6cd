/*
 * Keeps a DirectDraw palette in step with an engine palette. Synchronize looks for its data on the
 * palette, creates it on first use, and afterwards rewrites the entries only when the revision
 * differs. The data object holds the device palette and releases it when destroyed.
 */
#include "libs/engine/render/dx7/NiDX7PaletteData.h"

#include "libs/engine/render/dx7/NiDX7Device.h"

using namespace NiDD7;

NiDX7PaletteData::~NiDX7PaletteData()
{
    if (m_pkPalette)
        m_pkPalette->Release();
}

void NiDX7PaletteData::PackEntries(const NiPalette& kPalette, std::uint32_t auiEntries[NiPalette::ENTRIES])
{
    const NiPalette::PaletteEntry* pkEntries = kPalette.GetEntries();
    for (unsigned int i = 0; i < NiPalette::ENTRIES; ++i)
    {
        const std::uint32_t uiAlpha = kPalette.GetAlpha() ? pkEntries[i].m_ucAlpha : 0xFFu;
        // Red goes in the lowest byte: red 0x11, green 0x22, blue 0x33 without alpha gives
        // 0xFF332211.
        auiEntries[i] = static_cast<std::uint32_t>(pkEntries[i].m_ucRed) |
                        static_cast<std::uint32_t>(pkEntries[i].m_ucGreen) << 8 |
                        static_cast<std::uint32_t>(pkEntries[i].m_ucBlue) << 16 | uiAlpha << 24;
    }
}

NiDX7Palette* NiDX7PaletteData::Synchronize(NiPalette* pkPalette, NiDX7DDraw* pkDirectDraw)
{
    if (!pkPalette || !pkDirectDraw)
        return nullptr;
    std::uint32_t auiEntries[NiPalette::ENTRIES];
    // Renderer data of another type counts as missing too.
    NiDX7PaletteData* pkData = dynamic_cast<NiDX7PaletteData*>(pkPalette->GetRendererData());
    if (!pkData)
    {
        PackEntries(*pkPalette, auiEntries);
        NiDX7Palette* pkDevicePalette = nullptr;
        // A failure stores nothing on the palette, so the next call tries again.
        if (Failed(pkDirectDraw->CreatePalette(PCAPS_8BIT | PCAPS_ALLOW256, auiEntries, pkDevicePalette)) ||
            !pkDevicePalette)
            return nullptr;
        pkData = new NiDX7PaletteData();
        pkData->m_pkPalette = pkDevicePalette;
        pkData->m_uiRevision = pkPalette->GetRevisionID();
        pkPalette->SetRendererData(pkData);
    }
    else if (pkData->m_uiRevision != pkPalette->GetRevisionID())
    {
        PackEntries(*pkPalette, auiEntries);
        // The same device palette is rewritten, so pointers handed out earlier stay valid.
        pkData->m_pkPalette->SetEntries(0, 0, NiPalette::ENTRIES, auiEntries);
        pkData->m_uiRevision = pkPalette->GetRevisionID();
    }
    // No reference is added for the caller.
    return pkData->m_pkPalette;
}
