// The box tree: building, the moving boolean and contact queries against another tree, the
// ray query; and two small triangle meshes under root nodes moved into each other through the
// nodes' collision queries in triangle and box-tree mode, with the contacts taken from the
// roots' collide callbacks.
#include "libs/engine/core/collision/CollisionTestRecord.h"
#include "libs/engine/core/collision/OBBNode.h"
#include "libs/engine/core/collision/OBBTree.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/scene/nodes/NiCollisionSwitch.h"
#include "libs/engine/core/scene/nodes/NiLODNode.h"
#include "libs/engine/core/scene/nodes/NiSwitchNode.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{

// An indexed triangle list, three indices to a triangle. Both counts are narrowed to unsigned
// short, so a mesh has to stay below 65536 vertices and triangles.
struct Mesh
{
    std::vector<NiPoint3> kVertices;
    std::vector<unsigned short> kTriangles;
    unsigned short Count() const { return static_cast<unsigned short>(kTriangles.size() / 3); }
    unsigned short VertexCount() const { return static_cast<unsigned short>(kVertices.size()); }
};

// An n x n grid of unit quads from (x, y) at height z, each quad split along its diagonal.
Mesh Grid(int n, float x, float y, float z, float fSize = 1.0f)
{
    Mesh kMesh;
    // Each row has n + 1 vertices, so the vertex in column i of row j has index j * (n + 1) + i.
    // The loops run to n inclusive: n = 2 gives 9 vertices.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            kMesh.kVertices.push_back(NiPoint3(x + i * fSize, y + j * fSize, z));
    for (int j = 0; j < n; ++j)
    {
        for (int i = 0; i < n; ++i)
        {
            // v is the quad's lower left corner and w the one above it in the next row. For n = 2,
            // i = 1, j = 1 they are 4 and 7, giving triangles 4, 5, 8 and 4, 8, 7. Both wind
            // counter-clockwise seen from above. The casts are needed because the sums are int and
            // a braced list does not narrow.
            const unsigned short v = static_cast<unsigned short>(j * (n + 1) + i);
            const unsigned short w = static_cast<unsigned short>(v + n + 1);
            kMesh.kTriangles.insert(kMesh.kTriangles.end(), {v, static_cast<unsigned short>(v + 1),
                                                             static_cast<unsigned short>(w + 1)});
            kMesh.kTriangles.insert(kMesh.kTriangles.end(), {v, static_cast<unsigned short>(w + 1), w});
        }
    }
    return kMesh;
}

// A four-sided pyramid standing on its apex.
Mesh Spike(const NiPoint3& kApex, float fHeight)
{
    Mesh kMesh;
    kMesh.kVertices = {kApex, kApex + NiPoint3(-0.5f, -0.5f, fHeight), kApex + NiPoint3(0.5f, -0.5f, fHeight),
                       kApex + NiPoint3(0.5f, 0.5f, fHeight), kApex + NiPoint3(-0.5f, 0.5f, fHeight)};
    // Vertex 0 is the apex and 1 to 4 go round the top rim; the last triangle wraps from 4 back to
    // 1. Only the four sides exist, the top stays open.
    kMesh.kTriangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    return kMesh;
}

// What one root's callback has heard, and the answer it gives back: 0 lets the query go on,
// anything else stops it. The root holds a plain pointer to its log, so the log has to live for as
// long as queries run on that root.
struct ContactLog
{
    std::vector<CollisionContact> kContacts;
    int iAnswer = 0;
};

// Finds the log through root A of the record, and each root is handed a record that has itself as
// root A. One function can therefore serve both sides and still fill separate logs. The callback
// data must be set before any query, as it is used without a null check.
int Collect(CollisionContact& kContact)
{
    ContactLog* pkLog = static_cast<ContactLog*>(kContact.m_pkRootA->GetCollideCallbackData());
    pkLog->kContacts.push_back(kContact);
    return pkLog->iAnswer;
}

// A triangle shape over the mesh in the given collision mode, moving with kVelocity, under a
// root node in the same mode that reports contacts to the log. A child's world velocity is
// left alone by updates, so the shape takes its velocity as a root before it is attached.
NiNode* MakeMeshRoot(const Mesh& kMesh, NiAVObject::PropagationMode eMode, const NiPoint3& kVelocity,
                     ContactLog& kLog, NiTriShape** ppkShape = nullptr)
{
    // The shape gets arrays of its own because the mesh passed in may be a temporary, as with the
    // Grid calls written straight into the argument list.
    NiPoint3* pkVertices = new NiPoint3[kMesh.VertexCount()];
    std::copy(kMesh.kVertices.begin(), kMesh.kVertices.end(), pkVertices);
    unsigned short* pusTriangles = new unsigned short[kMesh.kTriangles.size()];
    std::copy(kMesh.kTriangles.begin(), kMesh.kTriangles.end(), pusTriangles);
    NiTriShape* pkShape = new NiTriShape(kMesh.VertexCount(), pkVertices, nullptr, nullptr, nullptr,
                                         kMesh.Count(), pusTriangles);
    pkShape->SetPropagationMode(eMode);
    pkShape->SetVelocity(kVelocity);
    pkShape->Update(0.0f);
    NiNode* pkRoot = new NiNode;
    pkRoot->SetPropagationMode(eMode);
    pkRoot->SetVelocity(kVelocity);
    pkRoot->AttachChild(pkShape);
    pkRoot->SetCollideCallback(Collect);
    pkRoot->SetCollideCallbackData(&kLog);
    pkRoot->Update(0.0f);
    if (ppkShape)
        *ppkShape = pkShape;
    // The node is returned as a plain pointer, and the callers put it into an NiPointer at once.
    return pkRoot;
}

// Query sides for two roots; the box trees are searched down to their leaves.
struct Sides
{
    CollisionQuerySide kA;
    CollisionQuerySide kB;
    Sides(NiAVObject* pkA, NiAVObject* pkB, int iDepth = -1, int iBinSize = 1)
    {
        // A query begins at the root itself, so root and object start out as the same node.
        kA.m_pkRoot = kA.m_pkObject = pkA;
        kB.m_pkRoot = kB.m_pkObject = pkB;
        // Depth -1 sets no limit, whereas 0 would stop at the root boxes. A bin size of 1 lets the
        // build split until each triangle has its own leaf.
        kA.m_iTreeTestParameter = kB.m_iTreeTestParameter = iDepth;
        kA.m_iTreeBuildParameter = kB.m_iTreeBuildParameter = iBinSize;
    }
};

// Two trees queried directly, without nodes or shapes around them, so that time, velocity and
// transform can be set by hand.
struct TreePair
{
    OBBTree kA;
    OBBTree kB;
    TreePair(const Mesh& kMeshA, const Mesh& kMeshB, int iBinSize = 1)
        : kA(kMeshA.Count(), kMeshA.kTriangles.data(), kMeshA.VertexCount(), kMeshA.kVertices.data(),
             kMeshA.kVertices.data(), iBinSize)
        , kB(kMeshB.Count(), kMeshB.kTriangles.data(), kMeshB.VertexCount(), kMeshB.kVertices.data(),
             kMeshB.kVertices.data(), iBinSize)
    {
    }
    // Both trees get the same step length, since a query follows the two of them over one common
    // span of time; only the velocities differ.
    void Move(float fStep, const NiPoint3& kVelA, const NiPoint3& kVelB)
    {
        kA.SetTime(fStep);
        kB.SetTime(fStep);
        kA.SetVelocity(kVelA);
        kB.SetVelocity(kVelB);
    }
};

// Contacts are logged in the order the walk finds them, not by time, so the whole list is
// searched. On a tie the first one found wins. An empty log gives null, which callers rule out
// beforehand, and the pointer refers into the log's vector, so adding a contact may invalidate it.
const CollisionContact* Earliest(const ContactLog& kLog)
{
    const CollisionContact* pkBest = nullptr;
    for (const CollisionContact& kContact : kLog.kContacts)
    {
        if (!pkBest || kContact.m_fTime < pkBest->m_fTime)
            pkBest = &kContact;
    }
    return pkBest;
}

// Compares each coordinate on its own rather than the distance, and a difference equal to the
// tolerance already fails.
bool Near(const NiPoint3& a, const NiPoint3& b, float fTolerance = 1e-4f)
{
    return std::fabs(a.x - b.x) < fTolerance && std::fabs(a.y - b.y) < fTolerance &&
           std::fabs(a.z - b.z) < fTolerance;
}

// Walks the tree depth first and sorts its nodes into three kinds: leaves, boxes with children,
// and terminal boxes that have no children yet are not leaves. A null node ends the recursion,
// which covers an empty tree as well as the missing children of a terminal box. The count is only
// added to, so the caller starts it at 0.
void CollectLeaves(OBBNode* pkNode, std::vector<const OBBLeaf*>& kLeaves, int& iTerminal)
{
    if (!pkNode)
        return;
    if (pkNode->IsLeaf())
    {
        // The cast is valid only because IsLeaf was asked first.
        kLeaves.push_back(static_cast<const OBBLeaf*>(pkNode));
        return;
    }
    if (!pkNode->HasChildren())
        ++iTerminal;
    CollectLeaves(pkNode->GetChildA(), kLeaves, iTerminal);
    CollectLeaves(pkNode->GetChildB(), kLeaves, iTerminal);
}

// One mesh B moved against the same still floor. The expected time and point count only where a
// touch is expected, and the point only with bCheckPoint set: a plate landing flat has no single
// first point.
struct MeshCase
{
    const char* pcName;
    Mesh kB;
    NiPoint3 kVelB;
    float fStep;
    bool bTouch;
    float fTime;
    bool bCheckPoint;
    NiPoint3 kPoint;
    // Touching exactly at the end of the step is decided by the triangles; fitted boxes round.
    bool bTrianglesOnly = false;
};

} // namespace

TEST_CASE("mesh collisions: two meshes moved together report first contacts in triangle and box-tree mode")
{
    // The floor covers 0 to 2 in x and y at height 0.
    const Mesh kFloor = Grid(2, 0, 0, 0);
    const NiPoint3 kStill(0, 0, 0), kDown(0, 0, -1);
    // The expected times are height over speed. The spike's apex starts at 1 and falls at 1, so it
    // lands at time 1; a step of 0.9 leaves it at 0.1. The plate starts at 1.5 and falls at 0.5,
    // so it lands at 3. The spike at x = 4 reaches from 3.5 to 4.5 and misses a floor that ends at
    // 2.
    const MeshCase aCases[] = {
        {"spike onto the floor", Spike(NiPoint3(1.3f, 0.6f, 1), 1), kDown, 2.0f, true, 1.0f, true,
         NiPoint3(1.3f, 0.6f, 0)},
        {"spike touching at the end of the step", Spike(NiPoint3(1.3f, 0.6f, 1), 1), kDown, 1.0f, true, 1.0f,
         true, NiPoint3(1.3f, 0.6f, 0), true},
        {"spike falling short", Spike(NiPoint3(1.3f, 0.6f, 1), 1), kDown, 0.9f, false, 0, false, kStill},
        {"parallel plate face first", Grid(1, 0.25f, 0.25f, 1.5f), NiPoint3(0, 0, -0.5f), 4.0f, true, 3.0f,
         false, kStill},
        {"spike passing beside", Spike(NiPoint3(4, 0.6f, 1), 1), kDown, 3.0f, false, 0, false, kStill},
        {"plate moving away", Grid(1, 0.25f, 0.25f, 1.5f), NiPoint3(0, 0, 1), 4.0f, false, 0, false, kStill},
    };
    // Both modes run through the same table, so exact triangles and fitted boxes have to agree on
    // the outcome.
    const NiAVObject::PropagationMode aeModes[] = {NiAVObject::PROPAGATE_USE_TRIANGLES,
                                                   NiAVObject::PROPAGATE_USE_OBBS};
    for (const MeshCase& kCase : aCases)
    {
        INFO(std::string(kCase.pcName));
        for (NiAVObject::PropagationMode eMode : aeModes)
        {
            if (kCase.bTrianglesOnly && eMode == NiAVObject::PROPAGATE_USE_OBBS)
                continue;
            CAPTURE(eMode);
            ContactLog kLogA, kLogB;
            NiPointer<NiNode> spRootA = MakeMeshRoot(kFloor, eMode, kStill, kLogA);
            NiPointer<NiNode> spRootB = MakeMeshRoot(kCase.kB, eMode, kCase.kVelB, kLogB);
            Sides kTest(spRootA, spRootB);
            CHECK(spRootA->TestCollisions(kCase.fStep, kTest.kA, kTest.kB) == kCase.bTouch);
            // The boolean query answers through its return value alone and calls no callback.
            CHECK(kLogA.kContacts.empty());
            // Queries write to their sides, so the second one starts from a fresh pair instead of
            // what the first left behind.
            Sides kFind(spRootA, spRootB);
            // The return value is the callbacks' answer, not whether something touched: it is 0
            // here even when contacts are logged.
            CHECK(spRootA->FindCollisions(kCase.fStep, kFind.kA, kFind.kB) == 0);
            // Holds when the log is empty exactly in the cases without a touch. It has to be a
            // REQUIRE, because Earliest would return null for an empty log and is dereferenced
            // below.
            REQUIRE(kLogA.kContacts.empty() != kCase.bTouch);
            // Each root hears of every contact, as root A of the record it is handed.
            REQUIRE(kLogB.kContacts.size() == kLogA.kContacts.size());
            if (!kCase.bTouch)
                continue;
            const CollisionContact* pkFirst = Earliest(kLogA);
            CHECK(pkFirst->m_fTime == doctest::Approx(kCase.fTime));
            if (kCase.bCheckPoint)
                CHECK_MESSAGE(Near(pkFirst->m_kPoint, kCase.kPoint), pkFirst->m_kPoint.x, " ",
                              pkFirst->m_kPoint.y);
            for (const CollisionContact& kContact : kLogA.kContacts)
            {
                CHECK(kContact.m_pkRootA == spRootA);
                CHECK(kContact.m_pkRootB == spRootB);
                // The objects are the two shapes, in the order of the pair that met.
                const std::set<NiAVObject*> kObjects = {kContact.m_pkObjectA, kContact.m_pkObjectB};
                // A set drops the order, since either shape may come first in the record.
                CHECK(kObjects == std::set<NiAVObject*>{spRootA->GetAt(0), spRootB->GetAt(0)});
                // Floor and plate are level and the spike meets the floor with its apex, so the
                // normal is vertical in every case; its sign depends on which shape is object A.
                const bool bVertical = Near(kContact.m_kNormalA, NiPoint3(0, 0, 1)) ||
                                       Near(kContact.m_kNormalA, NiPoint3(0, 0, -1));
                CHECK(bVertical);
                if (kContact.m_fTime == doctest::Approx(kCase.fTime))
                    CHECK(std::fabs(kContact.m_kPoint.z) < 1e-4f);
            }
            CHECK(kLogB.kContacts[0].m_pkRootA == spRootB);
        }
    }
}

// Floor and plate have eight triangles each and meet face to face at time 1, so many pairs could
// report. Stopping at the first one is what keeps the log at a single entry.
TEST_CASE("mesh collisions: a non-zero callback answer stops the contact query")
{
    const Mesh kFloor = Grid(2, 0, 0, 0);
    const Mesh kPlate = Grid(2, 0, 0, 1);
    const NiAVObject::PropagationMode aeModes[] = {NiAVObject::PROPAGATE_USE_TRIANGLES,
                                                   NiAVObject::PROPAGATE_USE_OBBS};
    for (NiAVObject::PropagationMode eMode : aeModes)
    {
        CAPTURE(eMode);
        ContactLog kLog, kLogB;
        // Only root A's log answers 1, so the stop comes from A's callback, and the query hands
        // that same 1 back to its caller.
        kLog.iAnswer = 1;
        NiPointer<NiNode> spRootA = MakeMeshRoot(kFloor, eMode, NiPoint3(0, 0, 0), kLog);
        NiPointer<NiNode> spRootB = MakeMeshRoot(kPlate, eMode, NiPoint3(0, 0, -1), kLogB);
        Sides kSides(spRootA, spRootB);
        CHECK(spRootA->FindCollisions(2.0f, kSides.kA, kSides.kB) == 1);
        CHECK(kLog.kContacts.size() == 1);
    }
}

// Both plates fall from height 1 at speed 1 and would reach height 0 within the step of 2. Only
// the near one, over 0.25 to 1.25, has floor beneath it; the far one starts at x = y = 20.
TEST_CASE("mesh collisions: a switch node collides through its active child only")
{
    // The floor against a switch holding a plate far off (active) and one on the floor's path
    // (inactive); making the near plate active brings the contact.
    const Mesh kFloor = Grid(2, 0, 0, 0);
    const NiAVObject::PropagationMode aeModes[] = {NiAVObject::PROPAGATE_USE_TRIANGLES,
                                                   NiAVObject::PROPAGATE_USE_OBBS};
    for (NiAVObject::PropagationMode eMode : aeModes)
    {
        CAPTURE(eMode);
        ContactLog kLogA, kLogB, kUnused;
        NiPointer<NiNode> spFloor = MakeMeshRoot(kFloor, eMode, NiPoint3(0, 0, 0), kLogA);
        const NiPoint3 kDown(0, 0, -1);
        NiPointer<NiNode> spFar = MakeMeshRoot(Grid(1, 20, 20, 1), eMode, kDown, kUnused);
        NiPointer<NiNode> spNear = MakeMeshRoot(Grid(1, 0.25f, 0.25f, 1), eMode, kDown, kUnused);
        // The smart pointers keep the shapes alive between leaving their first root and joining
        // the switch.
        NiPointer<NiAVObject> spFarShape = spFar->DetachChildAt(0);
        NiPointer<NiAVObject> spNearShape = spNear->DetachChildAt(0);
        NiPointer<NiSwitchNode> spSwitch = new NiSwitchNode;
        spSwitch->SetPropagationMode(eMode);
        spSwitch->AttachChild(spFarShape);
        spSwitch->AttachChild(spNearShape);
        // Index 0 is the far plate, because children are numbered in the order they were attached.
        spSwitch->SetIndex(0);
        spSwitch->SetVelocity(kDown);
        spSwitch->SetCollideCallback(Collect);
        spSwitch->SetCollideCallbackData(&kLogB);
        spSwitch->Update(0.0f);
        // The shapes keep the velocity they were given as roots.
        REQUIRE(spSwitch->GetUpdateOnlyActive());

        // The switch is side A here although its log is kLogB. That does no harm, since Collect
        // picks the log by root and not by side.
        Sides kSides(spSwitch, spFloor);
        CHECK_FALSE(spSwitch->TestCollisions(2.0f, kSides.kA, kSides.kB));
        CHECK(spSwitch->FindCollisions(2.0f, kSides.kA, kSides.kB) == 0);
        CHECK(kLogA.kContacts.empty());
        CHECK(kLogB.kContacts.empty());

        // No Update follows the new index: the queries have to ask for the active child themselves
        // each time.
        spSwitch->SetIndex(1);
        Sides kActive(spSwitch, spFloor);
        CHECK(spSwitch->TestCollisions(2.0f, kActive.kA, kActive.kB));
        CHECK(spSwitch->FindCollisions(2.0f, kActive.kA, kActive.kB) == 0);
        REQUIRE_FALSE(kLogB.kContacts.empty());
        CHECK(kLogB.kContacts[0].m_pkRootA == spSwitch);
        const CollisionContact& kFirst = kLogB.kContacts[0];
        // Which shape is object A is not fixed, so the near plate is looked for on both sides.
        CHECK((kFirst.m_pkObjectA == spNearShape || kFirst.m_pkObjectB == spNearShape));
        CHECK(kLogA.kContacts.size() == kLogB.kContacts.size());
    }
}

TEST_CASE(
    "mesh collisions: a collision switch passes queries while on; a level-of-detail node tries its children")
{
    const Mesh kFloor = Grid(2, 0, 0, 0);
    const NiPoint3 kDown(0, 0, -1);
    // Each case builds its own kind of parent around the same two shapes. The lambdas capture
    // nothing, which is what allows them to be stored as plain function pointers.
    struct NodeCase
    {
        const char* pcName;
        NiNode* (*pfnMake)(NiAVObject* pkFar, NiAVObject* pkNear);
        bool bTouch;
    };
    const NodeCase aCases[] = {
        {"collision switch on",
         [](NiAVObject* pkFar, NiAVObject* pkNear) -> NiNode*
         {
             // Nothing is switched on here, so this case also pins down that a new collision
             // switch lets queries through.
             NiCollisionSwitch* pkNode = new NiCollisionSwitch;
             pkNode->AttachChild(pkFar);
             pkNode->AttachChild(pkNear);
             return pkNode;
         },
         true},
        {"collision switch off",
         [](NiAVObject* pkFar, NiAVObject* pkNear) -> NiNode*
         {
             NiCollisionSwitch* pkNode = new NiCollisionSwitch;
             // With propagation off even the near plate, which lies on the floor's path, must go
             // unnoticed.
             pkNode->SetPropagate(false);
             pkNode->AttachChild(pkFar);
             pkNode->AttachChild(pkNear);
             return pkNode;
         },
         false},
        {"level of detail, far level active",
         [](NiAVObject* pkFar, NiAVObject* pkNear) -> NiNode*
         {
             NiLODNode* pkNode = new NiLODNode;
             pkNode->AttachChild(pkFar);
             pkNode->AttachChild(pkNear);
             // Level 0 is the far plate. The near one would touch but is not the active level, so
             // no contact is expected.
             pkNode->SetIndex(0);
             return pkNode;
         },
         false},
        {"level of detail, every child updated",
         [](NiAVObject* pkFar, NiAVObject* pkNear) -> NiNode*
         {
             NiLODNode* pkNode = new NiLODNode;
             pkNode->AttachChild(pkFar);
             pkNode->AttachChild(pkNear);
             pkNode->SetIndex(0);
             // The index still names the far plate. The contact appears only because, with this
             // flag off, the children are tried regardless of the active level.
             pkNode->SetUpdateOnlyActive(false);
             return pkNode;
         },
         true},
    };
    for (const NodeCase& kCase : aCases)
    {
        INFO(std::string(kCase.pcName));
        for (NiAVObject::PropagationMode eMode :
             {NiAVObject::PROPAGATE_USE_TRIANGLES, NiAVObject::PROPAGATE_USE_OBBS})
        {
            CAPTURE(eMode);
            ContactLog kLogA, kLogB, kUnused;
            NiPointer<NiNode> spFloor = MakeMeshRoot(kFloor, eMode, NiPoint3(0, 0, 0), kLogA);
            NiPointer<NiNode> spFar = MakeMeshRoot(Grid(1, 20, 20, 1), eMode, kDown, kUnused);
            NiPointer<NiNode> spNear = MakeMeshRoot(Grid(1, 0.25f, 0.25f, 1), eMode, kDown, kUnused);
            NiPointer<NiAVObject> spFarShape = spFar->DetachChildAt(0);
            NiPointer<NiAVObject> spNearShape = spNear->DetachChildAt(0);
            NiPointer<NiNode> spNode = kCase.pfnMake(spFarShape, spNearShape);
            // The mode is set after the factory has run, so it must not undo a collision switch
            // turned off there; the case that is off checks this in both modes.
            spNode->SetPropagationMode(eMode);
            spNode->SetVelocity(kDown);
            spNode->SetCollideCallback(Collect);
            spNode->SetCollideCallbackData(&kLogB);
            spNode->Update(0.0f);

            Sides kTest(spNode, spFloor);
            CHECK(spNode->TestCollisions(2.0f, kTest.kA, kTest.kB) == kCase.bTouch);
            Sides kFind(spNode, spFloor);
            CHECK(spNode->FindCollisions(2.0f, kFind.kA, kFind.kB) == 0);
            CHECK(kLogB.kContacts.empty() != kCase.bTouch);
            CHECK(kLogA.kContacts.size() == kLogB.kContacts.size());
            // The check above does not end the test when it fails, so the log is asked again
            // before Earliest is dereferenced. The near plate falls 1 unit at speed 1, hence time
            // 1.
            if (kCase.bTouch && !kLogB.kContacts.empty())
                CHECK(Earliest(kLogB)->m_fTime == doctest::Approx(1.0f));
        }
    }
}

// Covers the shapes a build can take: a full tree with one triangle to a leaf, a root that is
// itself a leaf, a root left as a terminal box, and no tree at all.
TEST_CASE("box tree: building keeps every triangle once, single leaves and terminal boxes")
{
    const Mesh kGrid = Grid(4, 0, 0, 0); // 32 triangles
    OBBTree kTree(kGrid.Count(), kGrid.kTriangles.data(), kGrid.VertexCount(), kGrid.kVertices.data(),
                  kGrid.kVertices.data(), 1);
    std::vector<const OBBLeaf*> kLeaves;
    int iTerminal = 0;
    CollectLeaves(kTree.GetRoot(), kLeaves, iTerminal);
    // With a bin size of 1 every branch has to end in a leaf, so no terminal box may be left over.
    CHECK(iTerminal == 0);
    REQUIRE(kLeaves.size() == 32);
    std::set<const NiPoint3*> kFirstCorners;
    // Triangles are told apart by the addresses of their three corners. 32 leaves with 32
    // different triples mean that none was dropped and none stored twice.
    std::set<std::vector<const NiPoint3*>> kTriangles;
    for (const OBBLeaf* pkLeaf : kLeaves)
        kTriangles.insert({pkLeaf->GetWorldVertex(0), pkLeaf->GetWorldVertex(1), pkLeaf->GetWorldVertex(2)});
    CHECK(kTriangles.size() == 32);

    // The root box holds the whole grid: flat, 2 by 2 about (2, 2, 0).
    const OBBBox& kRoot = kTree.GetRoot()->GetBox();
    CHECK(Near(kRoot.m_kCenter, NiPoint3(2, 2, 0)));
    // Which axis of a fitted box comes first is not fixed, so the extents are sorted. The smallest
    // is then the thickness, 0 for a flat grid.
    float afExtent[3] = {kRoot.m_afExtent[0], kRoot.m_afExtent[1], kRoot.m_afExtent[2]};
    std::sort(afExtent, afExtent + 3);
    CHECK(afExtent[0] == doctest::Approx(0.0f));

    const Mesh kOne = Spike(NiPoint3(0, 0, 0), 1);
    // The count of 1 makes the tree take only the first of the spike's four triangles.
    OBBTree kSingle(1, kOne.kTriangles.data(), kOne.VertexCount(), kOne.kVertices.data(),
                    kOne.kVertices.data(), 1);
    REQUIRE(kSingle.GetRoot());
    CHECK(kSingle.GetRoot()->IsLeaf());

    Mesh kThree = Grid(2, 0, 0, 0);
    // Nine indices are three triangles, which just fit a bin size of 3. The root is therefore not
    // split, and holding more than one triangle it is no leaf either.
    kThree.kTriangles.resize(9);
    OBBTree kBinned(kThree.Count(), kThree.kTriangles.data(), kThree.VertexCount(), kThree.kVertices.data(),
                    kThree.kVertices.data(), 3);
    REQUIRE(kBinned.GetRoot());
    CHECK_FALSE(kBinned.GetRoot()->IsLeaf());
    CHECK_FALSE(kBinned.GetRoot()->HasChildren());

    // A terminal box against a moving spike reports one contact at box level.
    const Mesh kSpike = Spike(NiPoint3(0.7f, 0.3f, 1), 1);
    // Four triangles stay under the bin size of 8, so this tree is a single terminal box too. Its
    // underside starts at height 1 and falls at 1, which gives the time of 1 expected below.
    OBBTree kSpikeTree(kSpike.Count(), kSpike.kTriangles.data(), kSpike.VertexCount(),
                       kSpike.kVertices.data(), kSpike.kVertices.data(), 8);
    kBinned.SetTime(2.0f);
    kSpikeTree.SetTime(2.0f);
    kSpikeTree.SetVelocity(NiPoint3(0, 0, -1));
    NiPointer<NiNode> spRoot = new NiNode;
    ContactLog kLog;
    spRoot->SetCollideCallback(Collect);
    spRoot->SetCollideCallbackData(&kLog);
    // The same node stands for both roots and must still hear of the contact once, not twice.
    CHECK(kBinned.FindCollisions(kSpikeTree, spRoot, nullptr, spRoot, nullptr, -1, -1) == 0);
    REQUIRE(kLog.kContacts.size() == 1);
    CHECK(kLog.kContacts[0].m_fTime == doctest::Approx(1.0f));

    // No triangles or vertices: no tree, and every query answers no.
    OBBTree kEmpty(0, nullptr, 0, nullptr, nullptr, 1);
    CHECK(kEmpty.GetRoot() == nullptr);
    CHECK_FALSE(kEmpty.TestCollision(kBinned, -1, -1));
    CHECK_FALSE(kBinned.TestCollision(kEmpty, -1, -1));
    // Indices beyond the vertices stand for vertex 0.
    const unsigned short ausBad[] = {0, 1, 40000, 2, 3, 9};
    const NiPoint3 akFour[] = {NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(1, 1, 0)};
    OBBTree kChecked(2, ausBad, 4, akFour, akFour, 1);
    CHECK(kChecked.GetRoot() != nullptr);
}

TEST_CASE("box tree: still boxes meet at the middle, depth 0 gives one contact, moved trees refresh")
{
    const Mesh kFloor = Grid(2, 0, 0, 0);
    const Mesh kPlate = Grid(2, 0, 0, 0.5f);
    NiPointer<NiNode> spRoot = new NiNode;
    ContactLog kLog;
    spRoot->SetCollideCallback(Collect);
    spRoot->SetCollideCallbackData(&kLog);

    TreePair kTrees(kFloor, kPlate);
    // Both velocities are zero, so the step length plays no part and only the transforms can bring
    // the boxes together.
    kTrees.Move(1.0f, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0));
    // Flat boxes half a unit apart do not touch without motion.
    CHECK_FALSE(kTrees.kA.TestCollision(kTrees.kB, -1, -1));
    NiTransform kDown;
    // The plate was built at height 0.5, so this puts it level with the floor.
    kDown.m_Translate = NiPoint3(0, 0, -0.5f);
    kTrees.kB.SetTransform(kDown);
    CHECK(kTrees.kA.TestCollision(kTrees.kB, -1, -1));
    // Depth 0 compares the two root boxes only; going deeper could report one contact for each
    // pair of leaves.
    CHECK(kTrees.kA.FindCollisions(kTrees.kB, spRoot, nullptr, spRoot, nullptr, 0, 0) == 0);
    REQUIRE(kLog.kContacts.size() == 1);
    // The boxes already touch at the start of the step, so the time is exactly 0 and needs no
    // tolerance. Both boxes cover 0 to 2 in x and y, which puts the middle at (1, 1, 0).
    CHECK(kLog.kContacts[0].m_fTime == 0.0f);
    CHECK(Near(kLog.kContacts[0].m_kPoint, NiPoint3(1, 1, 0)));

    // Moved away again: the inner boxes follow the transform in both queries.
    kTrees.kB.SetTransform(NiTransform());
    // Inner boxes still placed by the earlier transform would go on reporting a touch here.
    CHECK_FALSE(kTrees.kA.TestCollision(kTrees.kB, -1, -1));
    kLog.kContacts.clear();
    // Full depth this time, so the boxes below the root are put to the test as well as the root's
    // own.
    CHECK(kTrees.kA.FindCollisions(kTrees.kB, spRoot, nullptr, spRoot, nullptr, -1, -1) == 0);
    CHECK(kLog.kContacts.empty());
}

namespace
{

// The ray-triangle test with back faces allowed, hits recorded in order; with bStopAtFirst
// the first hit stops the walk.
class RecordingRayQuery : public OBBRayQuery
{
public:
    bool IntersectTriangle(const NiPoint3& kOrigin, const NiPoint3& kDir, const NiPoint3& kP,
                           const NiPoint3& kQ, const NiPoint3& kR, NiPoint3& kPoint, float& fT, float& fU,
                           float& fV) override
    {
        // The Möller-Trumbore test: it solves for the distance along the ray and the weights of kQ
        // and kR without computing the triangle's plane first. The distance is in units of kDir's
        // length.
        const NiPoint3 e1 = kQ - kP, e2 = kR - kP;
        const NiPoint3 h = kDir.Cross(e2);
        const float fDet = e1.Dot(h);
        // A determinant near zero means the ray runs parallel to the triangle, and dividing by it
        // would be meaningless. Only its size is tested, as its sign merely tells which face the
        // ray meets.
        if (std::fabs(fDet) < 1e-5f)
            return false;
        const NiPoint3 s = kOrigin - kP;
        fU = s.Dot(h) / fDet;
        const NiPoint3 q = s.Cross(e1);
        fV = kDir.Dot(q) / fDet;
        fT = e2.Dot(q) / fDet;
        // Points on an edge count as inside. A sum above 1 lies beyond the edge opposite kP, and a
        // negative distance lies behind the origin. On a miss the weights and distance have been
        // written already, but the point has not.
        if (fU < 0 || fV < 0 || fU + fV > 1 || fT < 0)
            return false;
        kPoint = kOrigin + kDir * fT;
        return true;
    }
    bool AddHit(NiAVObject*, unsigned short usTriangle, const NiPoint3& kPoint, float fT, float fU,
                float fV) override
    {
        m_kHits.push_back({usTriangle, kPoint, fT, fU, fV});
        // True ends the walk, false asks for further hits.
        return m_bStopAtFirst;
    }
    struct Hit
    {
        unsigned short usTriangle;
        NiPoint3 kPoint;
        float fT, fU, fV;
    };
    std::vector<Hit> m_kHits;
    bool m_bStopAtFirst = false;
};

} // namespace

TEST_CASE("box tree: a ray query lists every hit triangle")
{
    // Two floors on top of each other, as one mesh.
    Mesh kMesh = Grid(2, 0, 0, 0);
    const Mesh kUpper = Grid(2, 0, 0, 1);
    // Taken before the upper vertices are appended, when it is still 9. Upper index 0 thus becomes
    // 9, and the two floors share no vertex.
    const unsigned short usBase = kMesh.VertexCount();
    kMesh.kVertices.insert(kMesh.kVertices.end(), kUpper.kVertices.begin(), kUpper.kVertices.end());
    for (unsigned short us : kUpper.kTriangles)
        kMesh.kTriangles.push_back(static_cast<unsigned short>(us + usBase));
    OBBTree kTree(kMesh.Count(), kMesh.kTriangles.data(), kMesh.VertexCount(), kMesh.kVertices.data(),
                  kMesh.kVertices.data(), 1);

    struct RayCase
    {
        const char* pcName;
        NiPoint3 kOrigin, kDir;
        std::vector<float> kTimes;
    };
    // Distances are drops in height: from 5 to the floors at 1 and 0 they are 4 and 5, and from
    // 0.5 only the lower floor is ahead, at 0.5. The points that hit keep off the grid lines and
    // diagonals, because a ray through a shared edge would count for both triangles.
    const RayCase aCases[] = {
        {"straight down through both floors", NiPoint3(1.3f, 0.1f, 5), NiPoint3(0, 0, -1), {4, 5}},
        {"from between the floors", NiPoint3(0.25f, 1.75f, 0.5f), NiPoint3(0, 0, -1), {0.5f}},
        {"beside the floors", NiPoint3(3, 3, 5), NiPoint3(0, 0, -1), {}},
        {"parallel to the floors, outside", NiPoint3(-1, 1, 2), NiPoint3(1, 0, 0), {}},
        {"pointing away", NiPoint3(1.3f, 0.1f, 5), NiPoint3(0, 0, 1), {}},
    };
    for (const RayCase& kCase : aCases)
    {
        INFO(std::string(kCase.pcName));
        RecordingRayQuery kQuery;
        bool bHit = false;
        // The walk answers 0 even when it hit something, since the query never asked it to stop.
        CHECK(kTree.FindRayIntersection(kCase.kOrigin, kCase.kDir, kQuery, bHit, nullptr) == 0);
        std::vector<float> kTimes;
        for (const RecordingRayQuery::Hit& kHit : kQuery.m_kHits)
        {
            kTimes.push_back(kHit.fT);
            // Each hit names its triangle: the weights of its corners give the point.
            const unsigned short* pusCorner = &kMesh.kTriangles[3u * kHit.usTriangle];
            const NiPoint3 kFromCorners = kMesh.kVertices[pusCorner[0]] * (1 - kHit.fU - kHit.fV) +
                                          kMesh.kVertices[pusCorner[1]] * kHit.fU +
                                          kMesh.kVertices[pusCorner[2]] * kHit.fV;
            CHECK(Near(kFromCorners, kHit.kPoint));
        }
        // Hits arrive in the order the tree is walked, not by distance, while the expected lists
        // are ascending.
        std::sort(kTimes.begin(), kTimes.end());
        // Has to end the test on a mismatch, as the loop below uses one index for both lists.
        REQUIRE(kTimes.size() == kCase.kTimes.size());
        for (size_t i = 0; i < kTimes.size(); ++i)
            CHECK(kTimes[i] == doctest::Approx(kCase.kTimes[i]));
    }

    // A query that asks to stop after its first hit gets one, and the walk answers 1.
    RecordingRayQuery kFirst;
    kFirst.m_bStopAtFirst = true;
    bool bHit = false;
    // This ray would hit both floors, so a single entry shows that the walk really ended early.
    CHECK(kTree.FindRayIntersection(NiPoint3(1.3f, 0.1f, 5), NiPoint3(0, 0, -1), kFirst, bHit, nullptr) == 1);
    CHECK(kFirst.m_kHits.size() == 1);

    // A ray that starts inside a box hits it.
    const OBBBox& kRoot = kTree.GetRoot()->GetBox();
    // The box around both floors reaches from 0 to 1 in height. The first ray starts inside it at
    // 0.5; the second runs level at 3 and passes above.
    CHECK(kRoot.TestRay(NiPoint3(1, 1, 0.5f), NiPoint3(1, 0, 0)));
    CHECK_FALSE(kRoot.TestRay(NiPoint3(1, 1, 3), NiPoint3(1, 0, 0)));
}
