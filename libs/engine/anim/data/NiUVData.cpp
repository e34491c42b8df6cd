/*
 * Loads, saves, compares and pads four independent float key arrays that one object owns. Reading
 * and writing walk m_akGroups in enum order, so that order is also the order of the arrays in a
 * file. The last-applied values take no part in streaming or comparison.
 */
#include "libs/engine/anim/data/NiUVData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiUVData, NiObject);

// Offsets start at 0 and tilings at 1, the values that leave a texture unchanged.
NiUVData::NiUVData()
    : m_fLastUOffset(0.0f)
    , m_fLastVOffset(0.0f)
    , m_fLastUTiling(1.0f)
    , m_fLastVTiling(1.0f)
{
}

NiUVData::~NiUVData()
{
    for (NiKeyGroup& kGroup : m_akGroups)
        kGroup.Release(NiAnimationKey::FLOATKEY);
}

NiObject* NiUVData::CreateObject()
{
    return new NiUVData;
}

void NiUVData::ReplaceKeys(Group eGroup, NiAnimationKey* pkKeys, unsigned int uiCount,
                           NiAnimationKey::KeyType eType)
{
    // An index of NUM_GROUPS or above leaves pkKeys untouched, so the caller still owns the array
    // then.
    if (eGroup < NUM_GROUPS)
        m_akGroups[eGroup].Replace(NiAnimationKey::FLOATKEY, pkKeys, uiCount, eType);
}

void NiUVData::EnsureKeysAtRange(float fBegin, float fEnd)
{
    for (NiKeyGroup& kGroup : m_akGroups)
    {
        // Groups without keys are skipped so that they stay empty.
        if (kGroup.m_uiNumKeys)
            kGroup.EnsureKeysAtRange(NiAnimationKey::FLOATKEY, fBegin, fEnd);
    }
}

bool NiUVData::ReadFromStream(NiStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    for (NiKeyGroup& kGroup : m_akGroups)
    {
        // The first group that fails ends the load, as the next group's position in the stream
        // depends on it.
        if (!kGroup.Read(kStream, NiAnimationKey::FLOATKEY))
            return false;
    }
    return !kStream.GetInput().Failed();
}

void NiUVData::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    for (const NiKeyGroup& kGroup : m_akGroups)
        kGroup.Write(kStream, NiAnimationKey::FLOATKEY);
}

bool NiUVData::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiUVData* pkOther = static_cast<const NiUVData*>(pkObject);
    // Counts and types of all four groups are compared first, so a cheap mismatch is found before
    // key values are compared.
    for (unsigned int i = 0; i < NUM_GROUPS; ++i)
    {
        if (m_akGroups[i].m_uiNumKeys != pkOther->m_akGroups[i].m_uiNumKeys ||
            m_akGroups[i].m_eType != pkOther->m_akGroups[i].m_eType)
            return false;
    }
    for (unsigned int i = 0; i < NUM_GROUPS; ++i)
    {
        if (!m_akGroups[i].Equal(pkOther->m_akGroups[i], NiAnimationKey::FLOATKEY))
            return false;
    }
    return true;
}

void NiUVData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    // Listed by axis, U before V, unlike the array order of both offsets before both tilings.
    kLines.Add(DescribeUnsigned("m_uiNumUOffsetKeys", m_akGroups[U_OFFSET].m_uiNumKeys));
    kLines.Add(DescribeUnsigned("m_uiNumUTilingKeys", m_akGroups[U_TILING].m_uiNumKeys));
    kLines.Add(DescribeUnsigned("m_uiNumVOffsetKeys", m_akGroups[V_OFFSET].m_uiNumKeys));
    kLines.Add(DescribeUnsigned("m_uiNumVTilingKeys", m_akGroups[V_TILING].m_uiNumKeys));
}
