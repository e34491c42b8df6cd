#include "engine/core/texture/NiBltSource.h"

#include "engine/core/object/NiViewerStrings.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/stream/NiStream.h"
#include "foundation/platform/NiSystem.h"

#include <cstring>

NiImplementTypeRecord(NiBltSource, NiObject);

namespace
{

NiBltSource* g_pkHead = nullptr;
NiBltSource* g_pkTail = nullptr;

char* CopyText(const char* pcText)
{
    if (!pcText)
        return nullptr;
    const size_t uiLength = strlen(pcText);
    char* pcCopy = new char[uiLength + 1];
    memcpy(pcCopy, pcText, uiLength + 1);
    return pcCopy;
}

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
    delete[] m_pcFileName;
    delete[] m_pcResolvedName;
    m_pcFileName = CopyText(pcFileName);
    m_pcResolvedName = CopyText(pcFileName);
}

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
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned char ucExternal = 0;
    kIn.ReadUInt8(ucExternal);
    if (ucExternal)
    {
        char* pcName = nullptr;
        if (!kStream.ReadString(pcName))
            return false;
        delete[] m_pcFileName;
        m_pcFileName = pcName;
        const unsigned int uiMax = NiMaxPath();
        char* pcResolved = new char[uiMax];
        strncpy(pcResolved, m_pcFileName ? m_pcFileName : "", uiMax - 1);
        pcResolved[uiMax - 1] = '\0';
        kStream.ResolveFilePath(pcResolved);
        delete[] m_pcResolvedName;
        m_pcResolvedName = CopyText(pcResolved);
        delete[] pcResolved;
        kStream.AddLinkCount(0);
    }
    else
    {
        unsigned char ucInternal = 0;
        kIn.ReadUInt8(ucInternal);
        kStream.AddLinkCount(ucInternal ? 1 : 0);
        if (ucInternal)
            kStream.ReadLinkId();
    }
    return !kIn.Failed();
}

void NiBltSource::ResolveLinks(NiStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    if (kStream.GetNextLinkCount() != 0)
        m_spPixelData = static_cast<NiPixelData*>(kStream.GetNextLinkedObject(&NiPixelData::ms_kTypeRecord));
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
    if (!m_pcFileName && m_spPixelData)
        m_spPixelData->RegisterForSave(kStream);
    return true;
}

void NiBltSource::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    if (m_pcFileName)
    {
        kOut.WriteUInt8(1);
        kStream.WriteString(m_pcFileName);
    }
    else
    {
        kOut.WriteUInt8(0);
        kOut.WriteUInt8(m_spPixelData ? 1 : 0);
        if (m_spPixelData)
            kStream.WriteLinkId(m_spPixelData);
    }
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
