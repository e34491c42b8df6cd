// The special nodes in scene files: our writer's round trip in memory and through a clone, the
// billboard flags of older files, and bad records that must fail to load.
#include "tests/libs/engine/core/scene_test_support.h"
#include "tests/libs/engine/core/test_objects.h"

#include "libs/engine/core/camera/NiAlphaAccumulator.h"
#include "libs/engine/core/scene/nodes/NiBSPNode.h"
#include "libs/engine/core/scene/nodes/NiBillboardNode.h"
#include "libs/engine/core/scene/nodes/NiCollisionSwitch.h"
#include "libs/engine/core/scene/nodes/NiFltAnimationNode.h"
#include "libs/engine/core/scene/nodes/NiLODNode.h"
#include "libs/engine/core/scene/nodes/NiSortAdjustNode.h"
#include "libs/engine/core/scene/nodes/NiSwitchNode.h"
#include "libs/engine/core/stream/NiStream.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

constexpr unsigned int kV = 0x04020200;

NiNode* Leaf(const char* pcName)
{
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    return pkNode;
}

// One node of each special kind under a root, each with something of its own set.
NiNode* BuildSpecialScene()
{
    NiNode* pkRoot = new NiNode;

    // The order of attachment is a contract with the round-trip test, which fetches the nodes by
    // position: the switch at 0 through to the sort-adjust node at 6. A new kind belongs at the
    // end.
    NiSwitchNode* pkSwitch = new NiSwitchNode;
    pkSwitch->AttachChild(Leaf("s0"));
    pkSwitch->AttachChild(Leaf("s1"));
    pkSwitch->SetIndex(1);
    pkSwitch->SetUpdateOnlyActive(false);
    pkRoot->AttachChild(pkSwitch);

    NiFltAnimationNode* pkFrames = new NiFltAnimationNode;
    pkFrames->AttachChild(Leaf("f0"));
    pkFrames->AttachChild(Leaf("f1"));
    pkFrames->SetPeriod(0.5f);
    pkFrames->SetBounce(true);
    pkRoot->AttachChild(pkFrames);

    NiLODNode* pkLOD = new NiLODNode;
    pkLOD->AttachChild(Leaf("l0"));
    pkLOD->AttachChild(Leaf("l1"));
    pkLOD->SetIndex(0);
    pkLOD->SetCenter(NiPoint3(1, 2, 3));
    pkLOD->SetRange(0, 0.0f, 10.0f);
    // A new LOD node has a single range; setting range 1 grows the table to two, the count
    // expected after loading.
    pkLOD->SetRange(1, 10.0f, 100.0f);
    pkRoot->AttachChild(pkLOD);

    NiBillboardNode* pkBillboard = new NiBillboardNode;
    pkBillboard->SetMode(NiBillboardNode::ALWAYS_FACE_CENTER);
    pkBillboard->AttachChild(Leaf("b0"));
    pkRoot->AttachChild(pkBillboard);

    NiBSPNode* pkBSP = new NiBSPNode;
    pkBSP->SetModelPlane(NiPlane(NiPoint3(1, 0, 0), 5.0f));
    pkBSP->AttachChild(Leaf("plus"));
    pkBSP->AttachChild(Leaf("minus"));
    pkRoot->AttachChild(pkBSP);

    NiCollisionSwitch* pkCollision = new NiCollisionSwitch;
    pkCollision->SetPropagate(false);
    pkCollision->AttachChild(Leaf("c0"));
    pkRoot->AttachChild(pkCollision);

    NiSortAdjustNode* pkSort = new NiSortAdjustNode;
    pkSort->SetSortingMode(NiSortAdjustNode::SORTING_SUBSORT);
    // The accumulator is an object of its own in the file, reached through a link from the
    // sort-adjust node, so this also covers links that are not children.
    NiAlphaAccumulator* pkAccumulator = new NiAlphaAccumulator;
    pkSort->SetAccumulator(pkAccumulator);
    pkSort->AttachChild(Leaf("a0"));
    pkRoot->AttachChild(pkSort);
    return pkRoot;
}

bool LoadBytes(const std::vector<unsigned char>& kBytes, NiStream& kStream)
{
    // The input lives only for this call. The loaded objects stay with kStream, which the caller
    // must keep while it uses them.
    MemoryBinaryStream kIn(kBytes);
    return kStream.Load(&kIn);
}

bool HasLine(const NiObject& kObject, const std::string& kLine)
{
    // The whole line must match, so "m_iIndex = 1" is not satisfied by "m_iIndex = 10".
    const std::vector<std::string> kLines = DescribeToStrings(kObject);
    return std::find(kLines.begin(), kLines.end(), kLine) != kLines.end();
}

// A node record of the current version with the given class, flags and child links.
RecordBytes& NodeRecord(RecordBytes& k, const char* pcClass, const std::vector<int>& kChildren = {},
                        unsigned int uiFlags = 0x0100)
{
    // Writes the part common to node records, in file order: class name, object fields, child
    // links and a second, empty link list. The caller appends the fields of the special class to
    // the returned builder.
    return k.Str(pcClass).AVObject(kV, uiFlags).Links(kChildren).Links({});
}

} // namespace

TEST_SUITE("special nodes")
{
    TEST_CASE("special node records survive a scene file in memory and a clone")
    {
        StartEngine();
        NiPointer<NiNode> spRoot = BuildSpecialScene();
        NiStream kStream;
        REQUIRE(LoadBytes(SaveToBytes(spRoot), kStream));
        NiNode* pkLoaded = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        REQUIRE(pkLoaded);
        CHECK(pkLoaded->EqualTo(spRoot));

        NiSwitchNode* pkSwitch = NiDynamicCast<NiSwitchNode>(pkLoaded->GetAt(0));
        NiFltAnimationNode* pkFrames = NiDynamicCast<NiFltAnimationNode>(pkLoaded->GetAt(1));
        NiLODNode* pkLOD = NiDynamicCast<NiLODNode>(pkLoaded->GetAt(2));
        NiBillboardNode* pkBillboard = NiDynamicCast<NiBillboardNode>(pkLoaded->GetAt(3));
        NiBSPNode* pkBSP = NiDynamicCast<NiBSPNode>(pkLoaded->GetAt(4));
        NiCollisionSwitch* pkCollision = NiDynamicCast<NiCollisionSwitch>(pkLoaded->GetAt(5));
        NiSortAdjustNode* pkSort = NiDynamicCast<NiSortAdjustNode>(pkLoaded->GetAt(6));
        // The inner parentheses are needed: doctest takes the checked expression apart and does
        // not accept a bare && in it.
        REQUIRE((pkSwitch && pkFrames && pkLOD && pkBillboard && pkBSP && pkCollision && pkSort));
        CHECK(pkSwitch->GetIndex() == 1);
        CHECK_FALSE(pkSwitch->GetUpdateOnlyActive());
        CHECK(pkFrames->GetPeriod() == 0.5f);
        CHECK(pkFrames->GetBounce());
        CHECK(pkLOD->GetRangeCount() == 2);
        CHECK(pkLOD->GetRange(1).m_fFar == 100.0f);
        CHECK(pkBillboard->GetMode() == NiBillboardNode::ALWAYS_FACE_CENTER);
        CHECK(pkBSP->GetModelPlane() == NiPlane(NiPoint3(1, 0, 0), 5.0f));
        CHECK_FALSE(pkCollision->GetPropagate());
        CHECK(pkSort->GetSortingMode() == NiSortAdjustNode::SORTING_SUBSORT);
        CHECK(NiIsKindOf<NiAlphaAccumulator>(pkSort->GetAccumulator()));

        // Each kind's own field takes part in the comparison.
        pkLOD->SetRange(1, 10.0f, 99.0f);
        CHECK_FALSE(pkLoaded->EqualTo(spRoot));
        // Puts the value back and proves equality again, so the next mismatch can come from the
        // accumulator alone.
        pkLOD->SetRange(1, 10.0f, 100.0f);
        CHECK(pkLoaded->EqualTo(spRoot));
        // Holds a reference while the node lets go of the accumulator, so the same object can be
        // put back afterwards.
        NiPointer<NiAccumulator> spAccumulator = pkSort->GetAccumulator();
        pkSort->SetAccumulator(nullptr);
        CHECK_FALSE(pkLoaded->EqualTo(spRoot));
        pkSort->SetAccumulator(spAccumulator);

        // Viewer lines, with the world values after an update.
        pkLoaded->SetScale(2.0f);
        // Scale 2 separates world values from model values. The range 10 to 100 becomes 20 to 200,
        // listed squared as 400 and 40000, and the plane constant 5 becomes 10 while its model
        // line still shows 5.
        pkLoaded->Update(0.0f);
        CHECK(HasLine(*pkSwitch, "m_iIndex = 1"));
        CHECK(HasLine(*pkSwitch, "m_bUpdateOnlyActive = false"));
        CHECK(HasLine(*pkFrames, "m_fPeriod = 0.5"));
        CHECK(HasLine(*pkFrames, "m_bBounce = true"));
        CHECK(HasLine(*pkLOD, "m_kCenter = (1.000,2.000,3.000)"));
        CHECK(HasLine(*pkLOD, "N=10,WN^2=400,F=100,WF^2=40000"));
        CHECK(HasLine(*pkBillboard, "m_eMode = ALWAYS_FACE_CENTER"));
        CHECK(HasLine(*pkBSP, "(1,0,0), 5"));
        CHECK(HasLine(*pkBSP, "(1,0,0), 10"));
        CHECK(HasLine(*pkCollision, "m_bPropagate = false"));

        // A clone copies every kind's fields and makes its own accumulator.
        const int iNameMode = NiObjectNET::GetCloneNameMode();
        // The name mode is a static setting shared by the whole test process, so the old value is
        // put back right after the clone is made.
        NiObjectNET::SetCloneNameMode(1);
        NiPointer<NiObject> spClone = spRoot->Clone();
        NiObjectNET::SetCloneNameMode(iNameMode);
        // The comparison is with the source scene, not the loaded one, whose scale was changed
        // above.
        CHECK(spClone->EqualTo(spRoot));

        NiSortAdjustNode* pkSortClone =
            NiDynamicCast<NiSortAdjustNode>(static_cast<NiNode*>(spClone.Get())->GetAt(6));
        REQUIRE(pkSortClone);
        NiSortAdjustNode* pkSortSource = static_cast<NiSortAdjustNode*>(spRoot->GetAt(6));
        // Equality alone would also hold if both nodes pointed to one accumulator, so the pointers
        // are compared as well.
        CHECK(pkSortClone->GetAccumulator() != pkSortSource->GetAccumulator());
        CHECK(NiIsKindOf<NiAlphaAccumulator>(pkSortClone->GetAccumulator()));
    }

    TEST_CASE("billboard flags of files before 4.2.0.3 move bit 12 up")
    {
        StartEngine();
        struct Case
        {
            unsigned int uiVersion;
            unsigned short usFlags;
            const char* pcModeLine;
        };
        const Case kCases[] = {{0x04020002, 0x2400, "m_eMode = ROTATE_ABOUT_UP"},
                               {0x04020003, 0x1400, "m_eMode = 5"}};
        for (const Case& kCase : kCases)
        {
            CAPTURE(kCase.uiVersion);
            RecordBytes k;
            k.Header(kCase.uiVersion, 1).Str("NiBillboardNode").AVObject(kCase.uiVersion, 0x1400);
            // After the two empty link lists comes the end of the file: one root, object 0.
            k.Links({}).Links({}).U32(1).I32(0);
            NiStream kStream;
            REQUIRE(LoadBytes(k.m_kBytes, kStream));
            NiBillboardNode* pkBillboard = NiDynamicCast<NiBillboardNode>(kStream.GetObjectAt(0));
            REQUIRE(pkBillboard);
            CHECK(pkBillboard->GetFlags() == kCase.usFlags);
            CHECK(HasLine(*pkBillboard, kCase.pcModeLine));
        }
    }

    TEST_CASE("bad special node records fail to load")
    {
        StartEngine();
        struct Case
        {
            const char* pcName;
            RecordBytes kBytes;
            bool bGood;
        };
        std::vector<Case> kCases;
        auto Add = [&kCases](const char* pcName, bool bGood) -> RecordBytes&
        {
            // The returned reference is good only until the next Add, since push_back may move the
            // elements. Each use below therefore finishes its record in the same statement.
            kCases.push_back({pcName, RecordBytes(), bGood});
            return kCases.back().kBytes;
        };
        // uiCount is the number the record claims and uiGiven the number of pairs really written,
        // so the two can disagree.
        auto LOD = [](RecordBytes& k, unsigned int uiCount, unsigned int uiGiven)
        {
            NodeRecord(k.Header(kV, 1), "NiLODNode").I32(-1).F32(0).F32(0).F32(0).U32(uiCount);
            for (unsigned int i = 0; i < uiGiven; ++i)
                k.F32(0).F32(10);
            k.U32(1).I32(0);
        };
        LOD(Add("LOD ranges as given", true), 2, 2);
        LOD(Add("LOD range count past the file", false), 1000, 2);
        // At 8 bytes a pair this count overflows a 32-bit size, so a check on the product alone
        // could be fooled.
        LOD(Add("LOD range count near 2^32", false), 0xFFFFFFFF, 2);
        // The subtle case: the 8 bytes of the root list are just enough to pass for the third
        // pair. The count fits the bytes left, and the load has to fail afterwards because no root
        // list remains.
        LOD(Add("LOD range count cut short", false), 3, 2);

        auto Switch = [](RecordBytes& k, const char* pcClass, int iIndex)
        {
            // Three objects: the switch is object 0 and its child links name objects 1 and 2,
            // whose records follow. The header is written first because it is the argument of
            // NodeRecord.
            NodeRecord(k.Header(kV, 3), pcClass, {1, 2}).I32(iIndex);
            // The animation node's record has its period after the index; without it the following
            // records would be read out of step.
            if (std::string(pcClass) == "NiFltAnimationNode")
                k.F32(1.0f);
            NodeRecord(k, "NiNode");
            NodeRecord(k, "NiNode").U32(1).I32(0);
        };
        Switch(Add("switch index on the last child", true), "NiSwitchNode", 1);
        Switch(Add("switch index none", true), "NiSwitchNode", -1);
        // Two children allow -1, 0 and 1. The cases take both ends of that span and the first
        // value beyond each.
        Switch(Add("switch index past the children", false), "NiSwitchNode", 2);
        Switch(Add("switch index below -1", false), "NiSwitchNode", -2);
        Switch(Add("frame index past the children", false), "NiFltAnimationNode", 7);

        auto SortAdjust = [](RecordBytes& k, const char* pcLinked)
        {
            NodeRecord(k.Header(kV, 2), "NiSortAdjustNode").U32(2).I32(1);
            // The accumulator's record is its class name with no fields. The node variant is well
            // formed too, so the load can fail only because the link leads to the wrong kind of
            // object.
            if (std::string(pcLinked) == "NiNode")
                NodeRecord(k, "NiNode");
            else
                k.Str(pcLinked);
            k.U32(1).I32(0);
        };
        SortAdjust(Add("sort-adjust with an accumulator", true), "NiAlphaAccumulator");
        SortAdjust(Add("sort-adjust accumulator link to a node", false), "NiNode");

        // A plane needs four floats, three for the normal and one for the constant. Two are given
        // and the file ends there.
        NodeRecord(Add("BSP plane cut short", false).Header(kV, 1), "NiBSPNode").F32(1).F32(0);

        for (Case& kCase : kCases)
        {
            CAPTURE(kCase.pcName);
            NiStream kStream;
            CHECK(LoadBytes(kCase.kBytes.m_kBytes, kStream) == kCase.bGood);
            // A failed load must also leave the stream empty, so that a caller cannot pick up
            // half-read objects.
            if (!kCase.bGood)
                CHECK(kStream.GetObjectCount() == 0);
        }
    }
}
