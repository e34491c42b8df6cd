/*
 * Sets the three colours of an NiLight from the one colour that the base class evaluates from its
 * keys, with a mode bit deciding which of them receive it.
 */
#include "libs/engine/anim/controllers/NiLightColorController.h"

#include "libs/engine/core/effects/NiLight.h"

NiImplementTypeRecord(NiLightColorController, NiTimeController);

NiLightColorController::NiLightColorController()
{
}

NiLightColorController::~NiLightColorController()
{
}

NiObject* NiLightColorController::CreateObject()
{
    return new NiLightColorController;
}

NiObject* NiLightColorController::CopyForClone()
{
    NiLightColorController* pkCopy = new NiLightColorController;
    CopyColorMembers(pkCopy);
    return pkCopy;
}

bool NiLightColorController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiLight>(m_pTarget);
}

void NiLightColorController::ApplyColor(const NiColor& kColor)
{
    // The cast is unchecked: the base returns on a null target before calling this, and the type
    // must have passed IsTargetTypeValid.
    NiLight* pkLight = static_cast<NiLight*>(m_pTarget);
    const NiColor kBlack(0.0f, 0.0f, 0.0f);
    // Three setters: the light's revision grows by 3.
    const bool bAmbient = (GetModeBits() & 1u) != 0;
    // Colours that are not selected become black rather than keeping their old value.
    pkLight->SetAmbientColor(bAmbient ? kColor : kBlack);
    pkLight->SetDiffuseColor(bAmbient ? kBlack : kColor);
    pkLight->SetSpecularColor(bAmbient ? kBlack : kColor);
}
