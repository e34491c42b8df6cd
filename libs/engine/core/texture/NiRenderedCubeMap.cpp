/*
 * Creates cube textures together with their renderer data and tracks the face to draw into.
 */
#include "libs/engine/core/texture/NiRenderedCubeMap.h"

#include "libs/engine/core/render/NiRenderer.h"

NiImplementTypeRecord(NiRenderedCubeMap, NiTexture);

NiRenderedCubeMap::NiRenderedCubeMap(unsigned int uiEdge)
    : m_uiEdge(uiEdge)
    , m_uiFace(0)
{
}

NiRenderedCubeMap::~NiRenderedCubeMap() = default;

NiRenderedCubeMap* NiRenderedCubeMap::Create(unsigned int uiEdge, NiRenderer* pkRenderer,
                                             const NiTextureFormatPrefs& kPrefs)
{
    if (!pkRenderer || uiEdge == 0 || (uiEdge & (uiEdge - 1)) != 0)
        return nullptr;
    NiRenderedCubeMap* pkCube = new NiRenderedCubeMap(uiEdge);
    pkCube->m_kFormatPrefs = kPrefs;
    // Held during the call so that a temporary smart pointer in the renderer cannot delete the
    // cube.
    pkCube->AddReference();
    if (!pkRenderer->CreateRenderedCubeMapRendererData(pkCube))
    {
        pkCube->ReleaseReference();
        return nullptr;
    }
    // Gives the reference back without deleting; the caller must take its own.
    --pkCube->m_uiRefCount;
    return pkCube;
}

void NiRenderedCubeMap::SetCurrentFace(unsigned int uiFace)
{
    if (uiFace < FACE_COUNT)
        m_uiFace = uiFace;
}
