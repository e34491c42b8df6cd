// NiAlphaController: animates the alpha of its target material.
#pragma once

#include "libs/engine/anim/controllers/NiFloatController.h"

// AnimateTarget does the work of each update; ChangesTransform is false because that work writes a
// material's alpha and no transform.
class NiAlphaController : public NiFloatController
{
    NiDeclareTypeRecord

        public : static NiObject*
                 CreateObject();

    NiObject* CopyForClone() override;
    void AnimateTarget(float fTime) override;
    bool IsTargetTypeValid() const override;
    bool ChangesTransform() const override { return false; }
};
