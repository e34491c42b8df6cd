// Stand-ins for the collision library's box tree: no tree is built, so a box-tree query finds
// nothing. Delete this file when the collision library defines the calls of OBBTreeLink.h.
#include "engine/core/geometry/OBBTreeLink.h"

OBBNode* OBBMakeLeaf(OBBRoot*, const unsigned short*, const NiPoint3*, const NiPoint3*, unsigned short)
{
    return nullptr;
}

OBBNode* OBBMakeNode(OBBRoot*, unsigned short, const unsigned short*, const NiPoint3*, const NiPoint3*, int)
{
    return nullptr;
}

void OBBDeleteNode(OBBNode*)
{
}

void OBBTransformNode(OBBNode*, const NiTransform&)
{
}

bool OBBTestNodes(OBBNode*, OBBNode*, int, int)
{
    return false;
}

int OBBFindNodeContacts(OBBNode*, OBBNode*, NiAVObject*, NiAVObject*, NiAVObject*, NiAVObject*, int, int,
                        unsigned int, unsigned int)
{
    return 0;
}

int OBBFindNodeRayHits(OBBNode*, const NiPoint3&, const NiPoint3&, ScenePicker&, bool& bHit, NiAVObject*,
                       unsigned int)
{
    bHit = false;
    return 0;
}
