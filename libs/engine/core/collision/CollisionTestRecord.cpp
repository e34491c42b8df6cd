/*
 * Decides for one pair of scene objects what a collision query does next, and recurses through the
 * objects' own virtual queries. The constructor settles whether the bounds touch, DecideActions
 * turns that and the two modes into flags, and Run acts on them in order: A's own test, the
 * children, then a contact from the bounds. A node's query builds another record on the same
 * sides, so m_ucInside and m_iCachedResult on side A carry state from the outer record to the
 * nested one. A result of 1 unwinds the whole walk.
 */
#include "libs/engine/core/collision/CollisionTestRecord.h"

#include "libs/engine/core/scene/CollisionContact.h"
#include "libs/engine/core/scene/NiNode.h"

#include <cstring>

namespace
{

const int kModeSkipped = 4;

NiNode* AsNode(NiAVObject* pkObject)
{
    return NiIsKindOf<NiNode>(pkObject) ? static_cast<NiNode*>(pkObject) : nullptr;
}

// Triangle geometry sits above the walk, so its kind is recognised by its type name (the name
// scene files give it).
bool IsTriangleGeometry(const NiAVObject* pkObject)
{
    // Child arrays can have empty slots, and the last loops of Descend pass them here unchecked.
    if (!pkObject)
        return false;
    // Following the base records lets types derived from the named one match too.
    for (const NiTypeRecord* pkRecord = pkObject->GetTypeRecord(); pkRecord; pkRecord = pkRecord->GetBase())
        if (std::strcmp(pkRecord->GetName(), "NiTriBasedGeom") == 0)
            return true;
    return false;
}

// The object's mode; box-tree mode without a model volume the registry can test means: use
// the children.
int AdjustedMode(const NiAVObject* pkObject)
{
    const int iMode = static_cast<int>(pkObject->GetPropagationMode());
    // The replacement mode exists just for this query; the object's stored mode stays as it is.
    if (iMode == NiAVObject::PROPAGATE_USE_OBBS && !pkObject->GetTestedCollisionVolume())
        return CollisionTestRecord::MODE_USE_CHILDREN;
    return iMode;
}

} // namespace

CollisionTestRecord::CollisionTestRecord(CollisionQuerySide& kSideA, CollisionQuerySide& kSideB, float fTime)
    : m_pkSideA(&kSideA)
    , m_pkSideB(&kSideB)
    , m_fTime(fTime)
{
    NiAVObject* pkA = kSideA.m_pkObject;
    NiAVObject* pkB = kSideB.m_pkObject;
    if (kSideA.m_iCachedResult == CollisionQuerySide::RESULT_UNDECIDED)
    {
        // A side without an object counts as no hit.
        m_bHit = pkA && pkB && pkA->TestCollision(fTime, *pkB);
    }
    else
    {
        // A known answer is used once.
        m_bHit = kSideA.m_iCachedResult != CollisionQuerySide::RESULT_NO;
        // The same side object is used again for other pairs, for which this answer would be
        // wrong.
        kSideA.m_iCachedResult = CollisionQuerySide::RESULT_UNDECIDED;
    }
}

bool CollisionTestRecord::TestOverlap()
{
    return Run(false) != 0;
}

int CollisionTestRecord::FindContacts()
{
    return Run(true);
}

void CollisionTestRecord::DecideActions()
{
    m_bTestOwnA = m_bReport = m_bDescendA = m_bDescendB = false;
    NiAVObject* pkA = m_pkSideA->m_pkObject;
    NiAVObject* pkB = m_pkSideB->m_pkObject;
    // With all flags false and no object to descend into, Run ends with 0.
    if (!pkA || !pkB)
        return;
    m_iModeA = AdjustedMode(pkA);
    m_iModeB = AdjustedMode(pkB);
    const bool bBNode = AsNode(pkB) != nullptr;
    const int a = m_iModeA, b = m_iModeB;
    const bool bHit = m_bHit;

    // First sight of the pair. This branch can ask for A's own test but does not set m_bDescendB;
    // the branch for m_ucInside 1 does the reverse, so an own test cannot start itself again.
    // Example: both modes 3 and no hit. Here m_bTestOwnA and m_bDescendA are set; the nested
    // record then sets m_bDescendB, so A meets B's children first and A's children meet B
    // afterwards.
    if (m_pkSideA->m_ucInside == 0)
    {
        if (a == 0)
        {
            m_bReport = (b == 0 || b == 3) && bHit;
            m_bTestOwnA =
                b == 3 || (b == MODE_USE_CHILDREN && bBNode) || (b != 0 && b != 3 && b != 5 && bHit);
        }
        else if (a == 3)
        {
            // Modes 3 and MODE_USE_CHILDREN on A open its children even when the bounds miss,
            // unlike the last case below, which needs a hit.
            m_bDescendA = true;
            m_bTestOwnA = b == 3 || ((b == 0 || b == MODE_USE_CHILDREN) && bHit && bBNode) ||
                          (b != 0 && b != 3 && b != MODE_USE_CHILDREN && bHit);
        }
        else if (a == MODE_USE_CHILDREN)
        {
            m_bDescendA = true;
            m_bTestOwnA = b == 3 || b == MODE_USE_CHILDREN || (b != 0 && bHit);
        }
        else
        {
            m_bTestOwnA = b == 3;
            m_bDescendA = bHit;
        }
        return;
    }

    // A's own test runs on behalf of this pair.
    if (!bHit)
    {
        // After a miss, mode 3 is the one mode that still opens B's children.
        m_bDescendB = b == 3;
    }
    else if (a == 0 || a == 3)
    {
        m_bReport = b == 0 || b == 3;
        m_bDescendB = b != 0;
    }
    else if (a == MODE_USE_CHILDREN)
    {
        m_bDescendB = b != 0;
    }
    else
    {
        m_bDescendA = true;
    }
}

int CollisionTestRecord::Visit(bool bFind, float fTime, NiAVObject* pkObject, CollisionQuerySide& kThis,
                               CollisionQuerySide& kOther)
{
    // Answers other than 1 become 0, so callers can treat the result as a plain stop flag.
    if (bFind)
        return pkObject->FindCollisions(fTime, kThis, kOther) == 1 ? 1 : 0;
    return pkObject->TestCollisions(fTime, kThis, kOther) ? 1 : 0;
}

int CollisionTestRecord::Run(bool bFind)
{
    DecideActions();
    CollisionQuerySide& kA = *m_pkSideA;
    CollisionQuerySide& kB = *m_pkSideB;
    if (m_bTestOwnA)
    {
        // The nested record finds the bounds' answer ready and, seeing the 1, takes the second
        // half of DecideActions.
        kA.m_ucInside = 1;
        kA.m_iCachedResult = m_bHit ? CollisionQuerySide::RESULT_YES : CollisionQuerySide::RESULT_NO;
        if (Visit(bFind, m_fTime, kA.m_pkObject, kA, kB))
            return 1;
        // Cleared so that later pairs with this side start as new ones.
        kA.m_ucInside = 0;
    }
    if (Descend(bFind))
        return 1;
    if (!m_bHit || !m_bReport)
        return 0;
    // For the boolean query touching bounds are enough; contact details matter just to the
    // callbacks.
    if (!bFind)
        return 1;

    CollisionContact kContact;
    kContact.m_pkRootA = kA.m_pkRoot;
    kContact.m_pkRootB = kB.m_pkRoot;
    kContact.m_pkObjectA = kA.m_pkObject;
    kContact.m_pkObjectB = kB.m_pkObject;
    // Supplies time, point and normals. If it finds no collision, no callback runs although the
    // bounds test had hit.
    if (!kA.m_pkObject->FindCollision(m_fTime, *kB.m_pkObject, kContact.m_fTime, kContact.m_kPoint, true,
                                      kContact.m_kNormalA, kContact.m_kNormalB))
        return 0;
    return NiAVObject::CallCollisionCallbacks(kContact);
}

int CollisionTestRecord::Descend(bool bFind)
{
    CollisionQuerySide& kA = *m_pkSideA;
    CollisionQuerySide& kB = *m_pkSideB;
    NiAVObject* pkA = kA.m_pkObject;
    NiAVObject* pkB = kB.m_pkObject;
    if (!pkA || !pkB)
        return 0;
    NiNode* pkNodeA = AsNode(pkA);
    NiNode* pkNodeB = AsNode(pkB);

    if (m_bDescendA && pkNodeA)
    {
        for (unsigned int i = 0; i < pkNodeA->GetArrayCount(); ++i)
        {
            NiAVObject* pkChild = pkNodeA->GetAt(i);
            if (!pkChild || static_cast<int>(pkChild->GetPropagationMode()) == kModeSkipped)
                continue;
            // The child side starts undecided and outside, so the child's pair gets its own bounds
            // test and its own decisions.
            CollisionQuerySide kChild = CollisionQuerySide::ForChild(kA, pkChild);
            if (Visit(bFind, m_fTime, pkChild, kChild, kB))
                return 1;
        }
    }
    if (m_bDescendB && pkNodeB)
    {
        for (unsigned int i = 0; i < pkNodeB->GetArrayCount(); ++i)
        {
            NiAVObject* pkChild = pkNodeB->GetAt(i);
            if (!pkChild || static_cast<int>(pkChild->GetPropagationMode()) == kModeSkipped)
                continue;
            // The boolean query visits only B's children that are nodes.
            if (!bFind && !AsNode(pkChild))
                continue;
            CollisionQuerySide kChild = CollisionQuerySide::ForChild(kB, pkChild);
            // m_bDescendB is set just while kA.m_ucInside is 1, and kA keeps that value here. If A
            // is a node, the record made for this child therefore goes on in the same branch,
            // further down B.
            if (Visit(bFind, m_fTime, pkA, kA, kChild))
                return 1;
        }
    }
    if (!m_bHit)
        return 0;

    // An object without children runs its own query against B, which may still be a whole subtree.
    if (!pkNodeA)
        return Visit(bFind, m_fTime, pkA, kA, kB);
    if (!pkNodeB)
    {
        // This looks at the stored mode, so a node in box-tree mode without a volume also stops
        // here, although m_iModeA says MODE_USE_CHILDREN.
        const int iStored = static_cast<int>(pkA->GetPropagationMode());
        if (iStored == NiAVObject::PROPAGATE_USE_TRIANGLES || iStored == NiAVObject::PROPAGATE_USE_OBBS)
            return 0;
        // The sides change places: B has no children, so its own query takes the part of A.
        return Visit(bFind, m_fTime, pkB, kB, kA);
    }

    // Both nodes: triangle-geometry children tested directly, by the adjusted modes.
    const bool bAChildren = m_iModeA == MODE_USE_CHILDREN;
    const bool bBChildren = m_iModeB == MODE_USE_CHILDREN;
    const bool bAPlain = m_iModeA == 0 || m_iModeA == 3;
    const bool bBPlain = m_iModeB == 0 || m_iModeB == 3;
    // With both sides using children, each geometry child of A meets each one of B. With a plain B
    // (mode 0 or 3), A's geometry children meet B as a whole.
    if (bAChildren && (bBChildren || bBPlain))
    {
        for (unsigned int i = 0; i < pkNodeA->GetArrayCount(); ++i)
        {
            NiAVObject* pkChildA = pkNodeA->GetAt(i);
            if (!IsTriangleGeometry(pkChildA))
                continue;
            CollisionQuerySide kSideChildA = CollisionQuerySide::ForChild(kA, pkChildA);
            if (!bBChildren)
            {
                if (Visit(bFind, m_fTime, pkChildA, kSideChildA, kB))
                    return 1;
                continue;
            }
            for (unsigned int j = 0; j < pkNodeB->GetArrayCount(); ++j)
            {
                NiAVObject* pkChildB = pkNodeB->GetAt(j);
                if (!IsTriangleGeometry(pkChildB))
                    continue;
                CollisionQuerySide kSideChildB = CollisionQuerySide::ForChild(kB, pkChildB);
                if (Visit(bFind, m_fTime, pkChildA, kSideChildA, kSideChildB))
                    return 1;
            }
        }
    }
    else if (bAPlain && bBChildren)
    {
        for (unsigned int j = 0; j < pkNodeB->GetArrayCount(); ++j)
        {
            NiAVObject* pkChildB = pkNodeB->GetAt(j);
            if (!IsTriangleGeometry(pkChildB))
                continue;
            CollisionQuerySide kSideChildB = CollisionQuerySide::ForChild(kB, pkChildB);
            // The mirrored case: B's geometry child runs the query, so A is passed as the other
            // side.
            if (Visit(bFind, m_fTime, pkChildB, kSideChildB, kA))
                return 1;
        }
    }
    return 0;
}
