/*
 * Builds a cube texture from six faces, given as pixel data or as file names, and answers
 * questions about them by face index. Creation only stores what it is handed: no file is read and
 * no renderer is asked here.
 */
#include "libs/engine/core/texture/NiSourceCubeMap.h"

NiImplementTypeRecord(NiSourceCubeMap, NiTexture);

NiSourceCubeMap::NiSourceCubeMap()
    : m_bStatic(true)
{
}

NiSourceCubeMap::~NiSourceCubeMap() = default;

NiSourceCubeMap* NiSourceCubeMap::CreateFromPixelData(NiPixelData* const apkFaces[FACE_COUNT],
                                                      const NiTextureFormatPrefs& kPrefs)
{
    NiSourceCubeMap* pkCube = new NiSourceCubeMap();
    pkCube->m_kFormatPrefs = kPrefs;
    for (unsigned int i = 0; i < FACE_COUNT; ++i)
        pkCube->m_aspFaces[i] = apkFaces[i];
    return pkCube;
}

NiSourceCubeMap* NiSourceCubeMap::CreateFromFiles(const char* const apcFiles[FACE_COUNT],
                                                  const NiTextureFormatPrefs& kPrefs)
{
    NiSourceCubeMap* pkCube = new NiSourceCubeMap();
    pkCube->m_kFormatPrefs = kPrefs;
    // A null name becomes an empty string, since a std::string cannot be made from null;
    // GetFaceFileName turns the empty string back into null.
    for (unsigned int i = 0; i < FACE_COUNT; ++i)
        pkCube->m_akFiles[i] = apcFiles[i] ? apcFiles[i] : "";
    return pkCube;
}

unsigned int NiSourceCubeMap::GetWidth() const
{
    if (m_pkRendererData)
        return m_pkRendererData->GetWidth();
    return m_aspFaces[0] ? m_aspFaces[0]->GetWidth(0) : 0;
}

const char* NiSourceCubeMap::GetFaceFileName(unsigned int uiFace) const
{
    return uiFace < FACE_COUNT && !m_akFiles[uiFace].empty() ? m_akFiles[uiFace].c_str() : nullptr;
}

NiPixelData* NiSourceCubeMap::GetFacePixelData(unsigned int uiFace) const
{
    return uiFace < FACE_COUNT ? static_cast<NiPixelData*>(m_aspFaces[uiFace]) : nullptr;
}

void NiSourceCubeMap::SetFacePixelData(unsigned int uiFace, NiPixelData* pkPixels)
{
    // An index of 6 or more is ignored. A face that has a file name keeps it when its pixels are
    // set.
    if (uiFace < FACE_COUNT)
        m_aspFaces[uiFace] = pkPixels;
}
