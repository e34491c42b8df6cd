// The device copies of cube maps: NiDX8SourceCubeMapData, a managed cube texture in a format of
// the renderer's cube-texture table, its six faces copied level by level from the faces' pixel
// data and refreshed face by face when a face's pixels change; NiDX8RenderedCubeMapData, a
// render-target cube texture with one render target per face and a depth buffer they share.
#pragma once

#include "libs/engine/render/dx8/NiDX8TextureData.h"

class NiRenderedCubeMap;
class NiSourceCubeMap;

class NiDX8SourceCubeMapData : public NiDX8SourceTextureData
{
public:
    // The data, joined to the cube map's chain; none (logged) when a face cannot be read, the
    // faces are not square power-of-two images of one edge, level count and format, no format
    // suits them, or the device cannot make the cube texture or hand out a face.
    static NiDX8SourceCubeMapData* Create(NiSourceCubeMap* pkCube, NiDX8Renderer* pkRenderer);
    ~NiDX8SourceCubeMapData() override;

    // Copies again every face whose pixels changed (all of them when face 0's palette did).
    void Update() override;

private:
    NiDX8SourceCubeMapData(NiTexture* pkTexture, NiDX8Renderer* pkRenderer);
    static NiPixelData* ReadFace(const NiSourceCubeMap& kCube, unsigned int uiFace);
    // Copies the face's levels; false (the cube texture released) when a face is refused.
    bool CopyFace(unsigned int uiFace, const NiPixelData& kConverted);

    unsigned int m_auiFaceRevision[6];
};

class NiDX8RenderedCubeMapData : public NiDX8RenderedTextureData
{
public:
    // The data, joined to the cube map's chain; none (logged) when no render-target cube format
    // is present or the device cannot make the cube texture.
    static NiDX8RenderedCubeMapData* Create(NiRenderedCubeMap* pkCube, NiDX8Renderer* pkRenderer);
    ~NiDX8RenderedCubeMapData() override;

    // The target of the cube map's current face.
    NiDX8RenderTarget* GetRenderTarget() override;
    NiDX8RenderTarget* GetFaceTarget(unsigned int uiFace) { return &m_akFaces[uiFace < 6 ? uiFace : 0]; }

private:
    NiDX8RenderedCubeMapData(NiTexture* pkTexture, NiDX8Renderer* pkRenderer);

    NiDX8RenderTarget m_akFaces[6];
};
