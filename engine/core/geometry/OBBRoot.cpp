/*
 * Owns a box tree and forwards collision and ray queries to it. World transforms reach the tree
 * lazily: SetTransform only stores the new one and marks it, and TestCollision passes pending
 * changes to both trees before comparing them.
 */
#include "engine/core/geometry/OBBRoot.h"

#include "engine/core/geometry/OBBTreeLink.h"

OBBRoot::OBBRoot(unsigned short usTriangles, const unsigned short* pusTriList, const NiPoint3* pkModel,
                 const NiPoint3* pkWorld, int iBuildArgument)
    : m_fTimeStep(0.0f)
    , m_pkTree(nullptr)
    , m_bTransformChanged(false)
    , m_kWorldVelocity(0.0f, 0.0f, 0.0f)
    , m_uiRevision(0)
{
    // Either builder may return no tree, which is why the queries below test m_pkTree.
    if (usTriangles < 2)
        m_pkTree = OBBMakeLeaf(this, pusTriList, pkModel, pkWorld, 0);
    else
        m_pkTree = OBBMakeNode(this, usTriangles, pusTriList, pkModel, pkWorld, iBuildArgument);
}

OBBRoot::~OBBRoot()
{
    OBBDeleteNode(m_pkTree);
}

void OBBRoot::SetTransform(const NiTransform& kWorld)
{
    // An equal transform must not set the flag, or the world boxes would be recomputed for
    // nothing.
    if (!(kWorld != m_kWorld))
        return;
    m_kWorld = kWorld;
    m_bTransformChanged = true;
    // The flag is cleared once passed on, but the revision keeps counting. Three different
    // transforms set before one test raise it by 3 yet cost a single tree update.
    ++m_uiRevision;
}

void OBBRoot::PassTransform()
{
    if (!m_bTransformChanged)
        return;
    m_bTransformChanged = false;
    if (m_pkTree)
        OBBTransformNode(m_pkTree, m_kWorld);
}

bool OBBRoot::TestCollision(OBBRoot* pkOther, int iValue, int iOtherValue)
{
    if (pkOther == this || !pkOther)
        return false;
    PassTransform();
    pkOther->PassTransform();
    if (!m_pkTree || !pkOther->m_pkTree)
        return false;
    return OBBTestNodes(m_pkTree, pkOther->m_pkTree, iValue, iOtherValue);
}

int OBBRoot::FindCollisions(OBBRoot* pkOther, NiAVObject* pkRoot, NiAVObject* pkOtherRoot,
                            NiAVObject* pkObject, NiAVObject* pkOtherObject, int iValue, int iOtherValue)
{
    if (pkOther == this || !pkOther || !m_pkTree || !pkOther->m_pkTree)
        return 0;
    return OBBFindNodeContacts(m_pkTree, pkOther->m_pkTree, pkRoot, pkOtherRoot, pkObject, pkOtherObject,
                               iValue, iOtherValue, m_uiRevision, pkOther->m_uiRevision);
}

int OBBRoot::FindRayIntersection(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker,
                                 bool& bHit, NiAVObject* pkOwner, unsigned int uiRevision)
{
    // Set before the early return so that the caller reads a defined result even without a tree.
    bHit = false;
    if (!m_pkTree)
        return 0;
    return OBBFindNodeRayHits(m_pkTree, kOrigin, kDir, kPicker, bHit, pkOwner, uiRevision);
}
