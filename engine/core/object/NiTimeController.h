// NiTimeController: the base of the animation controllers as the object model sees it: a
// controller sits in its target's singly linked chain (each holds the next) and points back at
// its target without a reference. Timing and the key work belong to the derived controllers.
#pragma once

#include "engine/core/object/NiObject.h"

class NiObjectNET;

class NiTimeController : public NiObject
{
    NiDeclareTypeRecord

public:
    NiTimeController();
    ~NiTimeController() override;

    // Points the copy at the copied target (when the target was copied too) and relinks the
    // rest of the chain.
    void RelinkClone() override;

    NiTimeController* GetNext() const { return m_spNext; }
    void SetNext(NiTimeController* pkNext) { m_spNext = pkNext; }
    NiObjectNET* GetTarget() const { return m_pTarget; }
    void SetTarget(NiObjectNET* pkTarget) { m_pTarget = pkTarget; }

    // The controller's work on its target at the given time.
    virtual void AnimateTarget(float fTime) = 0;
    // True for controllers that move their target's local transform.
    virtual bool ChangesTransform() const { return false; }
    // Called on each controller of a geometry object just before the object is drawn.
    virtual void FinishPendingUpdate() {}

protected:
    // Remembers the copy, gives it the same target and copies the rest of the chain.
    void CopyMembers(NiTimeController* pkCopy);

    NiObjectNET* m_pTarget;
    NiPointer<NiTimeController> m_spNext;
};
