/*
 * Owns an array of boolean keys and moves it between memory and streams. Loading builds a separate
 * array and hands it over through ReplaceKeys, which frees the old one and keeps pointer and count
 * in step: either both are set, or the pointer is null and the count 0.
 */
#include "libs/engine/anim/data/NiVisData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiVisData, NiObject);

namespace
{
const unsigned int kBoolKeyFileBytes = 5; // time, value byte
}

NiVisData::NiVisData()
    : m_uiNumKeys(0)
    , m_pkKeys(nullptr)
{
}

NiVisData::~NiVisData()
{
    delete[] m_pkKeys;
}

NiObject* NiVisData::CreateObject()
{
    return new NiVisData;
}

void NiVisData::ReplaceKeys(NiBoolKey* pkKeys, unsigned int uiCount)
{
    // Passing the array already held just changes its count, so it must not be freed here.
    if (pkKeys != m_pkKeys)
        delete[] m_pkKeys;
    m_pkKeys = uiCount ? pkKeys : nullptr;
    m_uiNumKeys = m_pkKeys ? uiCount : 0;
    // An array passed with count 0 is not kept, yet its ownership has passed, so it is freed here.
    if (!m_pkKeys && pkKeys)
        delete[] pkKeys;
}

bool NiVisData::ReadFromStream(NiStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    unsigned int uiCount = 0;
    if (!kStream.GetInput().ReadUInt32(uiCount))
        return false;
    if (uiCount == 0)
        return true;
    // The count is checked against the stream before it sizes an allocation: 1000 keys stand for
    // 5000 bytes.
    if (!kStream.CheckRemaining(uiCount, kBoolKeyFileBytes))
        return false;
    NiBoolKey* pkKeys = new NiBoolKey[uiCount];
    // Load results are not looked at one by one; the reader's failure state is tested once after
    // the loop.
    for (unsigned int i = 0; i < uiCount; ++i)
        pkKeys[i].Load(kStream.GetInput());
    if (kStream.GetInput().Failed())
    {
        delete[] pkKeys;
        return false;
    }
    ReplaceKeys(pkKeys, uiCount);
    return true;
}

void NiVisData::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.GetOutput().WriteUInt32(m_uiNumKeys);
    for (unsigned int i = 0; i < m_uiNumKeys; ++i)
        m_pkKeys[i].Save(kStream.GetOutput());
}

bool NiVisData::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiVisData* pkOther = static_cast<const NiVisData*>(pkObject);
    if (m_uiNumKeys != pkOther->m_uiNumKeys)
        return false;
    for (unsigned int i = 0; i < m_uiNumKeys; ++i)
    {
        if (m_pkKeys[i].m_fTime != pkOther->m_pkKeys[i].m_fTime ||
            m_pkKeys[i].m_bValue != pkOther->m_pkKeys[i].m_bValue)
            return false;
    }
    return true;
}

void NiVisData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeUnsigned("m_uiNumVisKeys", m_uiNumKeys));
}
