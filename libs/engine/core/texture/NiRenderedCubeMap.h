// NiRenderedCubeMap: a cube texture the renderer draws into, one face at a time (the current
// face, 0-5 in the order +x, -x, +y, -y, +z, -z); its edge is a power of two. It has no
// scene-file record of its own.
#pragma once

#include "libs/engine/core/render/NiTexture.h"

class NiRenderer;

class NiRenderedCubeMap : public NiTexture
{
    NiDeclareTypeRecord

        public : enum {
            FACE_COUNT = 6
        };

    // None without a renderer, for an edge that is 0 or not a power of two, or when the
    // renderer cannot make its device copy.
    static NiRenderedCubeMap* Create(unsigned int uiEdge, NiRenderer* pkRenderer,
                                     const NiTextureFormatPrefs& kPrefs = NiTextureFormatPrefs::ms_kDefault);
    ~NiRenderedCubeMap() override;

    unsigned int GetWidth() const override { return m_uiEdge; }
    unsigned int GetHeight() const override { return m_uiEdge; }
    unsigned int GetCurrentFace() const { return m_uiFace; }
    // Faces outside 0-5 are ignored.
    void SetCurrentFace(unsigned int uiFace);

private:
    explicit NiRenderedCubeMap(unsigned int uiEdge);

    unsigned int m_uiEdge;
    unsigned int m_uiFace;
};

typedef NiPointer<NiRenderedCubeMap> NiRenderedCubeMapPtr;
