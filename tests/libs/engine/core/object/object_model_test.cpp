/*
 * Exercises the object base classes through small test classes: reference counts and smart
 * pointers, type records, comparison, controller and extra-data chains, cloning, text description
 * and stream records. Several tests compare the global live total with a value taken at their
 * start, so a leaked object shows up as a changed number. The stream tests keep a fixed order:
 * register an object before writing it, and read the records before resolving the links between
 * them.
 */
#include <doctest/doctest.h>

#include "libs/engine/core/stream/NiStream.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "tests/libs/engine/core/test_objects.h"

#include <cstring>
#include <string>

namespace
{
// Walks the live list and compares addresses without dereferencing pkObject, so it can be asked
// about an object that has already been deleted.
bool IsLive(const NiObject* pkObject)
{
    for (NiIntrusiveNode* pkNode = LiveObjectList.GetHead(); pkNode; pkNode = pkNode->m_pkNext)
        if (NiObject::FromLiveLink(pkNode) == pkObject)
            return true;
    return false;
}

// Builds a one-byte block whose tag tells it apart from others. No reference is held on return, so
// the caller has to hand it to a chain or a smart pointer, or it leaks.
NiExtraData* MakeExtra(unsigned char ucTag)
{
    NiExtraData* pkExtra = new NiExtraData;
    pkExtra->SetData(1, &ucTag);
    return pkExtra;
}

// Restores the clone name mode when a test ends.
struct CloneNameModeGuard
{
    // Read when the guard is constructed, so the guard must be declared before the first
    // SetCloneNameMode call of a test.
    int m_iSaved = NiObjectNET::GetCloneNameMode();
    ~CloneNameModeGuard() { NiObjectNET::SetCloneNameMode(m_iSaved); }
};
} // namespace

TEST_SUITE("engine core")
{
    TEST_CASE("object: reference count, live total and live list")
    {
        // Other objects may already be alive, so the checks work with differences from this start
        // value, not with absolute totals.
        int iStart = NiRefObject::GetTotalObjectCount();
        TestLeaf* pkLeaf = new TestLeaf;
        // A new object starts at 0, not 1: the first smart pointer brings the first reference, and
        // the release that returns to 0 deletes the object.
        CHECK(pkLeaf->GetRefCount() == 0);
        CHECK(NiRefObject::GetTotalObjectCount() == iStart + 1);
        CHECK(NiObject::FromLiveLink(LiveObjectList.GetHead()) == pkLeaf); // newest first
        {
            NiPointer<TestLeaf> sp = pkLeaf;
            CHECK(pkLeaf->GetRefCount() == 1);
        }
        CHECK(NiRefObject::GetTotalObjectCount() == iStart);
        // pkLeaf dangles by now; just its address is used.
        CHECK_FALSE(IsLive(pkLeaf));
    }

    TEST_CASE("smart pointer: copies, reassignment and release order")
    {
        int iStart = NiRefObject::GetTotalObjectCount();
        NiPointer<NiObject> spA = new TestLeaf;
        // A raw pointer adds no reference, so the counts below come from the smart pointers alone.
        NiObject* pkA = spA;
        {
            NiPointer<NiObject> spCopy(spA);
            CHECK(pkA->GetRefCount() == 2);
            // If the assignment released before it acquired without regard to identity, an object
            // held once could be deleted while being assigned to itself.
            spCopy = pkA; // the same object: no count changes
            CHECK(pkA->GetRefCount() == 2);
            spCopy = spA;
            CHECK(pkA->GetRefCount() == 2);
        }
        CHECK(pkA->GetRefCount() == 1);
        spA = new TestLeaf; // the old object goes
        CHECK(NiRefObject::GetTotalObjectCount() == iStart + 1);
        spA = nullptr;
        CHECK(NiRefObject::GetTotalObjectCount() == iStart);

        // A pointer to a parent reassigned to the parent's only child: the child must survive
        // the parent's deletion.
        TestNode* pkParent = new TestNode;
        TestLeaf* pkChild = new TestLeaf;
        pkParent->AddChild(pkChild);
        NiPointer<NiObject> spWalk = pkParent;
        // Before this line spWalk holds the parent and the parent holds the child, one reference
        // each. The child's reference has to be taken first (count 2); then the parent goes and
        // drops its own (count 1). In the opposite order the child would be deleted with the
        // parent and spWalk would dangle.
        spWalk = pkParent->GetChild(0);
        CHECK(spWalk == pkChild);
        CHECK(pkChild->GetRefCount() == 1);
        CHECK(NiRefObject::GetTotalObjectCount() == iStart + 1);
        spWalk = nullptr;
        CHECK(NiRefObject::GetTotalObjectCount() == iStart);
    }

    TEST_CASE("type records: kind-of along the base chain")
    {
        NiPointer<TestNode> spNode = new TestNode;
        NiPointer<TestLeaf> spLeaf = new TestLeaf;
        NiObject* pkNode = spNode;
        NiObject* pkLeaf = spLeaf;

        CHECK(std::string(pkNode->GetClassName()) == "TestNode");
        CHECK(NiIsKindOf<TestNode>(pkNode));
        CHECK(NiIsKindOf<NiObjectNET>(pkNode));
        CHECK(NiIsKindOf<NiObject>(pkNode));
        CHECK_FALSE(NiIsKindOf<TestLeaf>(pkNode));
        // TestLeaf derives from NiObject without NiObjectNET in between, which makes it the
        // negative case for the casts and the record checks below.
        CHECK_FALSE(NiIsKindOf<NiObjectNET>(pkLeaf));
        CHECK(NiIsExactKindOf<TestNode>(pkNode));
        // The exact check compares the object's own class and does not climb to its bases, unlike
        // the kind-of check above.
        CHECK_FALSE(NiIsExactKindOf<NiObjectNET>(pkNode));
        CHECK(NiDynamicCast<NiObjectNET>(pkNode) == spNode.Get());
        CHECK(NiDynamicCast<NiObjectNET>(pkLeaf) == nullptr);
        // The cast gives the null a type to test with; a null object is of no kind, not even the
        // root's.
        CHECK_FALSE(NiIsKindOf<NiObject>(static_cast<NiObject*>(nullptr)));
        // The logging helper's form takes the record itself.
        CHECK(xni_is_kind_of(pkNode, &NiObjectNET::ms_kTypeRecord));
        CHECK(xni_is_kind_of(pkNode, &NiObject::ms_kTypeRecord));
        CHECK_FALSE(xni_is_kind_of(pkLeaf, &NiObjectNET::ms_kTypeRecord));
        CHECK_FALSE(xni_is_kind_of(pkNode, &TestLeaf::ms_kTypeRecord));
        CHECK_FALSE(xni_is_kind_of(nullptr, &NiObject::ms_kTypeRecord));
        CHECK_FALSE(xni_is_kind_of(pkNode, nullptr));
        // Every chain ends at the root record, which has no base.
        CHECK(NiObject::ms_kTypeRecord.GetBase() == nullptr);
        CHECK(NiObjectNET::ms_kTypeRecord.GetBase() == &NiObject::ms_kTypeRecord);
    }

    TEST_CASE("EqualTo: class, name, extra-data and controller chains")
    {
        NiPointer<TestNode> spA = new TestNode;
        NiPointer<TestNode> spB = new TestNode;
        NiPointer<TestLeaf> spLeaf = new TestLeaf;

        CHECK_FALSE(spA->EqualTo(nullptr));
        // Tried in both directions, because each class brings its own EqualTo and either one could
        // overlook the difference.
        CHECK_FALSE(spA->EqualTo(spLeaf));
        CHECK_FALSE(spLeaf->EqualTo(spA));
        CHECK(spA->EqualTo(spB));

        spA->SetName("ball");
        CHECK_FALSE(spA->EqualTo(spB)); // a name against none
        spB->SetName("Ball");
        CHECK_FALSE(spA->EqualTo(spB)); // compared case-sensitively
        spB->SetName("ball");
        CHECK(spA->EqualTo(spB));

        spA->SetExtraData(MakeExtra(1));
        CHECK_FALSE(spA->EqualTo(spB)); // chains of lengths 1 and 0
        spB->SetExtraData(MakeExtra(1));
        CHECK(spA->EqualTo(spB));
        // Both first blocks hold the byte 1, so a comparison that stopped at the end of the
        // shorter chain would wrongly find the objects equal.
        spB->GetExtraData()->SetNext(MakeExtra(2));
        CHECK_FALSE(spA->EqualTo(spB)); // lengths 1 and 2
        spA->GetExtraData()->SetNext(MakeExtra(3));
        CHECK_FALSE(spA->EqualTo(spB)); // same lengths, different bytes
        // Replaces the block tagged 3, so both chains now read 1, 2.
        spA->GetExtraData()->SetNext(MakeExtra(2));
        CHECK(spA->EqualTo(spB));

        spA->PushController(new TestController(7));
        CHECK_FALSE(spA->EqualTo(spB));
        spB->PushController(new TestController(8));
        CHECK_FALSE(spA->EqualTo(spB));
        // The controller tagged 8 has to leave first. Pushing adds at the front, so otherwise spB
        // would end up with the chain 7, 8 against spA's single 7.
        spB->RemoveController(spB->GetFirstController());
        spB->PushController(new TestController(7));
        CHECK(spA->EqualTo(spB));
    }

    TEST_CASE("controllers: push, remove and removal of a stranger")
    {
        int iStart = NiRefObject::GetTotalObjectCount();
        {
            NiPointer<TestNode> spNode = new TestNode;
            TestController* pkC1 = new TestController(1);
            TestController* pkC2 = new TestController(2);
            TestController* pkC3 = new TestController(3);
            // No chain owns this one, so a smart pointer keeps it alive until the end of the
            // block.
            NiPointer<TestController> spStranger = new TestController(9);
            // Pushing null is accepted and leaves the chain empty.
            spNode->PushController(nullptr);
            CHECK(spNode->GetFirstController() == nullptr);
            // Each push goes to the front, so the controllers are pushed in reverse to get the
            // order 1, 2, 3.
            spNode->PushController(pkC3);
            spNode->PushController(pkC2);
            spNode->PushController(pkC1); // chain 1, 2, 3
            CHECK(spNode->GetFirstController() == pkC1);
            CHECK(pkC1->GetNext() == pkC2);

            // Removing a controller that is not in the chain must walk to its end and change no
            // link.
            spNode->RemoveController(spStranger);
            CHECK(spNode->GetFirstController() == pkC1);
            CHECK(pkC1->GetNext() == pkC2);
            CHECK(pkC2->GetNext() == pkC3);

            spNode->RemoveController(pkC2); // the middle one: deleted, neighbours joined
            CHECK(pkC1->GetNext() == pkC3);
            // Four objects remain: the node, controllers 1 and 3, and the stranger. pkC2 dangles
            // from here on.
            CHECK(NiRefObject::GetTotalObjectCount() == iStart + 4);

            // Without this reference the removal would delete pkC1, and its next link could not be
            // examined afterwards.
            NiPointer<TestController> spKeep = pkC1;
            spNode->RemoveController(pkC1); // the first one: its next is cleared
            CHECK(spNode->GetFirstController() == pkC3);
            CHECK(pkC1->GetNext() == nullptr);
            CHECK(pkC1->GetRefCount() == 1);
        }
        CHECK(NiRefObject::GetTotalObjectCount() == iStart);
    }

    TEST_CASE("clone: a named graph in each name mode")
    {
        CloneNameModeGuard kGuard;
        int iStart = NiRefObject::GetTotalObjectCount();
        {
            NiPointer<TestLeaf> spOutside = new TestLeaf;
            NiPointer<TestNode> spRoot = new TestNode;
            spRoot->SetName("root");
            TestNode* pkKid = new TestNode;
            pkKid->SetName("kid");
            TestNode* pkNameless = new TestNode;
            spRoot->AddChild(pkKid);
            spRoot->AddChild(pkNameless);
            spRoot->AddChild(new TestLeaf);
            spRoot->m_pkBuddy = pkKid;    // inside the graph: points at the copy afterwards
            pkKid->m_pkBuddy = spOutside; // outside: keeps pointing at the original
            TestController* pkCtlr = new TestController(5);
            pkCtlr->SetTarget(pkKid);
            pkKid->PushController(pkCtlr);
            // Six objects above the start: the outside leaf, three nodes, the leaf child and the
            // controller. Each round of the loop has to come back to this number.
            int iGraph = NiRefObject::GetTotalObjectCount();

            struct Mode
            {
                int iMode;
                const char* pcRoot;
                const char* pcKid;
            };
            // Mode 0 drops the names, 1 keeps them and 2 appends a "$". The unknown mode 7 is
            // expected to behave like 0.
            const Mode aModes[] = {
                {0, nullptr, nullptr}, {1, "root", "kid"}, {2, "root$", "kid$"}, {7, nullptr, nullptr}};
            for (const Mode& m : aModes)
            {
                CAPTURE(m.iMode);
                NiObjectNET::SetCloneNameMode(m.iMode);
                // Declared inside the loop, so the copied graph is released at the end of each
                // round and the expected total stays iGraph + 4 for each mode.
                NiPointer<TestNode> spCopy = static_cast<TestNode*>(spRoot->Clone());
                REQUIRE(spCopy);
                CHECK(spCopy != spRoot);
                // Root, the two named nodes and the controller are copied; the leaf's class keeps
                // the base CopyForClone, which answers the object itself, so the copy shares it.
                CHECK(NiRefObject::GetTotalObjectCount() == iGraph + 4);

                TestNode* pkKidCopy = static_cast<TestNode*>(spCopy->GetChild(0));
                TestNode* pkNamelessCopy = static_cast<TestNode*>(spCopy->GetChild(1));
                REQUIRE(pkKidCopy);
                REQUIRE(pkNamelessCopy);
                CHECK(pkKidCopy != pkKid);
                // The leaf is shared by both roots and must outlive whichever of them goes first.
                CHECK(spCopy->GetChild(2) == spRoot->GetChild(2));
                if (m.pcRoot)
                {
                    CHECK(std::string(spCopy->GetName()) == m.pcRoot);
                    CHECK(std::string(pkKidCopy->GetName()) == m.pcKid);
                }
                else
                {
                    CHECK(spCopy->GetName() == nullptr);
                    CHECK(pkKidCopy->GetName() == nullptr);
                }
                // Holds in mode 2 as well: a node without a name does not become "$".
                CHECK(pkNamelessCopy->GetName() == nullptr);

                // The link followed the clone: the root's buddy was pkKid, which has a copy, while
                // the kid's buddy below has none and stays as it was.
                CHECK(spCopy->m_pkBuddy == pkKidCopy);
                CHECK(pkKidCopy->m_pkBuddy == spOutside);
                TestController* pkCtlrCopy = static_cast<TestController*>(pkKidCopy->GetFirstController());
                REQUIRE(pkCtlrCopy);
                CHECK(pkCtlrCopy != pkCtlr);
                CHECK(pkCtlrCopy->m_iTag == 5);
                // The controller's target is redirected in the same way, from the kid to the kid's
                // copy, and the source controller is left alone.
                CHECK(pkCtlrCopy->GetTarget() == pkKidCopy);
                CHECK(pkCtlr->GetTarget() == pkKid);
                CHECK(std::string(spRoot->GetName()) == "root"); // the source keeps its name
            }
            CHECK(NiRefObject::GetTotalObjectCount() == iGraph);
            CHECK(NiObject::FindClone(spRoot) == nullptr); // the clone map is gone
        }
        CHECK(NiRefObject::GetTotalObjectCount() == iStart);
    }

    TEST_CASE("clone: extra data copies come out in reverse order")
    {
        int iStart = NiRefObject::GetTotalObjectCount();
        {
            NiPointer<TestNode> spNode = new TestNode;
            NiExtraData* pkA = MakeExtra('A');
            pkA->SetNext(MakeExtra('B'));
            spNode->SetExtraData(pkA);

            NiPointer<TestNode> spCopy = static_cast<TestNode*>(spNode->Clone());
            NiExtraData* pkFirst = spCopy->GetExtraData();
            REQUIRE(pkFirst);
            REQUIRE(pkFirst->GetNext());
            CHECK(pkFirst->GetNext()->GetNext() == nullptr);
            CHECK(pkFirst->GetData()[0] == 'B');
            CHECK(pkFirst->GetNext()->GetData()[0] == 'A');
            // The copy's first block carries the same byte as the source's second one, so
            // comparing addresses shows that it is a separate object and not a shared one.
            CHECK(pkFirst != spNode->GetExtraData()->GetNext());
            // Node, two extra data, their copies: nothing else stays alive.
            CHECK(NiRefObject::GetTotalObjectCount() == iStart + 6);
        }
        CHECK(NiRefObject::GetTotalObjectCount() == iStart);
    }

    TEST_CASE("describe: the object and named-object lines")
    {
        NiPointer<TestNode> spNode = new TestNode;
        char acThis[32];
        // The format of %p differs between platforms, so the expected text is made with the same
        // conversion instead of being written out.
        snprintf(acThis, sizeof(acThis), "this = %p", static_cast<const void*>(spNode.Get()));

        std::vector<std::string> kLines = DescribeToStrings(*spNode);
        // The count of 1 is spNode's own reference; describing the object through a reference adds
        // none.
        std::vector<std::string> kExpected = {"--- NiObject ---", acThis, "m_uiRefCount = 1",
                                              "--- NiObjectNET ---", "m_pName = NULL"};
        CHECK(kLines == kExpected);

        spNode->SetName("pitch");
        NiExtraData* pkExtra = new NiExtraData;
        unsigned char aucBytes[4] = {1, 2, 3, 4};
        pkExtra->SetData(4, aucBytes);
        spNode->SetExtraData(pkExtra);
        // A second owner, there to make the count line change from 1 to 2.
        NiPointer<NiObject> spSecond = spNode.Get();
        kLines = DescribeToStrings(*spNode);
        // The attached extra data follows the owner's name line with its own title and size.
        kExpected = {"--- NiObject ---", acThis,
                     "m_uiRefCount = 2", "--- NiObjectNET ---",
                     "m_pName = pitch",  "--- NiExtraData ---",
                     "m_uiSize = 4"};
        CHECK(kLines == kExpected);
    }

    TEST_CASE("named-object record: name and links, written and read")
    {
        NiPointer<TestNode> spNode = new TestNode;
        spNode->SetName("goal");
        spNode->SetExtraData(MakeExtra(9));

        QNVMemoryStream kBytes;
        {
            NiStream kOut;
            kOut.SetOutput(&kBytes);
            // Registration also takes in the linked extra data and numbers the objects in order:
            // the node gets 0 and the extra data 1, which is the id expected in the record.
            CHECK(spNode->RegisterForSave(kOut));
            CHECK_FALSE(spNode->RegisterForSave(kOut)); // already registered
            spNode->WriteToStream(kOut);
            CHECK(kOut.GetMissingLinkCount() == 0);
        }
        // class name "TestNode", name "goal", extra data id 1, no controller
        const unsigned char aucExpected[] = {8,   0,   0, 0, 'T',  'e',  's',  't', 'N', 'o',
                                             'd', 'e', 4, 0, 0,    0,    'g',  'o', 'a', 'l',
                                             1,   0,   0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
        // The size is required first, so that memcmp cannot run past a shorter buffer. It is 4 + 8
        // for the class name, 4 + 4 for the name and 4 for each of the two links, 28 in all. A
        // link of 0xFFFFFFFF means none.
        REQUIRE(kBytes.Size() == static_cast<int>(sizeof(aucExpected)));
        CHECK(memcmp(kBytes.Buffer(), aucExpected, sizeof(aucExpected)) == 0);

        // No name writes as length 0, and length 0 reads back as no name.
        NiPointer<TestNode> spNameless = new TestNode;
        QNVMemoryStream kNameless;
        {
            NiStream kOut;
            kOut.SetOutput(&kNameless);
            spNameless->RegisterForSave(kOut);
            spNameless->WriteToStream(kOut);
        }
        // 12 bytes of class name record, the 4-byte name length and two links of 4 bytes.
        REQUIRE(kNameless.Size() == 12 + 4 + 8);
        CHECK(kNameless.Buffer()[12] == 0);

        kNameless.Seek(12); // the container consumes the class name
        NiStream kIn;
        kIn.SetInput(&kNameless);
        NiPointer<TestNode> spRead = new TestNode;
        // An old name shows that a length of 0 clears the name and does not just skip it.
        spRead->SetName("stale");
        CHECK(spRead->ReadFromStream(kIn));
        CHECK(spRead->GetName() == nullptr);
        // Reading notes the link ids; this second step turns them into pointers, once the objects
        // they refer to have been read.
        spRead->ResolveLinks(kIn);
        CHECK(spRead->GetExtraData() == nullptr);
        // Reading also enters the object in the stream's table. As the first one read it gets
        // index 0.
        CHECK(kIn.GetLoadedObject(0) == spRead);
    }

    TEST_CASE("named-object record: a truncated name fails without reading past the end")
    {
        QNVMemoryStream kBytes;
        const unsigned char aucRecord[] = {200, 0, 0, 0, 'a', 'b'}; // announces 200 bytes, holds 2
        kBytes.Write(aucRecord, sizeof(aucRecord));
        kBytes.Seek(0);
        NiStream kIn;
        kIn.SetInput(&kBytes);
        NiPointer<TestNode> spRead = new TestNode;
        // The announced length of 200 has to be checked against the 2 bytes left before anything
        // is copied, and no partial name may remain.
        CHECK_FALSE(spRead->ReadFromStream(kIn));
        CHECK(spRead->GetName() == nullptr);
    }

    TEST_CASE("extra-data records: bounded bytes and a refused cycle")
    {
        // Two records whose next links point at each other, then one that announces more bytes
        // than the input holds.
        const unsigned char aucRecords[] = {
            1,    0,    0,    0,    0,    0,    0, 0,             // A: next 1, size 0
            0,    0,    0,    0,    2,    0,    0, 0, 0xAB, 0xCD, // B: next 0, size 2, bytes
            0xFF, 0xFF, 0xFF, 0xFF, 0xE8, 0x03, 0, 0, 1,    2};   // C: size 1000
        QNVMemoryStream kBytes;
        kBytes.Write(aucRecords, sizeof(aucRecords));
        kBytes.Seek(0);
        NiStream kIn;
        kIn.SetInput(&kBytes);
        NiPointer<NiExtraData> spA = new NiExtraData;
        NiPointer<NiExtraData> spB = new NiExtraData;
        NiPointer<NiExtraData> spC = new NiExtraData;
        // The reading order gives the indices that the links use: A is 0, B is 1 and C is 2.
        CHECK(spA->ReadFromStream(kIn));
        CHECK(spB->ReadFromStream(kIn));
        CHECK(spB->GetSize() == 2);
        CHECK(spB->GetData()[1] == 0xCD);
        // C's size bytes E8 03 are 0x03E8 = 1000 in little-endian order, with 2 bytes left in the
        // input. The record is refused and no buffer is kept.
        CHECK_FALSE(spC->ReadFromStream(kIn));
        CHECK(spC->GetData() == nullptr);

        spA->ResolveLinks(kIn);
        CHECK(spA->GetNext() == spB);
        CHECK_FALSE(kIn.HasLinkFailed());
        // Each block owns the next one, so a closed loop would keep both counts above 0 and
        // neither would be freed. The link is left empty and the stream records the failure.
        spB->ResolveLinks(kIn); // would close the loop A -> B -> A
        CHECK(spB->GetNext() == nullptr);
        CHECK(kIn.HasLinkFailed());
    }
}
