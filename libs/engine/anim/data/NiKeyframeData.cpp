/*
 * Holds three independent key groups for rotation, position and scale, and passes each operation
 * on to them with the matching key category. That pairing must be the same in every method, since
 * a group does not know its category: rotation and position have their own, and scale uses the
 * float one. Reading and writing go through the groups in the same fixed order.
 */
#include "libs/engine/anim/data/NiKeyframeData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiKeyframeData, NiObject);

NiKeyframeData::NiKeyframeData()
{
}

NiKeyframeData::~NiKeyframeData()
{
    // NiKeyGroup has no destructor, as it could not tell which delete function to use; without
    // these calls the arrays would leak.
    m_kRot.Release(NiAnimationKey::ROTKEY);
    m_kPos.Release(NiAnimationKey::POSKEY);
    m_kScale.Release(NiAnimationKey::FLOATKEY);
}

NiObject* NiKeyframeData::CreateObject()
{
    return new NiKeyframeData;
}

void NiKeyframeData::ReplaceRotationKeys(NiAnimationKey* pkKeys, unsigned int uiCount,
                                         NiAnimationKey::KeyType eType)
{
    m_kRot.Replace(NiAnimationKey::ROTKEY, pkKeys, uiCount, eType);
}

void NiKeyframeData::ReplacePositionKeys(NiAnimationKey* pkKeys, unsigned int uiCount,
                                         NiAnimationKey::KeyType eType)
{
    m_kPos.Replace(NiAnimationKey::POSKEY, pkKeys, uiCount, eType);
}

void NiKeyframeData::ReplaceScaleKeys(NiAnimationKey* pkKeys, unsigned int uiCount,
                                      NiAnimationKey::KeyType eType)
{
    m_kScale.Replace(NiAnimationKey::FLOATKEY, pkKeys, uiCount, eType);
}

void NiKeyframeData::EnsureKeysAtRange(float fBegin, float fEnd)
{
    // Empty groups are skipped, so a channel without keys stays unanimated, unlike in NiMorphData,
    // which gives an empty group a key.
    if (m_kRot.m_uiNumKeys)
        m_kRot.EnsureKeysAtRange(NiAnimationKey::ROTKEY, fBegin, fEnd);
    if (m_kPos.m_uiNumKeys)
        m_kPos.EnsureKeysAtRange(NiAnimationKey::POSKEY, fBegin, fEnd);
    if (m_kScale.m_uiNumKeys)
        m_kScale.EnsureKeysAtRange(NiAnimationKey::FLOATKEY, fBegin, fEnd);
}

bool NiKeyframeData::ReadFromStream(NiStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    // Stops at the first group that fails; groups read before it keep their new keys and the later
    // ones their old keys. A group without keys takes up only its zero count, with no type word.
    return m_kRot.Read(kStream, NiAnimationKey::ROTKEY) && m_kPos.Read(kStream, NiAnimationKey::POSKEY) &&
           m_kScale.Read(kStream, NiAnimationKey::FLOATKEY) && !kStream.GetInput().Failed();
}

void NiKeyframeData::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    // The order must match ReadFromStream, as nothing in the record names the groups.
    m_kRot.Write(kStream, NiAnimationKey::ROTKEY);
    m_kPos.Write(kStream, NiAnimationKey::POSKEY);
    m_kScale.Write(kStream, NiAnimationKey::FLOATKEY);
}

bool NiKeyframeData::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiKeyframeData* pkOther = static_cast<const NiKeyframeData*>(pkObject);
    // Compares stored keys, not the motion they produce: the same curve in two key types counts as
    // different.
    return m_kRot.Equal(pkOther->m_kRot, NiAnimationKey::ROTKEY) &&
           m_kPos.Equal(pkOther->m_kPos, NiAnimationKey::POSKEY) &&
           m_kScale.Equal(pkOther->m_kScale, NiAnimationKey::FLOATKEY);
}

void NiKeyframeData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeUnsigned("m_uiNumRotKeys", m_kRot.m_uiNumKeys));
    kLines.Add(DescribeUnsigned("m_uiNumPosKeys", m_kPos.m_uiNumKeys));
    kLines.Add(DescribeUnsigned("m_uiNumScaleKeys", m_kScale.m_uiNumKeys));
}
