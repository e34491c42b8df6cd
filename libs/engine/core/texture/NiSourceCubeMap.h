// NiSourceCubeMap: a cube texture made of six square images, one per face in the order +x, -x,
// +y, -y, +z, -z, each from a file or from pixel data in memory. Renderers build its device
// copy on first use; while its static flag is clear they refresh the copy when a face's
// pixels change. It has no scene-file record of its own.
#pragma once

#include "libs/engine/core/render/NiTexture.h"
#include "libs/engine/core/texture/NiPixelData.h"

#include <string>

class NiSourceCubeMap : public NiTexture
{
    NiDeclareTypeRecord

        public : enum {
            FACE_COUNT = 6
        };

    static NiSourceCubeMap*
    CreateFromPixelData(NiPixelData* const apkFaces[FACE_COUNT],
                        const NiTextureFormatPrefs& kPrefs = NiTextureFormatPrefs::ms_kDefault);
    static NiSourceCubeMap*
    CreateFromFiles(const char* const apcFiles[FACE_COUNT],
                    const NiTextureFormatPrefs& kPrefs = NiTextureFormatPrefs::ms_kDefault);
    ~NiSourceCubeMap() override;

    // The first device copy's edge, else level 0 of face 0's pixel data, else 0.
    unsigned int GetWidth() const override;
    unsigned int GetHeight() const override { return GetWidth(); }

    // The face's file name (none for a face in memory) and pixel data (none for a file face).
    const char* GetFaceFileName(unsigned int uiFace) const;
    NiPixelData* GetFacePixelData(unsigned int uiFace) const;
    void SetFacePixelData(unsigned int uiFace, NiPixelData* pkPixels);
    bool GetStatic() const { return m_bStatic; }
    void SetStatic(bool bStatic) { m_bStatic = bStatic; }

private:
    NiSourceCubeMap();

    std::string m_akFiles[FACE_COUNT];
    NiPixelDataPtr m_aspFaces[FACE_COUNT];
    bool m_bStatic;
};

typedef NiPointer<NiSourceCubeMap> NiSourceCubeMapPtr;
