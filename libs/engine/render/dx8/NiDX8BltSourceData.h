// NiDX8BltSourceData: the device copy of a blit source, an image surface in the format of the
// renderer's current target that BlitToBackBuffer copies straight to the back buffer.
#pragma once

#include "libs/engine/core/texture/NiBltSource.h"

class NiDX8Renderer;
class NiDX8Surface;
class NiPixelData;
class NiPixelFormat;

class NiDX8BltSourceData : public NiBltSource::RendererData
{
public:
    // The data, attached to the source; none (and logged) when the image cannot be read,
    // converted or put on a surface.
    static NiDX8BltSourceData* Create(NiBltSource* pkSource, NiDX8Renderer* pkRenderer);
    ~NiDX8BltSourceData() override;

    unsigned int GetWidth() const override { return m_uiWidth; }
    unsigned int GetHeight() const override { return m_uiHeight; }
    NiDX8Surface* GetSurface() const { return m_pkSurface; }
    NiBltSource* GetSource() const { return m_pkSource; }

    bool CreateSurf(const NiPixelData& kConverted, const NiPixelFormat& kFormat);

private:
    NiDX8BltSourceData(NiBltSource* pkSource, NiDX8Renderer* pkRenderer);

    NiBltSource* m_pkSource;
    NiDX8Renderer* m_pkRenderer;
    NiDX8Surface* m_pkSurface;
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
};
