/*
 * Clones a chain of controllers in two passes. CopyMembers duplicates the chain and leaves the
 * copies on the old target; RelinkClone later moves them to the copied target, once that can be
 * looked up.
 */
#include "engine/core/object/NiTimeController.h"

#include "engine/core/object/NiObjectNET.h"

NiImplementTypeRecord(NiTimeController, NiObject);

NiTimeController::NiTimeController() : m_pTarget(nullptr) {}

NiTimeController::~NiTimeController() {}

void NiTimeController::CopyMembers(NiTimeController* pkCopy)
{
    RememberClone(this, pkCopy);
    pkCopy->m_pTarget = m_pTarget;
    pkCopy->m_spNext = m_spNext ? static_cast<NiTimeController*>(m_spNext->CopyForClone()) : nullptr;
}

void NiTimeController::RelinkClone()
{
    NiObject::RelinkClone();
    NiTimeController* pkCopy = static_cast<NiTimeController*>(FindClone(this));
    if (pkCopy && pkCopy != this)
    {
        // When the target was not cloned, the copy keeps the original target.
        NiObjectNET* pkTargetCopy = static_cast<NiObjectNET*>(FindClone(m_pTarget));
        if (pkTargetCopy)
            pkCopy->m_pTarget = pkTargetCopy;
    }
    if (m_spNext)
        m_spNext->RelinkClone();
}
