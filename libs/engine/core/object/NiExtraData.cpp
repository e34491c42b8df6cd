#include "libs/engine/core/object/NiExtraData.h"

#include "libs/engine/core/stream/NiStream.h"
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
    if (m_uiSize && m_pucData && NiIsExactKindOf<NiExtraData>(this))
    {
        pkCopy->m_pucData = new unsigned char[m_uiSize];
        memcpy(pkCopy->m_pucData, m_pucData, m_uiSize);
    }
    pkCopy->m_spNext = m_spNext ? static_cast<NiExtraData*>(m_spNext->CopyForClone()) : nullptr;
}

bool NiExtraData::ReadFromStream(NiStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    kStream.ReadLinkId();
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned int uiSize = 0;
    if (!kIn.ReadUInt32(uiSize))
        return false;
    m_uiSize = uiSize;
    if (NiIsExactKindOf<NiExtraData>(this) && uiSize)
    {
        if (!kIn.CanRead(uiSize, 1))
        {
            kIn.MarkFailed();
            return false;
        }
        delete[] m_pucData;
        m_pucData = new unsigned char[uiSize];
        kIn.Read(m_pucData, uiSize);
    }
    return !kIn.Failed();
}

void NiExtraData::ResolveLinks(NiStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    NiExtraData* pkNext = static_cast<NiExtraData*>(kStream.GetNextLinkedObject(&ms_kTypeRecord));
    if (NiChainReaches<NiExtraData>(pkNext, this))
    {
        kStream.SetLinkFailed();
        pkNext = nullptr;
    }
    m_spNext = pkNext;
}

bool NiExtraData::RegisterForSave(NiStream& kStream)
{
    bool bNew = NiObject::RegisterForSave(kStream);
    if (bNew && m_spNext)
        m_spNext->RegisterForSave(kStream);
    return bNew;
}

void NiExtraData::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteLinkId(m_spNext);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteUInt32(m_uiSize);
    if (NiIsExactKindOf<NiExtraData>(this) && m_uiSize)
    {
        if (m_pucData)
            kOut.Write(m_pucData, m_uiSize);
        else
            for (unsigned int i = 0; i < m_uiSize; ++i)
                kOut.WriteUInt8(0);
    }
}

bool NiExtraData::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiExtraData* pkOther = NiDynamicCast<const NiExtraData>(pkObject);
    if (!pkOther || m_uiSize != pkOther->m_uiSize)
        return false;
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
