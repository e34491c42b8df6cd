/*
 * Multiplies a small z rotation onto the scene object's current rotation on each update that gets
 * past the time step and the key evaluation. The turns therefore accumulate, so the final angle
 * depends on how many updates ran and not on the time alone.
 */
#include "libs/engine/anim/controllers/NiRollController.h"

#include "libs/engine/anim/controllers/NiControllerSteps.h"
#include "libs/engine/core/scene/NiAVObject.h"

NiImplementTypeRecord(NiRollController, NiFloatController);

NiObject* NiRollController::CreateObject()
{
    return new NiRollController;
}

NiObject* NiRollController::CopyForClone()
{
    NiRollController* pkCopy = new NiRollController;
    CopyMembers(pkCopy);
    return pkCopy;
}

bool NiRollController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiAVObject>(m_pTarget);
}

void NiRollController::AnimateTarget(float fTime)
{
    if (!m_pTarget || !NiAdvanceKeyTime(*this, fTime, m_bComputeScaledTime, m_fScaledTime))
        return;
    float fAngle = 0.0f;
    if (!EvaluateKeys(fAngle))
        return;
    // The plain cast relies on IsTargetTypeValid admitting scene objects only.
    NiAVObject* pkTarget = static_cast<NiAVObject*>(m_pTarget);
    NiMatrix3 kRoll;
    kRoll.MakeZRotation(-fAngle);
    // A key value held at 0.1 for ten updates adds up to a turn of 1.0.
    pkTarget->SetRotate(pkTarget->GetRotate() * kRoll);
}
