/*
 * Makes a texture from an image file or from pixel data, and reads, writes and compares its
 * scene-file record. Both creation functions fill a new object and pass it through FinishCreation,
 * which offers it to the renderers while the prepare switch is on; a loaded texture gets the same
 * offer in AfterLoad. ReadFromStream fills in the names and preferences, and ResolveLinks attaches
 * the pixel data. The switch and the image reader are shared by all source textures.
 */
#include "libs/engine/core/texture/NiSourceTexture.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/texture/NiImageSourceStream.h"

#include <cstring>

NiImplementTypeRecord(NiSourceTexture, NiTexture);

namespace
{

constexpr unsigned int kVersion33012 = NiStream::PackVersion("3.3.0.12");
bool g_bPrepareAtCreation = true;
NiSourceTexture::ImageReader g_pfnImageReader = nullptr;

bool SameText(const char* pcA, const char* pcB)
{
    // Two nulls match, and a null never matches a text, not even an empty one. strcmp must not be
    // given a null.
    if (!pcA || !pcB)
        return pcA == pcB;
    return strcmp(pcA, pcB) == 0;
}

} // namespace

NiSourceTexture::NiSourceTexture()
    : m_pcFileName(nullptr)
    , m_pcResolvedName(nullptr)
    , m_ucStatic(1)
{
}

NiSourceTexture::~NiSourceTexture()
{
    // The texture owns both name arrays. One made from pixel data leaves them null, which delete[]
    // accepts.
    delete[] m_pcFileName;
    delete[] m_pcResolvedName;
}

NiObject* NiSourceTexture::CreateObject()
{
    return new NiSourceTexture;
}

bool NiSourceTexture::GetPrepareAtCreation()
{
    return g_bPrepareAtCreation;
}

void NiSourceTexture::SetPrepareAtCreation(bool bPrepare)
{
    g_bPrepareAtCreation = bPrepare;
}

void NiSourceTexture::SetImageReader(ImageReader pfnReader)
{
    g_pfnImageReader = pfnReader;
}

NiSourceTexture::ImageReader NiSourceTexture::GetImageReader()
{
    return g_pfnImageReader;
}

void NiSourceTexture::SetNames(const char* pcFileName)
{
    NiSetImageNames(m_pcFileName, m_pcResolvedName, pcFileName);
}

bool NiSourceTexture::PrepareOnRenderers()
{
    for (unsigned int i = 0; i < NiRenderer::GetRendererCount(); ++i)
    {
        NiRenderer* pkRenderer = NiRenderer::GetRendererAt(i);
        // Empty slots are skipped. With no renderers at all the loop does nothing and the answer
        // is true, so creation still succeeds.
        if (pkRenderer && !pkRenderer->CreateSourceTextureRendererData(this))
            return false;
    }
    return true;
}

NiSourceTexture* NiSourceTexture::FinishCreation(NiSourceTexture* pkTexture)
{
    // Held while the renderers see it, then handed over with count 0 like every new object.
    pkTexture->AddReference();
    if (g_bPrepareAtCreation && !pkTexture->PrepareOnRenderers())
    {
        pkTexture->ReleaseReference();
        return nullptr;
    }
    // Lowering the count by hand leaves the object alive at 0, where ReleaseReference would give
    // it up as on the failure path above. The caller has to take its own reference.
    --pkTexture->m_uiRefCount;
    return pkTexture;
}

NiSourceTexture* NiSourceTexture::CreateFromFile(const char* pcFileName, const NiTextureFormatPrefs& kPrefs)
{
    NiSourceTexture* pkTexture = new NiSourceTexture;
    pkTexture->m_kFormatPrefs = kPrefs;
    pkTexture->SetNames(pcFileName);
    return FinishCreation(pkTexture);
}

NiSourceTexture* NiSourceTexture::CreateFromPixelData(NiPixelData* pkPixels,
                                                      const NiTextureFormatPrefs& kPrefs)
{
    NiSourceTexture* pkTexture = new NiSourceTexture;
    pkTexture->m_kFormatPrefs = kPrefs;
    pkTexture->m_spPixelData = pkPixels;
    return FinishCreation(pkTexture);
}

unsigned int NiSourceTexture::GetWidth() const
{
    if (m_pkRendererData)
        return m_pkRendererData->GetWidth();
    return m_spPixelData ? m_spPixelData->GetWidth(0) : 0;
}

unsigned int NiSourceTexture::GetHeight() const
{
    if (m_pkRendererData)
        return m_pkRendererData->GetHeight();
    return m_spPixelData ? m_spPixelData->GetHeight(0) : 0;
}

void NiSourceTexture::LoadPixelDataFromFile()
{
    // A texture without a file keeps the pixels it has, since there is nothing to read them from
    // again.
    if (!m_pcFileName)
        return;
    // The present pixel data is offered to the reader for reuse. With no reader installed, or when
    // the reader returns none, the texture ends up without pixel data.
    m_spPixelData = g_pfnImageReader ? g_pfnImageReader(m_pcResolvedName, m_spPixelData) : nullptr;
}

void NiSourceTexture::DestroyAppPixelData()
{
    m_spPixelData = nullptr;
}

void NiSourceTexture::AfterLoad()
{
    NiTexture::AfterLoad();
    // The result is not used: a renderer that fails here does not undo the load, whereas
    // FinishCreation gives up the new texture.
    if (g_bPrepareAtCreation)
        PrepareOnRenderers();
}

// --- Scene file ---

bool NiSourceTexture::ReadFromStream(NiStream& kStream)
{
    if (!NiTexture::ReadFromStream(kStream))
        return false;
    bool bExternal = false;
    if (!NiReadImageSource(kStream, m_pcFileName, bExternal))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned int auiPrefs[3] = {};
    for (unsigned int& uiPref : auiPrefs)
        kIn.ReadUInt32(uiPref);
    kIn.ReadUInt8(m_ucStatic);
    // One check covers the four reads above, so the format preferences are stored only from a
    // complete record.
    if (kIn.Failed())
        return false;
    if (auiPrefs[0] == NiTextureFormatPrefs::BUMPMAP && kStream.GetFileVersion() < kVersion33012)
        auiPrefs[0] = NiTextureFormatPrefs::PIX_DEFAULT;
    m_kFormatPrefs.m_ePixelLayout = auiPrefs[0];
    m_kFormatPrefs.m_eMipMapped = auiPrefs[1];
    m_kFormatPrefs.m_eAlphaFormat = auiPrefs[2];

    if (m_pcFileName)
    {
        // The resolved name: where the stream finds the file (pack or disk).
        NiResolveImageName(kStream, m_pcFileName, m_pcResolvedName);

        // One texture per file within a stream: an earlier record's texture takes this one's
        // place (the stream still holds this object while it reads).
        if (NiTexture* pkEarlier = kStream.FindTexture(m_pcResolvedName))
            kStream.ReplaceLastLoadedObject(pkEarlier);
        else
            kStream.AddTexture(m_pcResolvedName, this);
    }
    return true;
}

void NiSourceTexture::ResolveLinks(NiStream& kStream)
{
    NiTexture::ResolveLinks(kStream);
    // The base class takes its links first, so a link still left here is the pixel data. A record
    // without one leaves m_spPixelData as it was.
    if (kStream.GetNextLinkCount() != 0)
        m_spPixelData = static_cast<NiPixelData*>(kStream.GetNextLinkedObject(&NiPixelData::ms_kTypeRecord));
}

bool NiSourceTexture::RegisterForSave(NiStream& kStream)
{
    if (!NiTexture::RegisterForSave(kStream))
        return false;
    NiRegisterImageSource(kStream, m_pcFileName, m_spPixelData);
    return true;
}

void NiSourceTexture::WriteToStream(NiStream& kStream)
{
    NiTexture::WriteToStream(kStream);
    NiWriteImageSource(kStream, m_pcFileName, m_spPixelData);
    NiBinaryWriter& kOut = kStream.GetOutput();
    // These four values must keep the order and widths that ReadFromStream expects: layout, mipmap
    // and alpha as 32-bit words, then the static flag as one byte.
    kOut.WriteUInt32(m_kFormatPrefs.m_ePixelLayout);
    kOut.WriteUInt32(m_kFormatPrefs.m_eMipMapped);
    kOut.WriteUInt32(m_kFormatPrefs.m_eAlphaFormat);
    kOut.WriteUInt8(m_ucStatic);
}

bool NiSourceTexture::EqualTo(const NiObject* pkObject) const
{
    if (!NiTexture::EqualTo(pkObject))
        return false;
    const NiSourceTexture* pkOther = static_cast<const NiSourceTexture*>(pkObject);
    if (!SameText(m_pcFileName, pkOther->m_pcFileName))
        return false;
    // Two textures without pixel data match here, and one with pixels never matches one without.
    // The contents are compared only when both have them.
    if (!m_spPixelData || !pkOther->m_spPixelData)
    {
        if (m_spPixelData || pkOther->m_spPixelData)
            return false;
    }
    else if (!m_spPixelData->EqualTo(pkOther->m_spPixelData))
    {
        return false;
    }
    return m_kFormatPrefs == pkOther->m_kFormatPrefs && m_ucStatic == pkOther->m_ucStatic;
}

void NiSourceTexture::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTexture::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
