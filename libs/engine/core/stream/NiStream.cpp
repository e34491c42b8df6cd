// NiStream: the stream's own state, the process-wide error state and the texture sharing.
// Reading, writing and the search of external files have files of their own.
#include "libs/engine/core/stream/NiStream.h"

#include "libs/engine/core/render/NiTexture.h"
#include "libs/foundation/streams/QNVMemoryStream.h"

#include <cstdio>

namespace
{

// Shared by all streams of the process: constructing any NiStream clears the code and the text,
// while the last class name stays.
int g_iErrorCode = 0;
char g_acErrorText[256] = "";
char g_acLastClassName[256] = "";

} // namespace

// The text is "%s %s" (or one part), cut to 255 characters.
void NiStream::SetError(int iCode, const char* pcFirst, const char* pcSecond)
{
    // pcFirst must not be null; only pcSecond may be left out.
    g_iErrorCode = iCode;
    if (pcSecond)
        snprintf(g_acErrorText, sizeof(g_acErrorText), "%s %s", pcFirst, pcSecond);
    else
        snprintf(g_acErrorText, sizeof(g_acErrorText), "%s", pcFirst);
}

// Changes the code alone, so the text of an earlier error remains.
void NiStream::SetErrorCode(int iCode)
{
    g_iErrorCode = iCode;
}

void NiStream::SetLastClassName(const char* pcClassName)
{
    snprintf(g_acLastClassName, sizeof(g_acLastClassName), "%s", pcClassName ? pcClassName : "");
}

NiStream::NiStream()
    : m_uiNifFileVersion(0)
    , m_kObjects(1024, 1024)
    , m_uiLinkIdRead(0)
    , m_uiLinkCountRead(0)
    , m_kSaveMap(37)
    , m_iMissingLinks(0)
    , m_uiObjectCount(0)
    , m_pcFileName(nullptr)
    , m_kTopObjects(1, 1)
    , m_bOwnTextureMap(true)
    , m_pkTextureMap(new NiTStringMap<NiPointer<NiTexture>>(37, true))
    , m_bLinkFailed(false)
    , m_pkInputBytes(nullptr)
    , m_pkOutputBytes(nullptr)
{
    g_iErrorCode = 0;
    g_acErrorText[0] = '\0';
}

NiStream::~NiStream()
{
    // The reader and writer are detached before the byte streams they may point to are deleted.
    m_kInput.Attach(nullptr);
    m_kOutput.Attach(nullptr);
    delete m_pkInputBytes;
    delete m_pkOutputBytes;
    m_kTopObjects.RemoveAll();
    delete[] m_pcFileName;
    // A texture map that belongs to someone else is left alone.
    if (m_bOwnTextureMap)
        delete m_pkTextureMap;
    m_kSaveMap.RemoveAll();
    m_kObjects.RemoveAll();
}

int NiStream::GetErrorCode()
{
    return g_iErrorCode;
}

const char* NiStream::GetErrorText()
{
    return g_acErrorText;
}

const char* NiStream::GetLastClassName()
{
    return g_acLastClassName;
}

// An index past the end gives null.
NiObject* NiStream::GetObjectAt(unsigned int uiIndex) const
{
    return uiIndex < m_kTopObjects.GetSize() ? m_kTopObjects.GetAt(uiIndex).Get() : nullptr;
}

void NiStream::ClearTopLevelObjects()
{
    m_kTopObjects.RemoveAll();
}

// Returns a plain pointer. The local smart pointer lets go on return, but the map still holds its
// own, so a caller that keeps the texture beyond the map's life needs its own reference.
NiTexture* NiStream::FindTexture(const char* pcFileName) const
{
    NiPointer<NiTexture> spTexture;
    if (!pcFileName || !m_pkTextureMap->GetAt(pcFileName, spTexture))
        return nullptr;
    return spTexture;
}

void NiStream::AddTexture(const char* pcFileName, NiTexture* pkTexture)
{
    // A texture without a file name is not shared, as there is no key to find it by.
    if (pcFileName)
        m_pkTextureMap->SetAt(pcFileName, pkTexture);
}
