// Collision volumes in scene files: a node carrying each volume kind loads, saves and loads
// again equal; bad volume records are refused as damaged records; the volume follows clones
// and shows in the viewer lines.
#include "tests/libs/engine/anim/anim_test_support.h"

#include "libs/engine/anim/collision/BoundingVolumeKinds.h"
#include "libs/engine/core/collision/CollisionTestRecord.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/core/scene/NiNode.h"

#include <doctest/doctest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{

const unsigned int kV = 0x04020200;

// A file of one node whose scene-object part announces a volume, followed by its record.
std::vector<unsigned char> NodeWithVolume(const std::function<void(RecordBytes&)>& fnVolume)
{
    RecordBytes k;
    k.Header(kV, 1).Str("NiNode").AVObject(kV, 0);
    // The last byte written by AVObject is the flag for a volume; setting it to 1 makes the loader
    // expect the record at exactly this place, so fnVolume has to run before anything else is
    // appended.
    k.m_kBytes.back() = 1;
    fnVolume(k);
    // Two empty link lists finish the node, then the file closes with one top-level entry, object
    // 0.
    k.Links({}).Links({}).U32(1).I32(0);
    return k.m_kBytes;
}

RecordBytes& Point(RecordBytes& k, float x, float y, float z)
{
    return k.F32(x).F32(y).F32(z);
}

// Writes the kind, the centre (1, 2, 3) and the radius. The radius is a parameter so that the
// damaged-record case can pass a negative one or NaN through the same layout.
RecordBytes& Sphere(RecordBytes& k, float fRadius = 2.0f)
{
    k.I32(BV_SPHERE);
    return Point(k, 1, 2, 3).F32(fRadius);
}

// Writes the kind, the centre, three axes and three extents. The parameters reach one extent and
// the first axis: fAxisX = 0 turns that axis into a zero vector while the rest of the record stays
// valid.
RecordBytes& Box(RecordBytes& k, float fExtent = 1.0f, float fAxisX = 1.0f)
{
    k.I32(BV_BOX);
    Point(k, 0, 0, 1);
    Point(k, fAxisX, 0, 0);
    Point(k, 0, 1, 0);
    Point(k, 0, 0, 1);
    return k.F32(fExtent).F32(2).F32(3);
}

// One named record writer. iKind is the type expected after loading; the damaged records pass 0
// there, as nothing is loaded to compare it with.
struct VolumeCase
{
    const char* pcName;
    std::function<void(RecordBytes&)> fnRecord;
    int iKind;
};

} // namespace

TEST_CASE("collision volumes: every kind loads and round-trips through a scene file")
{
    StartAnimation();
    const VolumeCase aCases[] = {
        {"sphere", [](RecordBytes& k) { Sphere(k); }, BV_SPHERE},
        {"box", [](RecordBytes& k) { Box(k); }, BV_BOX},
        {"capsule",
         [](RecordBytes& k)
         {
             k.I32(BV_CAPSULE);
             Point(k, 0, 1, 0);
             Point(k, 0, 0, 1).F32(1.5f).F32(0.25f);
         },
         BV_CAPSULE},
        {"lozenge",
         [](RecordBytes& k)
         {
             k.I32(BV_LOZENGE);
             Point(k, 0, 1, 0);
             Point(k, 1, 0, 0);
             Point(k, 0, 1, 0).F32(1).F32(2).F32(0.5f);
         },
         BV_LOZENGE},
        {"union of a sphere and a nested union",
         [](RecordBytes& k)
         {
             // A union is its member count followed by complete member records, each starting with
             // its own kind, so a member can itself be a union.
             k.I32(BV_UNION).U32(2);
             Sphere(k);
             k.I32(BV_UNION).U32(1);
             Box(k);
         },
         BV_UNION},
        {"half-space",
         [](RecordBytes& k)
         {
             k.I32(BV_HALF_SPACE);
             Point(k, 0, 0, 1).F32(-4);
         },
         BV_HALF_SPACE},
    };
    for (const VolumeCase& kCase : aCases)
    {
        INFO(std::string(kCase.pcName));
        std::vector<NiPointer<NiObject>> kObjects;
        REQUIRE(LoadObjects(NodeWithVolume(kCase.fnRecord), kObjects));
        REQUIRE(kObjects.size() == 1);
        NiNode* pkNode = static_cast<NiNode*>(kObjects[0].Get());
        REQUIRE(pkNode->GetModelCollisionVolume());
        CHECK(pkNode->GetModelCollisionVolume()->Type() == kCase.iKind);
        // The world volume is there straight after the load, without any update call, and equals
        // the model volume.
        REQUIRE(pkNode->GetWorldCollisionVolume());
        CHECK_FALSE(pkNode->GetWorldCollisionVolume()->Differs(*pkNode->GetModelCollisionVolume()));

        // Saved and loaded again: equal, volume included.
        std::vector<NiPointer<NiObject>> kAgain;
        REQUIRE(LoadObjects(SaveObjects(kObjects), kAgain));
        REQUIRE(kAgain.size() == 1);
        CHECK(kAgain[0]->EqualTo(pkNode));
        // Comparing the bytes as well catches a difference in the saved file that EqualTo might
        // not look at.
        CHECK(SaveObjects(kAgain) == SaveObjects(kObjects));

        // A node without the volume is not equal; a clone carries its own copy.
        NiPointer<NiNode> spPlain = new NiNode;
        CHECK_FALSE(spPlain->EqualTo(pkNode));
        NiPointer<NiObject> spClone = pkNode->Clone();
        REQUIRE(spClone);
        const BoundingVolume* pkCloned = static_cast<NiNode*>(spClone.Get())->GetModelCollisionVolume();
        REQUIRE(pkCloned);
        // EqualTo below would also pass if both nodes pointed at one volume, so the addresses are
        // compared too.
        CHECK(pkCloned != pkNode->GetModelCollisionVolume());
        CHECK(spClone->EqualTo(pkNode));

        NiTArray<char*> kLines;
        pkNode->DescribeFields(kLines);
        bool bLabel = false;
        // The lines are heap arrays that the caller has to delete, so the loop runs to the end
        // even after the label is found. rfind with position 0 tests whether the line starts with
        // the label.
        for (unsigned int i = 0; i < kLines.GetSize(); ++i)
        {
            bLabel = bLabel || std::string(kLines.GetAt(i)).rfind("m_pkModelABV->Type = ", 0) == 0;
            delete[] kLines.GetAt(i);
        }
        CHECK(bLabel);
    }
}

namespace
{
std::vector<const NiAVObject*> g_kReported;

// Keeps the A-side object of each contact, which tells whether the node or its child was met.
int Report(CollisionContact& kContact)
{
    g_kReported.push_back(kContact.m_pkObjectA);
    return 0;
}

// Root and object are the same node, so the query starts at the top of that node's tree.
CollisionQuerySide Side(NiAVObject* pkObject)
{
    CollisionQuerySide kSide;
    kSide.m_pkRoot = kSide.m_pkObject = pkObject;
    return kSide;
}
} // namespace

TEST_CASE("collision volumes: a loaded volume the registry cannot test acts as none in a query")
{
    // Volumes are read, but no pair test is registered: an object carrying one collides by its
    // bounding sphere and, in box-tree mode, through its children.
    StartAnimation();
    struct ModeCase
    {
        const char* pcName;
        NiAVObject::PropagationMode eMode;
        bool bChildReports; // else the loaded node reports itself
    };
    const ModeCase aCases[] = {
        {"box-tree mode descends into the children", NiAVObject::PROPAGATE_USE_OBBS, true},
        {"no propagation meets by the bounding sphere", NiAVObject::PROPAGATE_NONE, false},
    };
    for (const ModeCase& kCase : aCases)
    {
        INFO(std::string(kCase.pcName));
        std::vector<NiPointer<NiObject>> kObjects;
        // The volume, radius 0.5 at (1, 2, 3), lies about 3.7 from the other node's centre and
        // could not touch its sphere of radius 1. A reported hit therefore shows that the volume
        // was ignored.
        REQUIRE(LoadObjects(NodeWithVolume([](RecordBytes& k) { Sphere(k, 0.5f); }), kObjects));
        REQUIRE(kObjects.size() == 1);
        NiPointer<NiNode> spLoaded = static_cast<NiNode*>(kObjects[0].Get());
        REQUIRE(spLoaded->GetModelCollisionVolume());
        CHECK(spLoaded->GetTestedCollisionVolume() == nullptr);
        spLoaded->SetPropagationMode(kCase.eMode);
        // Set on the loaded node alone, yet in box-tree mode it is also the callback that receives
        // the child's contact.
        spLoaded->SetCollideCallback(Report);
        spLoaded->SetWorldBound(NiBound(NiPoint3(0, 0, 0), 1.0f));
        NiNode* pkChild = new NiNode;
        pkChild->SetPropagationMode(NiAVObject::PROPAGATE_NONE);
        pkChild->SetWorldBound(NiBound(NiPoint3(0.5f, 0, 0), 1.0f));
        // From here the parent keeps the child alive, so the raw pointer stays valid as long as
        // spLoaded does.
        spLoaded->AttachChild(pkChild);
        NiPointer<NiNode> spOther = new NiNode;
        spOther->SetPropagationMode(NiAVObject::PROPAGATE_NONE);
        // The other sphere meets both candidates: 1.8 from the parent and 1.3 from the child, each
        // under the radius sum of 2. Only the propagation mode decides which one is reported.
        spOther->SetWorldBound(NiBound(NiPoint3(1.8f, 0, 0), 1.0f));

        CollisionQuerySide kA = Side(spLoaded), kB = Side(spOther);
        CHECK(spLoaded->TestCollisions(0.1f, kA, kB));
        g_kReported.clear();
        // Built again, so nothing the first query may have left in the sides reaches the second.
        kA = Side(spLoaded);
        kB = Side(spOther);
        CHECK(spLoaded->FindCollisions(0.1f, kA, kB) == 0);
        REQUIRE(g_kReported.size() == 1);
        CHECK(g_kReported[0] == (kCase.bChildReports ? static_cast<NiAVObject*>(pkChild) : spLoaded.Get()));
    }
}

TEST_CASE("collision volumes: the world volume follows the transform")
{
    StartAnimation();
    NiPointer<NiNode> spRoot = new NiNode;
    NiNode* pkChild = new NiNode;
    spRoot->AttachChild(pkChild);
    SphereVolume* pkModel = new SphereVolume;
    pkModel->m_fRadius = 1.0f;
    // The volume is handed over to the node and not deleted here.
    pkChild->SetModelCollisionVolume(pkModel);
    spRoot->SetTranslate(NiPoint3(0, 5, 0));
    // The order matters: Update carries the root's translate down to the child's world transform,
    // and UpdateCollisionWorldData then places the volume by it. The model centre is the origin,
    // so the world centre is the translate itself.
    spRoot->Update(0.0f);
    spRoot->UpdateCollisionWorldData();
    CHECK(static_cast<const SphereVolume*>(pkChild->GetWorldCollisionVolume())->m_kCenter ==
          NiPoint3(0, 5, 0));

    NiTransform kWorld;
    kWorld.m_Translate = NiPoint3(10, 0, 0);
    kWorld.m_fScale = 2.0f;
    SphereVolume kModel;
    kModel.m_kCenter = NiPoint3(1, 2, 3);
    kModel.m_fRadius = 2.0f;
    SphereVolume kSphere;
    // Scale comes first, then translate: 2 * (1, 2, 3) + (10, 0, 0) = (12, 4, 6). The radius takes
    // only the scale, 2 * 2 = 4.
    kSphere.UpdateWorldData(kModel, kWorld);
    CHECK(kSphere.m_kCenter == NiPoint3(12, 4, 6));
    CHECK(kSphere.m_fRadius == 4.0f);

    HalfSpaceVolume kPlane;
    kPlane.m_kNormal = NiPoint3(1, 0, 0);
    kPlane.m_fConstant = 1.0f; // x = 1
    HalfSpaceVolume kMoved;
    kMoved.UpdateWorldData(kPlane, kWorld);
    // Scaling leaves the normal at unit length; only the constant changes.
    CHECK(kMoved.m_kNormal == NiPoint3(1, 0, 0));
    CHECK(kMoved.m_fConstant == 12.0f); // x = 2 * 1 + 10
}

TEST_CASE("collision volumes: bad volume records are refused as damaged records")
{
    StartAnimation();
    // Ordered comparisons with NaN are false, so a check for a radius below zero would let it
    // through; infinity likewise passes a sign check. Both need a test of their own in the loader.
    const float fNaN = std::nanf("");
    const float fInf = INFINITY;
    const VolumeCase aCases[] = {
        {"sphere with a negative radius", [](RecordBytes& k) { Sphere(k, -1.0f); }, 0},
        {"sphere with a radius not a number", [fNaN](RecordBytes& k) { Sphere(k, fNaN); }, 0},
        {"box with an infinite extent", [fInf](RecordBytes& k) { Box(k, fInf); }, 0},
        {"box with a zero axis", [](RecordBytes& k) { Box(k, 1.0f, 0.0f); }, 0},
        {"capsule cut short",
         [](RecordBytes& k)
         {
             // A full capsule, as in the round-trip case, has eight floats; this one stops after
             // three.
             k.I32(BV_CAPSULE);
             Point(k, 0, 1, 0);
         },
         0},
        {"half-space without a normal",
         [](RecordBytes& k)
         {
             k.I32(BV_HALF_SPACE);
             Point(k, 0, 0, 0).F32(1);
         },
         0},
        {"empty union", [](RecordBytes& k) { k.I32(BV_UNION).U32(0); }, 0},
        {"union counting more members than bytes", [](RecordBytes& k) { k.I32(BV_UNION).U32(0x40000000); },
         0},
        {"union with a member of no kind",
         [](RecordBytes& k)
         {
             // The first member is valid, so the load fails only at the second. Inside a union an
             // unknown kind is refused, whereas directly on a node it is accepted, as the end of
             // this case shows.
             k.I32(BV_UNION).U32(2);
             Sphere(k);
             k.I32(7).I32(0);
         },
         0},
        {"unions nested too deep",
         [](RecordBytes& k)
         {
             // One union more than the limit, each holding a single member, around a valid sphere,
             // so that depth alone is the reason for refusal.
             for (int i = 0; i < kMaxVolumeNesting + 1; ++i)
                 k.I32(BV_UNION).U32(1);
             Sphere(k);
         },
         0},
    };
    // Counted after start-up, so objects made there do not upset the comparison.
    const int iLiveBefore = NiRefObject::GetTotalObjectCount();
    for (const VolumeCase& kCase : aCases)
    {
        INFO(std::string(kCase.pcName));
        NiStream kStream;
        MemoryBinaryStream kIn(NodeWithVolume(kCase.fnRecord));
        CHECK_FALSE(kStream.Load(&kIn));
        CHECK(kStream.GetObjectCount() == 0);
        CHECK(NiStream::GetErrorCode() == 5);
        CHECK(std::string(NiStream::GetErrorText()) == "damaged NIF record NiNode");
        // kStream is still alive here, so the failed load itself must have let go of the half-read
        // node.
        CHECK(NiRefObject::GetTotalObjectCount() == iLiveBefore);
    }

    // A kind outside the six carries nothing and gives no volume; the file reads on.
    std::vector<NiPointer<NiObject>> kObjects;
    // Only the kind is written, so the link lists follow at once; a loader that read any volume
    // data here would lose its place in the file.
    REQUIRE(LoadObjects(NodeWithVolume([](RecordBytes& k) { k.I32(6); }), kObjects));
    REQUIRE(kObjects.size() == 1);
    CHECK(static_cast<NiNode*>(kObjects[0].Get())->GetModelCollisionVolume() == nullptr);
}
