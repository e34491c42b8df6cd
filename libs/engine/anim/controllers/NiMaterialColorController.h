// NiMaterialColorController: sets one colour of its target material from point keys read as colours (bits 4-6 of the flags select ambient, diffuse, specular or emissive; 4-7 select nothing).
#pragma once

#include "libs/engine/anim/controllers/NiPosColorController.h"

class NiMaterialColorController : public NiPosColorController
{
    NiDeclareTypeRecord

        public : NiMaterialColorController();
    ~NiMaterialColorController() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool IsTargetTypeValid() const override;

protected:
    void ApplyColor(const NiColor& kColor) override;
};
