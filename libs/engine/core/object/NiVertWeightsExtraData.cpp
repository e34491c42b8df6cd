/*
 * Holds a private heap copy of a float array and lets the object be cloned, compared and listed.
 * The constructor starts with no array, and SetWeights is where a new one is made and the old one
 * released. Cloning goes through SetWeights too, so each object deletes only its own array.
 */
#include "libs/engine/core/object/NiVertWeightsExtraData.h"

#include "libs/engine/core/object/NiViewerStrings.h"

#include <cstring>

NiImplementTypeRecord(NiVertWeightsExtraData, NiExtraData);

NiVertWeightsExtraData::NiVertWeightsExtraData()
    : m_usCount(0)
    , m_pfWeights(nullptr)
{
}

NiVertWeightsExtraData::~NiVertWeightsExtraData()
{
    delete[] m_pfWeights;
}

void NiVertWeightsExtraData::SetWeights(unsigned short usCount, const float* pfWeights)
{
    // The copy is made before the old array is freed, so pfWeights may point into the current
    // array, and a throwing new leaves the object unchanged.
    float* pfCopy = nullptr;
    if (usCount && pfWeights)
    {
        pfCopy = new float[usCount];
        memcpy(pfCopy, pfWeights, usCount * sizeof(float));
    }
    else
    {
        // A null array with a count of 3 is stored as count 0, so the count never promises weights
        // that are not there.
        usCount = 0;
    }
    delete[] m_pfWeights;
    m_pfWeights = pfCopy;
    m_usCount = usCount;
}

NiObject* NiVertWeightsExtraData::CopyForClone()
{
    NiVertWeightsExtraData* pkCopy = new NiVertWeightsExtraData;
    CopyMembers(pkCopy);
    pkCopy->SetWeights(m_usCount, m_pfWeights);
    return pkCopy;
}

bool NiVertWeightsExtraData::EqualTo(const NiObject* pkObject) const
{
    if (!NiExtraData::EqualTo(pkObject))
        return false;
    const NiVertWeightsExtraData* pkOther = static_cast<const NiVertWeightsExtraData*>(pkObject);
    if (m_usCount != pkOther->m_usCount)
        return false;
    // Count 0 skips memcmp, as both arrays are then null. The comparison is by bytes: 0.0 and -0.0
    // differ.
    return m_usCount == 0 || memcmp(m_pfWeights, pkOther->m_pfWeights, m_usCount * sizeof(float)) == 0;
}

void NiVertWeightsExtraData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiExtraData::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
