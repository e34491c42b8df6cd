// NiColorData: one colour key array, shared by the controllers (and their clones) that evaluate it.
#pragma once

#include "libs/engine/anim/data/NiSingleKeyData.h"

class NiColorData : public NiSingleKeyData<NiAnimationKey::COLORKEY>
{
    NiDeclareTypeRecord

        public : static NiObject*
                 CreateObject();
};
