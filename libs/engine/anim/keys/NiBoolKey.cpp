/*
 * Finds the key that holds at a given time and reads or writes single boolean keys.
 */
#include "libs/engine/anim/keys/NiBoolKey.h"

#include "libs/engine/core/stream/NiBinaryWriter.h"
#include "libs/engine/core/stream/NiBoundedReader.h"

bool NiBoolKey::Evaluate(float fTime, const NiBoolKey* pkKeys, unsigned int uiCount, unsigned int& uiLastIdx)
{
    if (!pkKeys || uiCount == 0)
        return false;
    if (uiCount == 1)
        return pkKeys[0].m_bValue;
    // A cache out of range, or one whose key lies after fTime, sends the search back to key 0.
    unsigned int uiL = uiLastIdx < uiCount ? uiLastIdx : 0;
    if (pkKeys[uiL].m_fTime > fTime)
        uiL = 0;
    // uiL trails i by one: for times 0, 1 and 2 and fTime 1.5 the loop stops at i = 2 and answers
    // key 1.
    for (unsigned int i = uiL + 1; i < uiCount; ++i)
    {
        if (pkKeys[i].m_fTime > fTime)
        {
            uiLastIdx = uiL;
            return pkKeys[uiL].m_bValue;
        }
        ++uiL;
    }
    uiLastIdx = uiL;
    return pkKeys[uiL].m_bValue;
}

bool NiBoolKey::Load(NiBoundedReader& kIn)
{
    unsigned char ucValue = 0;
    if (!kIn.ReadFloat(m_fTime) || !kIn.ReadUInt8(ucValue))
        return false;
    m_bValue = ucValue != 0;
    return true;
}

void NiBoolKey::Save(NiBinaryWriter& kOut) const
{
    kOut.WriteFloat(m_fTime);
    kOut.WriteUInt8(m_bValue ? 1 : 0);
}
