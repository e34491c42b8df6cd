/*
 * Adds an owned text to the extra data base, which still supplies the size and the chain link.
 * Copying lets the base fill its part first and then duplicates the text.
 */
#include "libs/engine/core/object/NiStringExtraData.h"

#include "libs/engine/core/object/NiViewerStrings.h"

#include <cstring>

NiImplementTypeRecord(NiStringExtraData, NiExtraData);

NiStringExtraData::NiStringExtraData()
    : m_pString(nullptr)
{
}

NiStringExtraData::~NiStringExtraData()
{
    delete[] m_pString;
}

void NiStringExtraData::SetValue(const char* pcString)
{
    char* pcCopy = nullptr;
    if (pcString)
    {
        pcCopy = new char[strlen(pcString) + 1];
        strcpy(pcCopy, pcString);
    }
    // The old text is freed last, so pcString may point into it.
    delete[] m_pString;
    m_pString = pcCopy;
}

NiObject* NiStringExtraData::CopyForClone()
{
    NiStringExtraData* pkCopy = new NiStringExtraData;
    // Enters the copy in the clone map and copies the size and the rest of the chain.
    CopyMembers(pkCopy);
    pkCopy->SetValue(m_pString);
    return pkCopy;
}

bool NiStringExtraData::EqualTo(const NiObject* pkObject) const
{
    // The next chain is not compared.
    const NiStringExtraData* pkOther = NiDynamicCast<const NiStringExtraData>(pkObject);
    if (!pkOther || GetSize() != pkOther->GetSize())
        return false;
    // A missing text equals only another missing text.
    if (!m_pString || !pkOther->m_pString)
        return !m_pString && !pkOther->m_pString;
    return strcmp(m_pString, pkOther->m_pString) == 0;
}

void NiStringExtraData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiExtraData::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeString("m_pString", m_pString));
}
