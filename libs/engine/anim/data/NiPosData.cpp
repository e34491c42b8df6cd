/*
 * Creates point key objects and pads their inherited key array to a time range.
 */
#include "libs/engine/anim/data/NiPosData.h"

NiImplementTypeRecord(NiPosData, NiObject);

NiObject* NiPosData::CreateObject()
{
    return new NiPosData;
}

void NiPosData::EnsureKeysAtRange(float fBegin, float fEnd)
{
    m_kKeys.EnsureKeysAtRange(NiAnimationKey::POSKEY, fBegin, fEnd);
}
