/*
 * Defines the type record and factory of float key data and forwards range-end insertion with the
 * float category.
 */
#include "libs/engine/anim/data/NiFloatData.h"

NiImplementTypeRecord(NiFloatData, NiObject);

NiObject* NiFloatData::CreateObject()
{
    return new NiFloatData;
}

void NiFloatData::EnsureKeysAtRange(float fBegin, float fEnd)
{
    m_kKeys.EnsureKeysAtRange(NiAnimationKey::FLOATKEY, fBegin, fEnd);
}
