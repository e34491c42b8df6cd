/*
 * Holds an image to be copied to the screen, as a file name or as pixels, with the data a renderer
 * attaches to it. Each source links itself into one global list when constructed and out of it
 * when destroyed, so a walk from the head meets the live sources in order of creation. Loading
 * takes two steps: ReadFromStream gets the names, then ResolveLinks attaches the pixels and offers
 * the source to the renderers. The object owns its name strings and its renderer data.
 */
#include "engine/core/texture/NiBltSource.h"

#include "engine/core/object/NiViewerStrings.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/stream/NiStream.h"
#include "engine/core/texture/NiImageSourceStream.h"

NiImplementTypeRecord(NiBltSource, NiObject);

namespace
{

NiBltSource* g_pkHead = nullptr;
NiBltSource* g_pkTail = nullptr;

} // namespace

NiBltSource::NiBltSource()
    : m_pcFileName(nullptr)
    , m_pcResolvedName(nullptr)
    , m_pkRendererData(nullptr)
    , m_pkPrev(g_pkTail)
    , m_pkNext(nullptr)
{
    if (g_pkTail)
        g_pkTail->m_pkNext = this;
    else
        g_pkHead = this;
    g_pkTail = this;
}

NiBltSource::~NiBltSource()
{
    delete m_pkRendererData;
    delete[] m_pcFileName;
    delete[] m_pcResolvedName;
    // The ends of the list have no neighbour, so there the global head or tail moves instead;
    // removing the sole source leaves both null.
    if (m_pkPrev)
        m_pkPrev->m_pkNext = m_pkNext;
    else
        g_pkHead = m_pkNext;
    if (m_pkNext)
        m_pkNext->m_pkPrev = m_pkPrev;
    else
        g_pkTail = m_pkPrev;
}

NiObject* NiBltSource::CreateObject()
{
    return new NiBltSource;
}

NiBltSource* NiBltSource::GetListHead()
{
    return g_pkHead;
}

void NiBltSource::SetFileName(const char* pcFileName)
{
    NiSetImageNames(m_pcFileName, m_pcResolvedName, pcFileName);
}

void NiBltSource::SetRendererData(RendererData* pkData)
{
    // Takes ownership of pkData. Setting the pointer already held must not delete it, or the
    // member would dangle; null just frees the old data.
    if (pkData != m_pkRendererData)
        delete m_pkRendererData;
    m_pkRendererData = pkData;
}

unsigned int NiBltSource::GetWidth() const
{
    // Renderer data wins over the pixels when both are present; with neither the width is 0.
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
    if (kStream.GetNextLinkCount() != 0)
        m_spPixelData = static_cast<NiPixelData*>(kStream.GetNextLinkedObject(&NiPixelData::ms_kTypeRecord));
    // The pixels have to be linked before this loop, since the renderers are handed the source
    // itself. Null entries are passed over, and the first renderer to return false ends the loop.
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
