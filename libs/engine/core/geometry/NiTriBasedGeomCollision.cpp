// The collision queries of triangle geometry: by this geometry's and the other object's
// collision modes, bounds, triangles against the other's volume, every pair of triangles, or
// the two box trees.
#include "libs/engine/core/collision/CollisionTestRecord.h"
#include "libs/engine/core/collision/OBBTree.h"
#include "libs/engine/core/collision/TriangleSweepTest.h"
#include "libs/engine/core/geometry/NiTriBasedGeom.h"
#include "libs/engine/core/scene/BoundingVolume.h"
#include "libs/engine/core/scene/NiNode.h"

namespace
{

// Both kinds of query run through one walk: the boolean one answers 1 for true.
enum Answer
{
    // YES matches the 1 that collision callbacks and box-tree walks give to stop a query, so the
    // same int can travel back through either kind of query.
    NO = 0,
    YES = 1
};

// Needed before any call of GetWorldTriangle: that method reads corners from the world-vertex
// array and gives nones when the array is missing. The array is requested first and then filled.
void UpdateVertices(NiTriBasedGeom& kGeom)
{
    kGeom.CreateWorldVertices();
    kGeom.UpdateWorldVertices();
}

// A model volume made from the model positions when the geometry has none; false when it has
// none and none can be made.
bool EnsureVolume(NiTriBasedGeom& kGeom)
{
    // A volume that is already there is kept, so one set by hand is not replaced by a fitted one.
    if (kGeom.GetTestedCollisionVolume())
        return true;
    NiGeometryData* pkData = kGeom.GetModelData();
    // Missing data or missing positions lead to a null volume, and the geometry is then left
    // untouched. The points are in model space, which is why the result goes to
    // SetModelCollisionVolume below.
    BoundingVolume* pkVolume =
        pkData && pkData->GetVertices()
            ? MakeBoundingVolumeFromPoints(pkData->GetVertexCount(), pkData->GetVertices())
            : nullptr;
    if (!pkVolume)
        return false;
    kGeom.SetModelCollisionVolume(pkVolume);
    return true;
}

// The boolean query's answer for a box-tree geometry against a simpler object: yes when it has
// a volume already or none can be made, else the bound test with the new volume.
int VolumeOnDemand(float fTime, NiTriBasedGeom& kGeom, const NiAVObject& kOther)
{
    // The caller has already passed TestCollision with whatever volume existed then, so repeating
    // it makes sense only when EnsureVolume has just added one. The order of the two conditions
    // matters: EnsureVolume runs only when there was no volume.
    if (kGeom.GetTestedCollisionVolume() || !EnsureVolume(kGeom))
        return YES;
    return kGeom.TestCollision(fTime, kOther) ? YES : NO;
}

// Fills in just the roots and objects, with this side as A and the other as B. Time, point and
// normals are left for the contact finder that receives the record.
CollisionContact MakeContact(const CollisionQuerySide& kThis, const CollisionQuerySide& kOther,
                             NiAVObject* pkThis, NiAVObject* pkOther)
{
    CollisionContact kContact;
    kContact.m_pkRootA = kThis.m_pkRoot;
    kContact.m_pkRootB = kOther.m_pkRoot;
    kContact.m_pkObjectA = pkThis;
    kContact.m_pkObjectB = pkOther;
    return kContact;
}

// The bound-level contact, reported when there is one.
int BoundReport(float fTime, NiAVObject& kThis, NiAVObject& kOther, const CollisionQuerySide& kThisSide,
                const CollisionQuerySide& kOtherSide)
{
    CollisionContact kContact = MakeContact(kThisSide, kOtherSide, &kThis, &kOther);
    // FindCollision writes time, point and normals straight into the record, so the callbacks must
    // come after it. Their answer is returned unchanged, unlike in the triangle walks, which turn
    // it into YES for 1 and otherwise go on.
    if (!kThis.FindCollision(fTime, kOther, kContact.m_fTime, kContact.m_kPoint, true, kContact.m_kNormalA,
                             kContact.m_kNormalB))
        return NO;
    return NiAVObject::CallCollisionCallbacks(kContact);
}

// The triangles of kGeom against the world volume of kVolumeOwner. bGeomIsThis tells which of
// the two is this side of the query, so that contacts name this side as A.
int TrianglesAgainstVolume(bool bFind, float fTime, NiTriBasedGeom& kGeom, NiAVObject& kVolumeOwner,
                           bool bGeomIsThis, const CollisionQuerySide& kThisSide,
                           const CollisionQuerySide& kOtherSide)
{
    // The qualified name bypasses virtual dispatch: the NiAVObject version runs even when the
    // owner is a triangle geometry or a node with its own override. It comes before the volume is
    // fetched and tested.
    kVolumeOwner.NiAVObject::UpdateCollisionWorldData();
    const BoundingVolume* pkVolume = kVolumeOwner.GetTestedCollisionVolume();
    NiTriBasedGeomData* pkData = kGeom.GetTriData();
    if (!pkVolume || !pkData)
        return NO;
    const NiPoint3& kVolumeVel = kVolumeOwner.GetWorldVelocity();
    const NiPoint3& kTriVel = kGeom.GetWorldVelocity();
    const unsigned short usTriangles = pkData->GetTriangleCount();
    for (unsigned short t = 0; t < usTriangles; ++t)
    {
        NiPoint3 *pkP0, *pkP1, *pkP2;
        kGeom.GetWorldTriangle(t, pkP0, pkP1, pkP2);
        // Testing one corner is enough, because a triangle that cannot be looked up gives three
        // nones together. It is skipped and the walk goes on.
        if (!pkP0)
            continue;
        if (!bFind)
        {
            // The boolean query needs no contact record, so it stops at the first triangle that
            // touches.
            if (TestVolumeAgainstTriangles(fTime, *pkVolume, kVolumeVel, *pkP0, *pkP1, *pkP2, kTriVel))
                return YES;
            continue;
        }
        // The triangles may belong to either side. When this object supplies the volume,
        // bGeomIsThis is false and the volume's owner becomes A, matching the root that kThisSide
        // puts in A.
        NiAVObject* pkThis = bGeomIsThis ? static_cast<NiAVObject*>(&kGeom) : &kVolumeOwner;
        NiAVObject* pkOther = bGeomIsThis ? &kVolumeOwner : static_cast<NiAVObject*>(&kGeom);
        CollisionContact kContact = MakeContact(kThisSide, kOtherSide, pkThis, pkOther);
        // FindVolumeTriangleContact takes the volume's normal before the triangle's. These
        // references send each one to the slot of its owner: with bGeomIsThis true, the triangle's
        // normal lands in A and the volume's in B.
        NiPoint3& kVolumeNormal = bGeomIsThis ? kContact.m_kNormalB : kContact.m_kNormalA;
        NiPoint3& kTriNormal = bGeomIsThis ? kContact.m_kNormalA : kContact.m_kNormalB;
        if (!FindVolumeTriangleContact(fTime, *pkVolume, kVolumeVel, *pkP0, *pkP1, *pkP2, kTriVel,
                                       kContact.m_fTime, kContact.m_kPoint, true, kVolumeNormal, kTriNormal))
            continue;
        // Each touching triangle is reported as a contact of its own until a callback answers 1;
        // any other answer lets the walk continue.
        if (NiAVObject::CallCollisionCallbacks(kContact) == 1)
            return YES;
    }
    return NO;
}

// Every triangle of one geometry against every triangle of the other, both moving.
int TrianglePairs(bool bFind, float fTime, NiTriBasedGeom& kA, NiTriBasedGeom& kB,
                  const CollisionQuerySide& kSideA, const CollisionQuerySide& kSideB)
{
    // Both geometries need current world vertices before this runs. The work grows with the
    // product of the counts: 200 triangles against 300 can take 60,000 sweep tests, which is the
    // cost the box trees are there to cut.
    NiTriBasedGeomData* pkDataA = kA.GetTriData();
    NiTriBasedGeomData* pkDataB = kB.GetTriData();
    if (!pkDataA || !pkDataB)
        return NO;
    const unsigned short usTrianglesA = pkDataA->GetTriangleCount();
    const unsigned short usTrianglesB = pkDataB->GetTriangleCount();
    for (unsigned short i = 0; i < usTrianglesA; ++i)
    {
        NiPoint3 *pkA0, *pkA1, *pkA2;
        kA.GetWorldTriangle(i, pkA0, pkA1, pkA2);
        if (!pkA0)
            continue;
        for (unsigned short j = 0; j < usTrianglesB; ++j)
        {
            NiPoint3 *pkB0, *pkB1, *pkB2;
            kB.GetWorldTriangle(j, pkB0, pkB1, pkB2);
            if (!pkB0)
                continue;
            // The test object is set up afresh for each pair, so nothing carries over from the
            // previous one.
            TriangleSweepTest kTest;
            kTest.Setup(*pkA0, *pkA1, *pkA2, kA.GetWorldVelocity(), *pkB0, *pkB1, *pkB2,
                        kB.GetWorldVelocity());
            if (!bFind)
            {
                if (kTest.Test(fTime))
                    return YES;
                continue;
            }
            CollisionContact kContact = MakeContact(kSideA, kSideB, &kA, &kB);
            if (!kTest.FindContact(fTime, kContact.m_fTime, kContact.m_kPoint, true, kContact.m_kNormalA,
                                   kContact.m_kNormalB))
                continue;
            // An answer of 1 leaves both loops at once, not just the inner one.
            if (NiAVObject::CallCollisionCallbacks(kContact) == 1)
                return YES;
        }
    }
    return NO;
}

// Gets the geometry's tree, building it when needed, and readies it for this query. A tree
// outlives the query, while time, velocity and transform can change between queries, so all three
// are set again on each call. Null means that no tree could be had.
OBBTree* PrepareTree(float fTime, NiTriBasedGeom& kGeom, const CollisionQuerySide& kSide)
{
    OBBTree* pkTree = kGeom.CreateOBBTree(kSide.m_iTreeBuildParameter);
    if (!pkTree)
        return nullptr;
    pkTree->SetTime(fTime);
    pkTree->SetVelocity(kGeom.GetWorldVelocity());
    pkTree->SetTransform(kGeom.GetWorldTransform());
    return pkTree;
}

// The tree leaves point into the world vertices, so both arrays are refreshed before the trees are
// walked; otherwise the leaf triangles could lag behind the transforms just set. A missing tree or
// an empty one gives NO.
int BoxTrees(bool bFind, float fTime, NiTriBasedGeom& kA, NiTriBasedGeom& kB,
             const CollisionQuerySide& kSideA, const CollisionQuerySide& kSideB)
{
    OBBTree* pkTreeA = PrepareTree(fTime, kA, kSideA);
    OBBTree* pkTreeB = PrepareTree(fTime, kB, kSideB);
    UpdateVertices(kA);
    UpdateVertices(kB);
    if (!pkTreeA || !pkTreeB || !pkTreeA->GetRoot() || !pkTreeB->GetRoot())
        return NO;
    const int iDepthA = kSideA.m_iTreeTestParameter;
    const int iDepthB = kSideB.m_iTreeTestParameter;
    if (!bFind)
        return pkTreeA->TestCollision(*pkTreeB, iDepthA, iDepthB) ? YES : NO;
    // An answer of 1 from the tree walk becomes YES and anything else NO, even if contacts were
    // reported on the way.
    return pkTreeA->FindCollisions(*pkTreeB, kSideA.m_pkRoot, kSideB.m_pkRoot, &kA, &kB, iDepthA, iDepthB) ==
                   1
               ? YES
               : NO;
}

} // namespace

// Runs from cheap to costly: the object-level test first, then the walk chosen by the collision
// modes. The walks rely on that first test having passed, and several of them answer YES with no
// further work.
bool NiTriBasedGeom::TestCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther)
{
    NiAVObject* pkOther = kOther.m_pkObject;
    // Without another object the boolean query answers true, whereas FindCollisions answers 0.
    if (!pkOther)
        return true;
    if (!TestCollision(fTime, *pkOther))
        return false;
    if (NiTriBasedGeom* pkGeom = NiDynamicCast<NiTriBasedGeom>(pkOther))
        return CollideGeometries(false, fTime, *pkGeom, kThis, kOther) == YES;
    return CollideWithVolume(false, fTime, *pkOther, kThis, kOther) == YES;
}

// Takes the same route as TestCollisions with bFind set, so contacts are looked for just where the
// object-level test passes. The result is the callbacks' own answer when the pair is handled by
// bounds.
int NiTriBasedGeom::FindCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther)
{
    NiAVObject* pkOther = kOther.m_pkObject;
    if (!pkOther || !TestCollision(fTime, *pkOther))
        return 0;
    if (NiTriBasedGeom* pkGeom = NiDynamicCast<NiTriBasedGeom>(pkOther))
        return CollideGeometries(true, fTime, *pkGeom, kThis, kOther);
    return CollideWithVolume(true, fTime, *pkOther, kThis, kOther);
}

int NiTriBasedGeom::CollideWithVolume(bool bFind, float fTime, NiAVObject& kOther, CollisionQuerySide& kThis,
                                      CollisionQuerySide& kOtherSide)
{
    // Only nodes are asked further; any other object is taken as touching without contacts.
    NiNode* pkNode = NiDynamicCast<NiNode>(&kOther);
    if (!pkNode)
        return bFind ? NO : YES;
    // A node working at triangle or box level takes over the query. The sides are swapped in the
    // call because each object expects its own side first.
    const PropagationMode eNodeMode = pkNode->GetPropagationMode();
    if (eNodeMode == PROPAGATE_USE_TRIANGLES || eNodeMode == PROPAGATE_USE_OBBS)
    {
        if (bFind)
            return pkNode->FindCollisions(fTime, kOtherSide, kThis) == 1 ? YES : NO;
        return pkNode->TestCollisions(fTime, kOtherSide, kThis) ? YES : NO;
    }
    // From here on the node stands in as a single volume, and this geometry's mode decides what is
    // tested against it.
    switch (GetPropagationMode())
    {
        case PROPAGATE_NONE: return bFind ? BoundReport(fTime, *this, kOther, kThis, kOtherSide) : YES;
        case PROPAGATE_USE_TRIANGLES:
            UpdateVertices(*this);
            return TrianglesAgainstVolume(bFind, fTime, *this, kOther, true, kThis, kOtherSide);
        case PROPAGATE_USE_OBBS:
            if (!bFind)
                return VolumeOnDemand(fTime, *this, kOther);
            // The result is not checked: the bound report runs whether or not a volume could be
            // made.
            EnsureVolume(*this);
            return BoundReport(fTime, *this, kOther, kThis, kOtherSide);
        default: return bFind ? NO : YES;
    }
}

// Picks the walk from the pair of modes. NONE brings an object in by its bounds or volume and
// USE_TRIANGLES by its triangles. USE_OBBS brings in the box tree when both sides use it, and
// otherwise a volume that is made when missing.
int NiTriBasedGeom::CollideGeometries(bool bFind, float fTime, NiTriBasedGeom& kOther,
                                      CollisionQuerySide& kThis, CollisionQuerySide& kOtherSide)
{
    const PropagationMode eThis = GetPropagationMode();
    const PropagationMode eOther = kOther.GetPropagationMode();
    // Modes past CONTINUE have no rule: treated as touching without contacts.
    const int iNoRule = bFind ? NO : YES;
    // The comparison relies on the order of the PropagationMode values, with CONTINUE as the last
    // one the switches have to deal with.
    if (eThis > PROPAGATE_CONTINUE || eOther > PROPAGATE_CONTINUE)
        return iNoRule;

    switch (eThis)
    {
        case PROPAGATE_NONE:
            switch (eOther)
            {
                case PROPAGATE_NONE:
                    return bFind ? BoundReport(fTime, *this, kOther, kThis, kOtherSide) : YES;
                case PROPAGATE_USE_TRIANGLES:
                    // The geometry that supplies triangles needs fresh world vertices; the one
                    // that enters by its volume does not.
                    UpdateVertices(kOther);
                    // The geometries trade places but the sides do not: kOther supplies the
                    // triangles, and false keeps this object as A in the contacts.
                    return TrianglesAgainstVolume(bFind, fTime, kOther, *this, false, kThis, kOtherSide);
                case PROPAGATE_USE_OBBS:
                    if (!bFind)
                        return VolumeOnDemand(fTime, kOther, *this);
                    EnsureVolume(kOther);
                    return BoundReport(fTime, *this, kOther, kThis, kOtherSide);
                default: UpdateVertices(*this); return iNoRule;
            }
        case PROPAGATE_USE_TRIANGLES:
            // Done ahead of the inner switch because each pairing below that walks triangles reads
            // this geometry's.
            UpdateVertices(*this);
            switch (eOther)
            {
                case PROPAGATE_NONE:
                    return TrianglesAgainstVolume(bFind, fTime, *this, kOther, true, kThis, kOtherSide);
                case PROPAGATE_USE_TRIANGLES:
                    UpdateVertices(kOther);
                    return TrianglePairs(bFind, fTime, *this, kOther, kThis, kOtherSide);
                case PROPAGATE_USE_OBBS:
                    // TrianglesAgainstVolume answers NO when the owner has no volume, so one is
                    // made first where possible.
                    EnsureVolume(kOther);
                    return TrianglesAgainstVolume(bFind, fTime, *this, kOther, true, kThis, kOtherSide);
                default: return iNoRule;
            }
        case PROPAGATE_USE_OBBS:
            switch (eOther)
            {
                case PROPAGATE_NONE:
                    if (!bFind)
                        return VolumeOnDemand(fTime, *this, kOther);
                    EnsureVolume(*this);
                    return BoundReport(fTime, *this, kOther, kThis, kOtherSide);
                case PROPAGATE_USE_TRIANGLES:
                    UpdateVertices(kOther);
                    EnsureVolume(*this);
                    return TrianglesAgainstVolume(bFind, fTime, kOther, *this, false, kThis, kOtherSide);
                // The one pairing that uses the box trees; against any other mode a USE_OBBS
                // geometry enters by its volume.
                case PROPAGATE_USE_OBBS: return BoxTrees(bFind, fTime, *this, kOther, kThis, kOtherSide);
                default: return iNoRule;
            }
        default: return iNoRule;
    }
}
