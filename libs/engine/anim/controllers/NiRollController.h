// NiRollController: turns its target about its local z axis by the key value on every update (the key value is an angle per update).
#pragma once

#include "libs/engine/anim/controllers/NiFloatController.h"

class NiRollController : public NiFloatController
{
    NiDeclareTypeRecord

        public : static NiObject*
                 CreateObject();

    NiObject* CopyForClone() override;
    void AnimateTarget(float fTime) override;
    bool IsTargetTypeValid() const override;
    bool ChangesTransform() const override { return true; }
};
