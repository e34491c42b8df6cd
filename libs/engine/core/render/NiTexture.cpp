/*
 * Keeps each texture in one global list for its whole life and manages its chain of renderer data.
 * The constructor links the texture in and the destructor frees the chain, then unlinks it. Chain
 * edits walk the address of each link, so the first entry needs no special case.
 */
#include "libs/engine/core/render/NiTexture.h"

#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiTexture, NiObjectNET);

const NiTextureFormatPrefs NiTextureFormatPrefs::ms_kDefault;

namespace
{

NiIntrusiveList g_kTextures;

} // namespace

NiTexture::NiTexture()
    : m_pkRendererData(nullptr)
{
    m_kListLink.m_pkOwner = this;
    g_kTextures.PushBack(&m_kListLink);
}

NiTexture::~NiTexture()
{
    DeleteRendererData();
    g_kTextures.Unlink(&m_kListLink);
}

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
    NiTextureRendererData** ppkSlot = &m_pkRendererData;
    while (*ppkSlot)
        ppkSlot = &(*ppkSlot)->m_pkNext;
    *ppkSlot = pkData;
}

void NiTexture::DeleteRendererData()
{
    // Deleting the first entry frees the whole chain, because each entry's destructor deletes its
    // successor.
    delete m_pkRendererData;
    m_pkRendererData = nullptr;
}

NiTextureRendererData* NiTexture::DetachRendererData()
{
    NiTextureRendererData* pkFirst = m_pkRendererData;
    if (pkFirst)
    {
        m_pkRendererData = pkFirst->m_pkNext;
        // The link is cleared so that deleting the detached entry does not also delete those still
        // in the chain.
        pkFirst->m_pkNext = nullptr;
    }
    return pkFirst;
}

bool NiTexture::RemoveRendererData(NiTextureRendererData* pkData)
{
    for (NiTextureRendererData** ppkSlot = &m_pkRendererData; *ppkSlot; ppkSlot = &(*ppkSlot)->m_pkNext)
    {
        if (*ppkSlot == pkData)
        {
            *ppkSlot = pkData->m_pkNext;
            // As in DetachRendererData, the removed entry must not keep owning its successor.
            pkData->m_pkNext = nullptr;
            return true;
        }
    }
    return false;
}

NiTexture* NiTexture::GetListHead()
{
    return NiIntrusiveOwnerNode<NiTexture>::OwnerOf(g_kTextures.GetHead());
}
