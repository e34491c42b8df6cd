// NiCollisionSwitch: a node whose flag bit 10 switches collision tests and picking on or off for
// its whole subtree. The switch travels in the flags; the record adds nothing.
#pragma once

#include "libs/engine/core/scene/NiNode.h"

class NiCollisionSwitch : public NiNode
{
    NiDeclareTypeRecord

        public : enum : unsigned short {
            PROPAGATE_SWITCH_MASK = 0x0400
        };

    NiCollisionSwitch();
    ~NiCollisionSwitch() override;
    static NiObject* CreateObject();

    // Object operations.
    NiObject* CopyForClone() override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // Collisions and picks of the subtree only while the switch is on.
    bool TestCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther) override;
    int FindCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther) override;
    bool FindRayIntersections(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker) override;

    // True while collisions and picks reach the subtree.
    bool GetPropagate() const { return (m_usFlags & PROPAGATE_SWITCH_MASK) != 0; }
    void SetPropagate(bool bPropagate);
};

typedef NiPointer<NiCollisionSwitch> NiCollisionSwitchPtr;
