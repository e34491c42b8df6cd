/*
 * Keeps a sized byte block and a link to the next extra data. The object owns the block through
 * new[] and delete[], while the link holds a reference. Copying and comparing recurse through the
 * link, so one call on the first object can cover the rest of the chain.
 */
#include "libs/engine/core/object/NiExtraData.h"

#include "libs/engine/core/object/NiViewerStrings.h"

#include <cstring>

NiImplementTypeRecord(NiExtraData, NiObject);

NiExtraData::NiExtraData()
    : m_uiSize(0)
    , m_pucData(nullptr)
{
}

NiExtraData::~NiExtraData()
{
    delete[] m_pucData;
}

void NiExtraData::SetData(unsigned int uiSize, const unsigned char* pucData)
{
    delete[] m_pucData;
    m_pucData = nullptr;
    // The size is kept even when pucData is null, so a nonzero m_uiSize does not prove that there
    // are bytes.
    m_uiSize = uiSize;
    if (uiSize && pucData)
    {
        m_pucData = new unsigned char[uiSize];
        memcpy(m_pucData, pucData, uiSize);
    }
}

NiObject* NiExtraData::CopyForClone()
{
    NiExtraData* pkCopy = new NiExtraData;
    CopyMembers(pkCopy);
    return pkCopy;
}

void NiExtraData::CopyMembers(NiExtraData* pkCopy)
{
    RememberClone(this, pkCopy);
    pkCopy->m_uiSize = m_uiSize;
    delete[] pkCopy->m_pucData;
    pkCopy->m_pucData = nullptr;
    // Only an object of exactly this class copies its bytes; a derived one passes on the size
    // alone.
    if (m_uiSize && m_pucData && NiIsExactKindOf<NiExtraData>(this))
    {
        pkCopy->m_pucData = new unsigned char[m_uiSize];
        memcpy(pkCopy->m_pucData, m_pucData, m_uiSize);
    }
    pkCopy->m_spNext = m_spNext ? static_cast<NiExtraData*>(m_spNext->CopyForClone()) : nullptr;
}

bool NiExtraData::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiExtraData* pkOther = NiDynamicCast<const NiExtraData>(pkObject);
    if (!pkOther || m_uiSize != pkOther->m_uiSize)
        return false;
    // Bytes count only when both sides have them.
    if (m_pucData && pkOther->m_pucData && memcmp(m_pucData, pkOther->m_pucData, m_uiSize) != 0)
        return false;
    if (!m_spNext || !pkOther->m_spNext)
        return !m_spNext && !pkOther->m_spNext;
    return m_spNext->EqualTo(pkOther->m_spNext);
}

void NiExtraData::DescribeFields(NiTArray<char*>& kLines) const
{
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeUnsigned("m_uiSize", m_uiSize));
}
