// The collision pair walk over two subtrees: reports through both roots' callbacks, stopping on
// a callback's answer, the cached bounding answer used once, skipped children, and the boolean
// query's narrower descent into B's children.
#include "libs/engine/core/collision/CollisionTestRecord.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/scene/NiNode.h"

#include <doctest/doctest.h>

#include <vector>

namespace
{

struct Call
{
    NiAVObject* pkRootA;
    NiAVObject* pkObjectA;
    NiAVObject* pkObjectB;
};

std::vector<Call> g_kCalls;
int g_iAnswer = 0;

int Record(CollisionContact& kContact)
{
    g_kCalls.push_back({kContact.m_pkRootA, kContact.m_pkObjectA, kContact.m_pkObjectB});
    return g_iAnswer;
}

NiNode* MakeNode(unsigned int uiMode, const NiPoint3& kCenter)
{
    NiNode* pkNode = new NiNode;
    pkNode->SetPropagationMode(static_cast<NiAVObject::PropagationMode>(uiMode));
    pkNode->SetWorldBound(NiBound(kCenter, 1.0f));
    pkNode->SetCollideCallback(Record);
    return pkNode;
}

// A leaf that counts the queries that reach it.
class CountingLeaf : public NiTriShape
{
public:
    bool TestCollisions(float, CollisionQuerySide&, CollisionQuerySide&) override
    {
        ++m_iTests;
        return false;
    }
    int FindCollisions(float, CollisionQuerySide&, CollisionQuerySide&) override
    {
        ++m_iFinds;
        return 0;
    }
    int m_iTests = 0;
    int m_iFinds = 0;
};

CollisionQuerySide Side(NiAVObject* pkObject)
{
    CollisionQuerySide kSide;
    kSide.m_pkRoot = kSide.m_pkObject = pkObject;
    return kSide;
}

} // namespace

TEST_CASE("collision walk: two meeting nodes without propagation are reported once to both roots")
{
    g_kCalls.clear();
    g_iAnswer = 0;
    NiPointer<NiNode> spA = MakeNode(0, NiPoint3(0, 0, 0));
    NiPointer<NiNode> spB = MakeNode(0, NiPoint3(1.5f, 0, 0));
    CollisionQuerySide kA = Side(spA), kB = Side(spB);
    CHECK(spA->FindCollisions(0.1f, kA, kB) == 0);
    REQUIRE(g_kCalls.size() == 2);
    CHECK(g_kCalls[0].pkRootA == spA);
    CHECK(g_kCalls[1].pkRootA == spB);
    CHECK(g_kCalls[0].pkObjectA == spA);

    kA = Side(spA);
    kB = Side(spB);
    CHECK(spA->TestCollisions(0.1f, kA, kB));

    // Apart and not moving: nothing.
    g_kCalls.clear();
    spB->SetWorldBound(NiBound(NiPoint3(5, 0, 0), 1.0f));
    kA = Side(spA);
    kB = Side(spB);
    CHECK(spA->FindCollisions(0.1f, kA, kB) == 0);
    CHECK_FALSE(spA->TestCollisions(0.1f, kA, kB));
    CHECK(g_kCalls.empty());
}

TEST_CASE("collision walk: children are visited, mode 4 skipped, and a callback answer stops the query")
{
    NiPointer<NiNode> spA = MakeNode(NiAVObject::PROPAGATE_CONTINUE, NiPoint3(0, 0, 0));
    NiNode* pkChild1 = MakeNode(0, NiPoint3(0.5f, 0, 0));
    NiNode* pkChild2 = MakeNode(0, NiPoint3(0.5f, 0.5f, 0));
    NiNode* pkSkipped = MakeNode(4, NiPoint3(0.5f, 0, 0));
    spA->AttachChild(pkChild1);
    spA->AttachChild(pkSkipped);
    spA->AttachChild(pkChild2);
    NiPointer<NiNode> spB = MakeNode(0, NiPoint3(1.5f, 0, 0));
    spB->SetCollideCallback(nullptr);

    g_kCalls.clear();
    g_iAnswer = 0;
    CollisionQuerySide kA = Side(spA), kB = Side(spB);
    CHECK(spA->FindCollisions(0.1f, kA, kB) == 0);
    // A itself (its own test), then each child in order; the skipped child never.
    REQUIRE(g_kCalls.size() == 3);
    CHECK(g_kCalls[0].pkObjectA == spA);
    CHECK(g_kCalls[1].pkObjectA == pkChild1);
    CHECK(g_kCalls[2].pkObjectA == pkChild2);
    CHECK(kA.m_ucInside == 0);

    g_kCalls.clear();
    g_iAnswer = 1;
    kA = Side(spA);
    kB = Side(spB);
    CHECK(spA->FindCollisions(0.1f, kA, kB) == 1);
    CHECK(g_kCalls.size() == 1);
    g_iAnswer = 0;
}

TEST_CASE("collision walk: a cached bounding answer is used once")
{
    g_kCalls.clear();
    g_iAnswer = 0;
    NiPointer<NiNode> spA = MakeNode(0, NiPoint3(0, 0, 0));
    NiPointer<NiNode> spB = MakeNode(0, NiPoint3(1.5f, 0, 0));
    CollisionQuerySide kA = Side(spA), kB = Side(spB);
    kA.m_iCachedResult = CollisionQuerySide::RESULT_NO; // though the spheres meet
    CHECK(spA->FindCollisions(0.1f, kA, kB) == 0);
    CHECK(g_kCalls.empty());
    CHECK(kA.m_iCachedResult == CollisionQuerySide::RESULT_UNDECIDED);
    CHECK(spA->FindCollisions(0.1f, kA, kB) == 0);
    CHECK(g_kCalls.size() == 2);

    // A cached yes reports without a bounding test.
    g_kCalls.clear();
    spB->SetWorldBound(NiBound(NiPoint3(50, 0, 0), 1.0f));
    kA.m_iCachedResult = CollisionQuerySide::RESULT_YES;
    CHECK(spA->TestCollisions(0.1f, kA, kB));
    CHECK_FALSE(spA->TestCollisions(0.1f, kA, kB));
}

TEST_CASE("collision walk: the boolean query skips B's leaf children, the contact query visits them")
{
    g_kCalls.clear();
    g_iAnswer = 0;
    NiPointer<NiNode> spA = MakeNode(0, NiPoint3(0, 0, 0));
    spA->SetCollideCallback(nullptr);
    // B continues into its children; the leaf child meets A, B's own sphere does too.
    NiPointer<NiNode> spB = MakeNode(NiAVObject::PROPAGATE_CONTINUE, NiPoint3(1.5f, 0, 0));
    spB->SetCollideCallback(nullptr);
    CountingLeaf* pkLeaf = new CountingLeaf;
    pkLeaf->SetPropagationMode(NiAVObject::PROPAGATE_NONE);
    pkLeaf->SetWorldBound(NiBound(NiPoint3(1, 0, 0), 1.0f));
    spB->AttachChild(pkLeaf);

    CollisionQuerySide kA = Side(spA), kB = Side(spB);
    spA->TestCollisions(0.1f, kA, kB);
    CHECK(pkLeaf->m_iTests == 0);
    kA = Side(spA);
    kB = Side(spB);
    spA->FindCollisions(0.1f, kA, kB);
    CHECK(pkLeaf->m_iFinds > 0);
}

TEST_CASE("collision walk: box-tree mode without a model volume descends as if continuing")
{
    g_kCalls.clear();
    g_iAnswer = 0;
    // A's own sphere misses B, its child meets B: only a descent regardless of A's bound finds it.
    NiPointer<NiNode> spA = MakeNode(NiAVObject::PROPAGATE_USE_OBBS, NiPoint3(-10, 0, 0));
    NiNode* pkChild = MakeNode(0, NiPoint3(0.5f, 0, 0));
    spA->AttachChild(pkChild);
    NiPointer<NiNode> spB = MakeNode(0, NiPoint3(1.5f, 0, 0));
    spB->SetCollideCallback(nullptr);
    CollisionQuerySide kA = Side(spA), kB = Side(spB);
    CHECK(spA->FindCollisions(0.1f, kA, kB) == 0);
    REQUIRE(g_kCalls.size() == 1);
    CHECK(g_kCalls[0].pkObjectA == pkChild);
    kA = Side(spA);
    kB = Side(spB);
    CHECK(spA->TestCollisions(0.1f, kA, kB));

    // In triangle mode the node descends only when its own bound meets B.
    g_kCalls.clear();
    spA->SetPropagationMode(NiAVObject::PROPAGATE_USE_TRIANGLES);
    kA = Side(spA);
    kB = Side(spB);
    CHECK(spA->FindCollisions(0.1f, kA, kB) == 0);
    CHECK(g_kCalls.empty());
}
