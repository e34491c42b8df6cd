// NiLightColorController: sets its target light's colours from point keys read as colours (bit 4 of the flags: ambient mode).
#pragma once

#include "libs/engine/anim/controllers/NiPosColorController.h"

class NiLightColorController : public NiPosColorController
{
    NiDeclareTypeRecord

        public : NiLightColorController();
    ~NiLightColorController() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool IsTargetTypeValid() const override;

protected:
    void ApplyColor(const NiColor& kColor) override;
};
