/*
 * Picks the kind of root from the triangle count and hands each query on to it. A moved geometry
 * costs one stored transform and a raised stamp here; no box is recomputed in these functions.
 */
#include "libs/engine/core/collision/OBBTree.h"

#include "libs/engine/core/collision/OBBNode.h"

OBBTree::OBBTree(unsigned short usTriangles, const unsigned short* pusTriList, unsigned short usVertices,
                 const NiPoint3* pkModel, const NiPoint3* pkWorld, int iBinSize)
{
    // Without a triangle or a vertex there is nothing to box: every query then answers no.
    if (usTriangles == 0 || usVertices == 0 || !pusTriList || !pkModel || !pkWorld)
        return;
    // Zero was turned away above, so this is exactly one triangle, number 0, and nothing is left
    // to split.
    if (usTriangles < 2)
        m_pkRoot = new OBBLeaf(this, pusTriList, usVertices, pkModel, pkWorld, 0);
    else
        m_pkRoot = new OBBNode(this, usTriangles, pusTriList, usVertices, pkModel, pkWorld, iBinSize);
}

OBBTree::~OBBTree()
{
    // The tree owns its root. The pointer stays null when the constructor returned early, and
    // deleting null does nothing.
    delete m_pkRoot;
}

void OBBTree::SetTransform(const NiTransform& kWorld)
{
    // Setting an equal transform leaves the stamp alone, so boxes already brought up to date stay
    // valid.
    if (kWorld != m_kTransform)
    {
        m_kTransform = kWorld;
        ++m_uiStamp;
    }
}

bool OBBTree::TestCollision(OBBTree& kOther, int iDepthA, int iDepthB)
{
    if (&kOther == this || !m_pkRoot)
        return false;
    return m_pkRoot->Test(kOther.m_pkRoot, iDepthA, iDepthB);
}

int OBBTree::FindCollisions(OBBTree& kOther, NiAVObject* pkRootA, NiAVObject* pkRootB, NiAVObject* pkObjectA,
                            NiAVObject* pkObjectB, int iDepthA, int iDepthB)
{
    if (&kOther == this || !m_pkRoot)
        return 0;
    return m_pkRoot->FindContacts(kOther.m_pkRoot, pkRootA, pkRootB, pkObjectA, pkObjectB, iDepthA, iDepthB);
}

int OBBTree::FindRayIntersection(const NiPoint3& kOrigin, const NiPoint3& kDir, OBBRayQuery& kQuery,
                                 bool& bHit, NiAVObject* pkOwner)
{
    if (!m_pkRoot)
        return 0;
    return m_pkRoot->FindRayHits(kOrigin, kDir, kQuery, bHit, pkOwner);
}
