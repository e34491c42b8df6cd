/*
 * Keeps one image for blitting, given by a file name or by linked pixel data, and enters each live
 * instance in a global list. Loading has two stages: ReadFromStream stores the name or leaves a
 * pending link id, and ResolveLinks later fetches the pixel data and offers the object to the
 * renderers. Saving first registers the pixel data and then writes the record. The image part of
 * the format is left to the shared image source functions.
 */
#include "libs/engine/core/texture/NiBltSource.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/texture/NiImageSourceStream.h"

NiImplementTypeRecord(NiBltSource, NiObject);

namespace
{

// The list strings together links embedded in the objects and holds no references. Being listed
// keeps no blit source alive, so the destructor must unlink it.
NiIntrusiveList g_kBltSources;

} // namespace

NiBltSource::NiBltSource()
    : m_pcFileName(nullptr)
    , m_pcResolvedName(nullptr)
    , m_pkRendererData(nullptr)
{
    m_kListLink.m_pkOwner = this;
    g_kBltSources.PushBack(&m_kListLink);
}

NiBltSource::~NiBltSource()
{
    delete m_pkRendererData;
    delete[] m_pcFileName;
    delete[] m_pcResolvedName;
    g_kBltSources.Unlink(&m_kListLink);
}

NiObject* NiBltSource::CreateObject()
{
    return new NiBltSource;
}

NiBltSource* NiBltSource::GetListHead()
{
    return NiIntrusiveOwnerNode<NiBltSource>::OwnerOf(g_kBltSources.GetHead());
}

void NiBltSource::SetFileName(const char* pcFileName)
{
    NiSetImageNames(m_pcFileName, m_pcResolvedName, pcFileName);
}

// Setting the pointer already held must not free it; null drops the current copy.
void NiBltSource::SetRendererData(RendererData* pkData)
{
    if (pkData != m_pkRendererData)
        delete m_pkRendererData;
    m_pkRendererData = pkData;
}

unsigned int NiBltSource::GetWidth() const
{
    if (m_pkRendererData)
        return m_pkRendererData->GetWidth();
    return m_spPixelData ? m_spPixelData->GetWidth(0) : 0;
}

unsigned int NiBltSource::GetHeight() const
{
    if (m_pkRendererData)
        return m_pkRendererData->GetHeight();
    return m_spPixelData ? m_spPixelData->GetHeight(0) : 0;
}

bool NiBltSource::ReadFromStream(NiStream& kStream)
{
    if (!NiObject::ReadFromStream(kStream))
        return false;
    bool bExternal = false;
    if (!NiReadImageSource(kStream, m_pcFileName, bExternal))
        return false;
    if (bExternal)
        NiResolveImageName(kStream, m_pcFileName, m_pcResolvedName);
    return !kStream.GetInput().Failed();
}

void NiBltSource::ResolveLinks(NiStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    // NiReadImageSource stored one count for this record, 0 or 1, so one count is taken here even
    // when there is no pixel data.
    if (kStream.GetNextLinkCount() != 0)
        m_spPixelData = static_cast<NiPixelData*>(kStream.GetNextLinkedObject(&NiPixelData::ms_kTypeRecord));
    // Empty renderer slots are skipped, but a false answer ends the loop and later renderers are
    // not asked.
    for (unsigned int i = 0; i < NiRenderer::GetRendererCount(); ++i)
    {
        NiRenderer* pkRenderer = NiRenderer::GetRendererAt(i);
        if (pkRenderer && !pkRenderer->CreateBltSourceRendererData(this))
            break;
    }
}

bool NiBltSource::RegisterForSave(NiStream& kStream)
{
    if (!NiObject::RegisterForSave(kStream))
        return false;
    NiRegisterImageSource(kStream, m_pcFileName, m_spPixelData);
    return true;
}

void NiBltSource::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    NiWriteImageSource(kStream, m_pcFileName, m_spPixelData);
}

bool NiBltSource::EqualTo(const NiObject* pkObject) const
{
    return NiObject::EqualTo(pkObject);
}

void NiBltSource::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
