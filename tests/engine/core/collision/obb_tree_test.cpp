// The box tree: building, the moving boolean and contact queries against another tree, the
// ray query; and two small meshes moved into each other triangle by triangle and through their
// box trees, with the contacts taken from the roots' collide callbacks.
#include "engine/core/collision/OBBNode.h"
#include "engine/core/collision/OBBTree.h"
#include "engine/core/collision/TriangleSweepTest.h"
#include "engine/core/scene/NiNode.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{

// Checks box-tree queries against contacts worked out by hand and against a plain loop over
// triangle pairs. Small meshes become a TreePair, which must be given its step and velocities
// before it is queried. Contacts come back through the collide callback of a root node, which
// finds its ContactLog by the raw pointer stored as callback data. The log therefore has to be
// attached before a query and stay alive until it ends. Later tests look at the tree's shape, at
// box-level contacts, at transforms and at rays, using the same meshes.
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
    // Vertices run along x first, so corner (i, j) has index j * (n + 1) + i. In a grid with n =
    // 2, corner (1, 1) is index 4.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            kMesh.kVertices.push_back(NiPoint3(x + i * fSize, y + j * fSize, z));
    for (int j = 0; j < n; ++j)
    {
        for (int i = 0; i < n; ++i)
        {
            // v is the quad's corner nearest the grid origin and w the one a row further in y.
            // With n = 2, quad (1, 0) has v = 1 and w = 4 and gives triangles 1 2 5 and 1 5 4.
            // Both wind so that the normal is +z, which the ray test relies on.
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
    // Four sides that share the apex, vertex 0, with no base. Moving down, the spike first touches
    // with its apex, so the expected contact point is the apex position at that time.
    kMesh.kTriangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    return kMesh;
}

struct ContactLog
{
    std::vector<CollisionContact> kContacts;
    // Returned to the query for each logged contact: 0 lets it go on, 1 ends it.
    int iAnswer = 0;
};

int Collect(CollisionContact& kContact)
{
    // A contact told to the second root arrives with its roots exchanged, so m_pkRootA is the node
    // being told in both cases and each node reaches its own log. The cast is unchecked, so the
    // callback data of a node using Collect must be a ContactLog.
    ContactLog* pkLog = static_cast<ContactLog*>(kContact.m_pkRootA->GetCollideCallbackData());
    pkLog->kContacts.push_back(kContact);
    return pkLog->iAnswer;
}

// Every triangle pair through the moving triangle test, each touching pair reported.
int TriangleModeContacts(const Mesh& kA, const NiPoint3& kVelA, const Mesh& kB, const NiPoint3& kVelB,
                         float fStep, NiAVObject* pkRootA, NiAVObject* pkRootB)
{
    for (unsigned int i = 0; i < kA.Count(); ++i)
    {
        for (unsigned int j = 0; j < kB.Count(); ++j)
        {
            const unsigned short* a = &kA.kTriangles[i * 3];
            const unsigned short* b = &kB.kTriangles[j * 3];
            TriangleSweepTest kTest;
            kTest.Setup(kA.kVertices[a[0]], kA.kVertices[a[1]], kA.kVertices[a[2]], kVelA, kB.kVertices[b[0]],
                        kB.kVertices[b[1]], kB.kVertices[b[2]], kVelB);
            CollisionContact kContact;
            if (!kTest.FindContact(fStep, kContact.m_fTime, kContact.m_kPoint, true, kContact.m_kNormalA,
                                   kContact.m_kNormalB))
                continue;
            // The bare meshes have no scene objects, so the root nodes stand in as the colliding
            // objects too.
            kContact.m_pkRootA = kContact.m_pkObjectA = pkRootA;
            kContact.m_pkRootB = kContact.m_pkObjectB = pkRootB;
            // An answer of 1 leaves both loops at once and is passed on, so the caller can tell a
            // stopped run from a complete one.
            if (NiAVObject::CallCollisionCallbacks(kContact) == 1)
                return 1;
        }
    }
    return 0;
}

struct TreePair
{
    OBBTree kA;
    OBBTree kB;
    // The default bin size of 1 splits down to single-triangle leaves; a larger one can leave
    // several triangles in a terminal box. The meshes are not moved into place by a transform, so
    // one vertex array serves for both vertex arguments.
    TreePair(const Mesh& kMeshA, const Mesh& kMeshB, int iBinSize = 1)
        : kA(kMeshA.Count(), kMeshA.kTriangles.data(), kMeshA.VertexCount(), kMeshA.kVertices.data(),
             kMeshA.kVertices.data(), iBinSize)
        , kB(kMeshB.Count(), kMeshB.kTriangles.data(), kMeshB.VertexCount(), kMeshB.kVertices.data(),
             kMeshB.kVertices.data(), iBinSize)
    {
    }
    // Both trees get the same step, as they share one time span. Velocities are per unit of time:
    // a step of 2 at speed 1 covers a distance of 2.
    void Move(float fStep, const NiPoint3& kVelA, const NiPoint3& kVelB)
    {
        kA.SetTime(fStep);
        kB.SetTime(fStep);
        kA.SetVelocity(kVelA);
        kB.SetVelocity(kVelB);
    }
};

// The log is not assumed to be in order of time. Among equal times the first logged wins, and an
// empty log gives null. The result points into the log, so it is good only until the log changes.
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

bool Near(const NiPoint3& a, const NiPoint3& b, float fTolerance = 1e-4f)
{
    return std::fabs(a.x - b.x) < fTolerance && std::fabs(a.y - b.y) < fTolerance &&
           std::fabs(a.z - b.z) < fTolerance;
}

// IsLeaf is asked first because it is what makes the cast to OBBLeaf valid. A node that is no leaf
// and has no children counts as a terminal box. A null node, such as the root of an empty tree,
// adds nothing.
void CollectLeaves(OBBNode* pkNode, std::vector<const OBBLeaf*>& kLeaves, int& iTerminal)
{
    if (!pkNode)
        return;
    if (pkNode->IsLeaf())
    {
        kLeaves.push_back(static_cast<const OBBLeaf*>(pkNode));
        return;
    }
    if (!pkNode->HasChildren())
        ++iTerminal;
    CollectLeaves(pkNode->GetChildA(), kLeaves, iTerminal);
    CollectLeaves(pkNode->GetChildB(), kLeaves, iTerminal);
}

// kB is the moving mesh; the floor it meets stays still. fTime is read only when bTouch is set,
// and kPoint only when bCheckPoint is set as well, so other rows carry fillers there.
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

TEST_CASE("box tree: two meshes moved together report first contacts in triangle and box-tree mode")
{
    const Mesh kFloor = Grid(2, 0, 0, 0);
    const NiPoint3 kStill(0, 0, 0), kDown(0, 0, -1);
    // The times follow from distance over speed: the apex at z = 1 falls at 1 and lands at time 1,
    // while the plate at 1.5 falls at 0.5 and lands at 3. A step of 0.9 leaves the apex at z =
    // 0.1. The spike at x = 4 reaches from 3.5 to 4.5, clear of the floor that ends at 2. The
    // plate has no single first point, so its point is not checked.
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
    NiPointer<NiNode> spRootA = new NiNode;
    NiPointer<NiNode> spRootB = new NiNode;
    for (const MeshCase& kCase : aCases)
    {
        INFO(std::string(kCase.pcName));
        for (int iMode = 0; iMode < (kCase.bTrianglesOnly ? 1 : 2); ++iMode)
        {
            CAPTURE(iMode);
            // New logs for each mode keep the contacts of one run out of the next. The roots
            // outlive them, so the callback data must be set again each time round.
            ContactLog kLogA, kLogB;
            spRootA->SetCollideCallback(Collect);
            spRootA->SetCollideCallbackData(&kLogA);
            spRootB->SetCollideCallback(Collect);
            spRootB->SetCollideCallbackData(&kLogB);
            if (iMode == 0)
            {
                CHECK(TriangleModeContacts(kFloor, kStill, kCase.kB, kCase.kVelB, kCase.fStep, spRootA,
                                           spRootB) == 0);
            }
            else
            {
                TreePair kTrees(kFloor, kCase.kB);
                kTrees.Move(kCase.fStep, kStill, kCase.kVelB);
                // Depth -1 for both trees lets the query go down to the triangles; a later test
                // passes 0 to stay at the root boxes.
                CHECK(kTrees.kA.TestCollision(kTrees.kB, -1, -1) == kCase.bTouch);
                CHECK(kTrees.kA.FindCollisions(kTrees.kB, spRootA, spRootB, spRootA, spRootB, -1, -1) == 0);
            }
            // Fails when a contact is missing and when an unexpected one turns up. It has to be a
            // REQUIRE, since Earliest would give null for an empty log and element 0 is read
            // below.
            REQUIRE(kLogA.kContacts.empty() != kCase.bTouch);
            // Root B hears of every contact too, with the roots and normals exchanged.
            REQUIRE(kLogB.kContacts.size() == kLogA.kContacts.size());
            if (!kCase.bTouch)
                continue;
            // Triangle pairs are tested one by one, so a pair that meets later in the step may log
            // its own contact. Only the earliest is held against the expected time and point.
            const CollisionContact* pkFirst = Earliest(kLogA);
            CHECK(pkFirst->m_fTime == doctest::Approx(kCase.fTime));
            if (kCase.bCheckPoint)
                CHECK_MESSAGE(Near(pkFirst->m_kPoint, kCase.kPoint), pkFirst->m_kPoint.x, " ",
                              pkFirst->m_kPoint.y);
            for (const CollisionContact& kContact : kLogA.kContacts)
            {
                CHECK(kContact.m_pkRootA == spRootA);
                // Either direction of the floor's normal is accepted.
                const bool bVertical = Near(kContact.m_kNormalA, NiPoint3(0, 0, 1)) ||
                                       Near(kContact.m_kNormalA, NiPoint3(0, 0, -1));
                CHECK(bVertical);
                if (kContact.m_fTime == doctest::Approx(kCase.fTime))
                    CHECK(std::fabs(kContact.m_kPoint.z) < 1e-4f);
            }
            CHECK(kLogB.kContacts[0].m_pkRootA == spRootB);
            // Compared without a tolerance, so the normal has to be handed over unchanged.
            CHECK(kLogB.kContacts[0].m_kNormalB == kLogA.kContacts[0].m_kNormalA);
        }
    }
}

TEST_CASE("box tree: a non-zero callback answer stops the contact query")
{
    const Mesh kFloor = Grid(2, 0, 0, 0);
    const Mesh kPlate = Grid(2, 0, 0, 1);
    NiPointer<NiNode> spRootA = new NiNode;
    NiPointer<NiNode> spRootB = new NiNode;
    ContactLog kLog;
    kLog.iAnswer = 1;
    spRootA->SetCollideCallback(Collect);
    spRootA->SetCollideCallbackData(&kLog);
    TreePair kTrees(kFloor, kPlate);
    kTrees.Move(2.0f, NiPoint3(0, 0, 0), NiPoint3(0, 0, -1));
    CHECK(kTrees.kA.FindCollisions(kTrees.kB, spRootA, spRootB, spRootA, spRootB, -1, -1) == 1);
    // The plate comes down flat on a floor of the same size, so many triangle pairs touch; a
    // single entry shows that the query really stopped. The log is kept for the next run, which
    // brings it to 2.
    CHECK(kLog.kContacts.size() == 1);
    CHECK(TriangleModeContacts(kFloor, NiPoint3(0, 0, 0), kPlate, NiPoint3(0, 0, -1), 2.0f, spRootA,
                               spRootB) == 1);
    CHECK(kLog.kContacts.size() == 2);
}

TEST_CASE("box tree: building keeps every triangle once, single leaves and terminal boxes")
{
    const Mesh kGrid = Grid(4, 0, 0, 0); // 32 triangles
    OBBTree kTree(kGrid.Count(), kGrid.kTriangles.data(), kGrid.VertexCount(), kGrid.kVertices.data(),
                  kGrid.kVertices.data(), 1);
    std::vector<const OBBLeaf*> kLeaves;
    int iTerminal = 0;
    CollectLeaves(kTree.GetRoot(), kLeaves, iTerminal);
    CHECK(iTerminal == 0);
    REQUIRE(kLeaves.size() == 32);
    std::set<const NiPoint3*> kFirstCorners;
    // Triangles share vertices, so one corner does not identify a triangle, but its three corner
    // pointers do. A triangle stored in two leaves would collapse into one entry and leave fewer
    // than 32.
    std::set<std::vector<const NiPoint3*>> kTriangles;
    for (const OBBLeaf* pkLeaf : kLeaves)
        kTriangles.insert({pkLeaf->GetWorldVertex(0), pkLeaf->GetWorldVertex(1), pkLeaf->GetWorldVertex(2)});
    CHECK(kTriangles.size() == 32);

    // The root box holds the whole grid: flat, 2 by 2 about (2, 2, 0).
    const OBBBox& kRoot = kTree.GetRoot()->GetBox();
    CHECK(Near(kRoot.m_kCenter, NiPoint3(2, 2, 0)));
    // Sorted because the order of the fitted box's axes is not part of the check; the smallest
    // extent must be the flat direction.
    float afExtent[3] = {kRoot.m_afExtent[0], kRoot.m_afExtent[1], kRoot.m_afExtent[2]};
    std::sort(afExtent, afExtent + 3);
    CHECK(afExtent[0] == doctest::Approx(0.0f));

    const Mesh kOne = Spike(NiPoint3(0, 0, 0), 1);
    // A count of 1 uses just the first three indices, so a single side of the spike becomes the
    // whole tree.
    OBBTree kSingle(1, kOne.kTriangles.data(), kOne.VertexCount(), kOne.kVertices.data(),
                    kOne.kVertices.data(), 1);
    REQUIRE(kSingle.GetRoot());
    CHECK(kSingle.GetRoot()->IsLeaf());

    Mesh kThree = Grid(2, 0, 0, 0);
    // Nine indices are three triangles, which just fit a bin size of 3, so the root stays
    // undivided.
    kThree.kTriangles.resize(9);
    OBBTree kBinned(kThree.Count(), kThree.kTriangles.data(), kThree.VertexCount(), kThree.kVertices.data(),
                    kThree.kVertices.data(), 3);
    REQUIRE(kBinned.GetRoot());
    CHECK_FALSE(kBinned.GetRoot()->IsLeaf());
    CHECK_FALSE(kBinned.GetRoot()->HasChildren());

    // A terminal box against a moving spike reports one contact at box level.
    const Mesh kSpike = Spike(NiPoint3(0.7f, 0.3f, 1), 1);
    // Four triangles in a bin of 8 also stay in one box, so two root boxes meet. The spike's box
    // starts with its bottom at z = 1 and falls at 1, hence the contact at time 1.
    OBBTree kSpikeTree(kSpike.Count(), kSpike.kTriangles.data(), kSpike.VertexCount(),
                       kSpike.kVertices.data(), kSpike.kVertices.data(), 8);
    kBinned.SetTime(2.0f);
    kSpikeTree.SetTime(2.0f);
    kSpikeTree.SetVelocity(NiPoint3(0, 0, -1));
    NiPointer<NiNode> spRoot = new NiNode;
    ContactLog kLog;
    spRoot->SetCollideCallback(Collect);
    spRoot->SetCollideCallbackData(&kLog);
    CHECK(kBinned.FindCollisions(kSpikeTree, spRoot, nullptr, spRoot, nullptr, -1, -1) == 0);
    REQUIRE(kLog.kContacts.size() == 1);
    CHECK(kLog.kContacts[0].m_fTime == doctest::Approx(1.0f));

    // No triangles or vertices: no tree, and every query answers no.
    OBBTree kEmpty(0, nullptr, 0, nullptr, nullptr, 1);
    CHECK(kEmpty.GetRoot() == nullptr);
    // The empty tree is tried on both sides of the query, as either one may lack a root.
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
    kTrees.Move(1.0f, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0));
    // Flat boxes half a unit apart do not touch without motion.
    CHECK_FALSE(kTrees.kA.TestCollision(kTrees.kB, -1, -1));
    NiTransform kDown;
    kDown.m_Translate = NiPoint3(0, 0, -0.5f);
    kTrees.kB.SetTransform(kDown);
    CHECK(kTrees.kA.TestCollision(kTrees.kB, -1, -1));
    // At depth 0 the contact comes from the two root boxes, which now coincide, so the point is
    // their common centre (1, 1, 0) and the time is exactly 0.
    CHECK(kTrees.kA.FindCollisions(kTrees.kB, spRoot, nullptr, spRoot, nullptr, 0, 0) == 0);
    REQUIRE(kLog.kContacts.size() == 1);
    CHECK(kLog.kContacts[0].m_fTime == 0.0f);
    CHECK(Near(kLog.kContacts[0].m_kPoint, NiPoint3(1, 1, 0)));

    // Moved away again: the inner boxes follow the transform in both queries.
    kTrees.kB.SetTransform(NiTransform());
    CHECK_FALSE(kTrees.kA.TestCollision(kTrees.kB, -1, -1));
    kLog.kContacts.clear();
    CHECK(kTrees.kA.FindCollisions(kTrees.kB, spRoot, nullptr, spRoot, nullptr, -1, -1) == 0);
    CHECK(kLog.kContacts.empty());
}

namespace
{

// The ray-triangle test with back faces allowed, hits recorded in order.
class RecordingRayQuery : public OBBRayQuery
{
public:
    bool IntersectTriangle(const NiPoint3& kOrigin, const NiPoint3& kDir, const NiPoint3& kP,
                           const NiPoint3& kQ, const NiPoint3& kR, NiPoint3& kPoint, float& fT) override
    {
        // Solves origin + t * dir = P + u * e1 + v * e2. For the ray from (1.3, 0.1, 5) straight
        // down and the triangle (1, 0, 0), (2, 0, 0), (2, 1, 0), this gives u = 0.2, v = 0.1 and t
        // = 5.
        const NiPoint3 e1 = kQ - kP, e2 = kR - kP;
        const NiPoint3 h = kDir.Cross(e2);
        const float fDet = e1.Dot(h);
        // A determinant near zero means a ray parallel to the plane or a triangle without area,
        // and must be caught before the divisions. Taking the absolute value is what lets back
        // faces through.
        if (std::fabs(fDet) < 1e-5f)
            return false;
        const NiPoint3 s = kOrigin - kP;
        const float u = s.Dot(h) / fDet;
        const NiPoint3 q = s.Cross(e1);
        const float v = kDir.Dot(q) / fDet;
        fT = e2.Dot(q) / fDet;
        // Edges count as hits, and a negative t lies behind the origin. fT has been written by now
        // even on a miss, while kPoint is set only on a hit.
        if (u < 0 || v < 0 || u + v > 1 || fT < 0)
            return false;
        kPoint = kOrigin + kDir * fT;
        return true;
    }
    bool WantsNormals() const override { return true; }
    void AddHit(NiAVObject*, const NiPoint3& kPoint, float fT, const NiPoint3& kNormal) override
    {
        m_kPoints.push_back(kPoint);
        m_kTimes.push_back(fT);
        m_kNormals.push_back(kNormal);
    }
    std::vector<NiPoint3> m_kPoints;
    std::vector<float> m_kTimes;
    std::vector<NiPoint3> m_kNormals;
};

} // namespace

TEST_CASE("box tree: a ray query lists every hit triangle")
{
    // Two floors on top of each other, as one mesh.
    Mesh kMesh = Grid(2, 0, 0, 0);
    const Mesh kUpper = Grid(2, 0, 0, 1);
    // Taken before the upper vertices are appended: it is 9 here, so upper index 0 becomes 9. Read
    // afterwards, it would be 18 and point past the end.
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
    // The rays that hit pass through the inside of triangles, away from edges, where two
    // neighbours could both report a hit. From z = 5 the floors at 1 and 0 lie at times 4 and 5;
    // from z = 0.5 the upper floor is behind the ray.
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
        CHECK(kTree.FindRayIntersection(kCase.kOrigin, kCase.kDir, kQuery, bHit, nullptr) == 0);
        std::vector<float> kTimes = kQuery.m_kTimes;
        // Hits arrive in the order the tree is walked, not by distance, so they are sorted before
        // being compared.
        std::sort(kTimes.begin(), kTimes.end());
        REQUIRE(kTimes.size() == kCase.kTimes.size());
        for (size_t i = 0; i < kTimes.size(); ++i)
            CHECK(kTimes[i] == doctest::Approx(kCase.kTimes[i]));
        for (const NiPoint3& kNormal : kQuery.m_kNormals)
            CHECK(Near(kNormal, NiPoint3(0, 0, 1)));
    }

    // A ray that starts inside a box hits it.
    const OBBBox& kRoot = kTree.GetRoot()->GetBox();
    CHECK(kRoot.TestRay(NiPoint3(1, 1, 0.5f), NiPoint3(1, 0, 0)));
    // The box reaches from z = 0 to 1, so a level ray at z = 3 never enters it.
    CHECK_FALSE(kRoot.TestRay(NiPoint3(1, 1, 3), NiPoint3(1, 0, 0)));
}
