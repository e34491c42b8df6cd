/*
 * Gates collision tests and picks on one flag bit: with it set a query goes on to the plain node's
 * code, with it clear the query ends here and no child is visited. Drawing and updates are not
 * overridden, so the switch leaves them alone.
 */
#include "libs/engine/core/scene/nodes/NiCollisionSwitch.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/scene/ScenePicker.h"

NiImplementTypeRecord(NiCollisionSwitch, NiNode);

NiCollisionSwitch::NiCollisionSwitch()
{
    // Switched on from the start, so a new node answers queries like a plain one.
    m_usFlags |= PROPAGATE_SWITCH_MASK;
}

NiCollisionSwitch::~NiCollisionSwitch() = default;

NiObject* NiCollisionSwitch::CreateObject()
{
    return new NiCollisionSwitch;
}

void NiCollisionSwitch::SetPropagate(bool bPropagate)
{
    m_usFlags = static_cast<unsigned short>(bPropagate ? (m_usFlags | PROPAGATE_SWITCH_MASK)
                                                       : (m_usFlags & ~PROPAGATE_SWITCH_MASK));
}

bool NiCollisionSwitch::EqualTo(const NiObject* pkObject) const
{
    return NiNode::EqualTo(pkObject) &&
           GetPropagate() == static_cast<const NiCollisionSwitch*>(pkObject)->GetPropagate();
}

void NiCollisionSwitch::DescribeFields(NiTArray<char*>& kLines) const
{
    NiNode::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeBool("m_bPropagate", GetPropagate()));
}

NiObject* NiCollisionSwitch::CopyForClone()
{
    NiCollisionSwitch* pkCopy = new NiCollisionSwitch;
    CopyChildren(pkCopy);
    return pkCopy;
}

bool NiCollisionSwitch::TestCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther)
{
    // The short circuit keeps the base call, and so the whole subtree, from running while off.
    return GetPropagate() && NiNode::TestCollisions(fTime, kThis, kOther);
}

int NiCollisionSwitch::FindCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther)
{
    return GetPropagate() ? NiNode::FindCollisions(fTime, kThis, kOther) : 0;
}

bool NiCollisionSwitch::FindRayIntersections(const NiPoint3& kOrigin, const NiPoint3& kDir,
                                             ScenePicker& kPicker)
{
    // App culling blocks the pick only if the picker observes it; the switch counts either way.
    if ((kPicker.m_bObserveAppCulled && GetAppCulled()) || !GetPropagate())
        return false;
    return NiNode::FindRayIntersections(kOrigin, kDir, kPicker);
}
