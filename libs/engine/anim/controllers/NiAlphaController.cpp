/*
 * Drives a material's alpha from float keys: AnimateTarget turns the given time into key time,
 * evaluates the keys there and hands the result to SetAlpha on the target.
 */
#include "libs/engine/anim/controllers/NiAlphaController.h"

#include "libs/engine/anim/controllers/NiControllerSteps.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"

NiImplementTypeRecord(NiAlphaController, NiFloatController);

NiObject* NiAlphaController::CreateObject()
{
    return new NiAlphaController;
}

NiObject* NiAlphaController::CopyForClone()
{
    NiAlphaController* pkCopy = new NiAlphaController;
    CopyMembers(pkCopy);
    return pkCopy;
}

bool NiAlphaController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiMaterialProperty>(m_pTarget);
}

void NiAlphaController::AnimateTarget(float fTime)
{
    // With no target, or when NiAdvanceKeyTime returns false, the alpha stays as it was.
    if (!m_pTarget || !NiAdvanceKeyTime(*this, fTime, m_bComputeScaledTime, m_fScaledTime))
        return;
    float fAlpha = 0.0f;
    if (!EvaluateKeys(fAlpha))
        return;
    // SetAlpha counts the material's revision once.
    static_cast<NiMaterialProperty*>(m_pTarget)->SetAlpha(fAlpha);
}
