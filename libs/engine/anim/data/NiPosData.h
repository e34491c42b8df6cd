// NiPosData: one point key array, shared by the controllers (and their clones) that evaluate it.
#pragma once

#include "libs/engine/anim/data/NiSingleKeyData.h"

class NiPosData : public NiSingleKeyData<NiAnimationKey::POSKEY>
{
    NiDeclareTypeRecord

        public : static NiObject*
                 CreateObject();
    // Keys at both ends of the range (an object without keys stays empty).
    void EnsureKeysAtRange(float fBegin, float fEnd);
};
