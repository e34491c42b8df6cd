/*
 * Keeps all live textures in one global doubly linked list, in order of construction. The
 * constructor appends at the tail and the destructor unlinks, so the list holds no references and
 * does not keep a texture alive.
 */
#include "engine/core/scene/NiTexture.h"

#include "engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiTexture, NiObjectNET);

const NiTextureFormatPrefs NiTextureFormatPrefs::ms_kDefault;

namespace
{

NiTexture* g_pkHead = nullptr;
NiTexture* g_pkTail = nullptr;

} // namespace

NiTexture::NiTexture()
    : m_pkRendererData(nullptr)
    , m_pkPrev(g_pkTail)
    , m_pkNext(nullptr)
{
    if (g_pkTail)
        g_pkTail->m_pkNext = this;
    else
        g_pkHead = this;
    g_pkTail = this;
}

NiTexture::~NiTexture()
{
    DeleteRendererData();
    if (m_pkPrev)
        m_pkPrev->m_pkNext = m_pkNext;
    else
        g_pkHead = m_pkNext;
    if (m_pkNext)
        m_pkNext->m_pkPrev = m_pkPrev;
    else
        g_pkTail = m_pkPrev;
}

// Cloned scenes share the texture: the clone is the object itself.
NiObject* NiTexture::CopyForClone()
{
    return this;
}

void NiTexture::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObjectNET::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiTexture::AddRendererData(NiTextureRendererData* pkData)
{
    if (!pkData)
        return;
    // Walks the address of each link, so an empty list and a filled one need no separate case.
    NiTextureRendererData** ppkSlot = &m_pkRendererData;
    while (*ppkSlot)
        ppkSlot = &(*ppkSlot)->m_pkNext;
    *ppkSlot = pkData;
}

void NiTexture::DeleteRendererData()
{
    delete m_pkRendererData;
    m_pkRendererData = nullptr;
}

// The oldest live texture, or null when there is none.
NiTexture* NiTexture::GetListHead()
{
    return g_pkHead;
}
