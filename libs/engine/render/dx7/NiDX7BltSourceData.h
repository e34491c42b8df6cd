// The Direct3D 7 renderer's data on a blit source: its image in the default frame buffer's
// format, in an off-screen surface of system memory.
#pragma once

#include "libs/engine/core/texture/NiBltSource.h"

class NiDX7Renderer;
class NiDX7Surface;

class NiDX7BltSourceData : public NiBltSource::RendererData
{
public:
    // The source's data, made when missing; without surface when the image could not be had.
    static NiDX7BltSourceData* Create(NiBltSource* pkSource, NiDX7Renderer* pkRenderer);
    ~NiDX7BltSourceData() override;

    unsigned int GetWidth() const override { return m_uiWidth; }
    unsigned int GetHeight() const override { return m_uiHeight; }
    NiDX7Surface* GetSurface() const { return m_pkSurface; }

private:
    NiDX7BltSourceData() = default;

    NiDX7Surface* m_pkSurface = nullptr;
    unsigned int m_uiWidth = 0;
    unsigned int m_uiHeight = 0;
};
