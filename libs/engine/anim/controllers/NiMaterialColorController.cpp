/*
 * Passes the colour that the base class evaluates from its keys to one colour of an
 * NiMaterialProperty, chosen by the mode bits.
 */
#include "libs/engine/anim/controllers/NiMaterialColorController.h"

#include "libs/engine/core/properties/NiMaterialProperty.h"

NiImplementTypeRecord(NiMaterialColorController, NiTimeController);

NiMaterialColorController::NiMaterialColorController()
{
}

NiMaterialColorController::~NiMaterialColorController()
{
}

NiObject* NiMaterialColorController::CreateObject()
{
    return new NiMaterialColorController;
}

NiObject* NiMaterialColorController::CopyForClone()
{
    NiMaterialColorController* pkCopy = new NiMaterialColorController;
    CopyColorMembers(pkCopy);
    return pkCopy;
}

bool NiMaterialColorController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiMaterialProperty>(m_pTarget);
}

void NiMaterialColorController::ApplyColor(const NiColor& kColor)
{
    // Needs a non-null target, which the base checks, of the type tested by IsTargetTypeValid.
    NiMaterialProperty* pkMaterial = static_cast<NiMaterialProperty*>(m_pTarget);
    // Colours that are not selected keep their values: mode 2, for example, changes the specular
    // colour and leaves the other three alone.
    switch (GetModeBits())
    {
        case 0: pkMaterial->SetAmbientColor(kColor); break;
        case 1: pkMaterial->SetDiffuseColor(kColor); break;
        case 2: pkMaterial->SetSpecularColor(kColor); break;
        case 3: pkMaterial->SetEmittance(kColor); break;
        default: break; // 4-7 select nothing
    }
}
