// NiFloatData: one float key array, shared by the controllers (and their clones) that evaluate it.
#pragma once

#include "libs/engine/anim/data/NiSingleKeyData.h"

class NiFloatData : public NiSingleKeyData<NiAnimationKey::FLOATKEY>
{
    NiDeclareTypeRecord

        public : static NiObject*
                 CreateObject();
    // Keys at both ends of the range (an object without keys stays empty).
    void EnsureKeysAtRange(float fBegin, float fEnd);
};
