/*
 * Defines the type record and the factory of colour key data.
 */
#include "libs/engine/anim/data/NiColorData.h"

NiImplementTypeRecord(NiColorData, NiObject);

NiObject* NiColorData::CreateObject()
{
    return new NiColorData;
}
