// The nodes' collision queries: the pair walk over their children, which sits above the scene.
#include "libs/engine/core/scene/NiNode.h"

#include "libs/engine/core/collision/CollisionTestRecord.h"

bool NiNode::TestCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther)
{
    CollisionTestRecord kRecord(kThis, kOther, fTime);
    return kRecord.TestOverlap();
}

int NiNode::FindCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther)
{
    CollisionTestRecord kRecord(kThis, kOther, fTime);
    return kRecord.FindContacts() == 1 ? 1 : 0;
}
