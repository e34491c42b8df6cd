/*
 * Gives the helper its type record and creates empty instances.
 */
#include "libs/engine/anim/sequences/NiSequenceStreamHelper.h"

NiImplementTypeRecord(NiSequenceStreamHelper, NiObjectNET);

NiObject* NiSequenceStreamHelper::CreateObject()
{
    return new NiSequenceStreamHelper;
}
