// The time controller base: key time from application time in every cycle type, activation,
// attachment, comparison, cloning, the record and the viewer lines.
#include "tests/libs/engine/anim/anim_test_support.h"
#include "tests/libs/engine/core/test_objects.h"

#include "libs/engine/core/object/NiTimeController.h"

#include <doctest/doctest.h>

#include <initializer_list>
#include <string>

namespace
{

// One call: the application time passed to ScaledTime and the key time it has to return.
struct Step
{
    float fTime;
    float fKeyTime;
};

// One row holds the settings of one fresh controller. Its steps depend on their order, because the
// controller keeps state between calls: with APP_INIT the first step fixes the origin for those
// after it.
struct TimingCase
{
    const char* pcName;
    NiTimeController::AnimType eAnim;
    // A plain number and not an enum, so that the nameless value 3 fits too. That value clamps: 6
    // becomes 2 in the range 0 to 2.
    unsigned int uiCycle;
    // Multiplies the application time: 1.1 at frequency 2 gives key time 2.2.
    float fFrequency;
    // Added before wrapping: 0.25 - 0.5 = -0.25 counts back from the end of [1, 3] and gives 2.75.
    float fPhase;
    // LOOP adds the wrapped time to this end: over [1, 3], time 0.5 gives 1 + 0.5 = 1.5.
    float fLo;
    // When it equals fLo the range has no length to wrap by, and the result is that one value at
    // whatever time, 4 in the two cases below.
    float fHi;
    float fActivateAt;                  // below 0: not activated
    // The list does not own its steps. Their storage lives as long as aCases, which is initialised
    // in place, so a copied case must not outlive that array.
    std::initializer_list<Step> kSteps; // in call order on one controller
};

} // namespace

TEST_CASE("time controller: key times of the worked cases in every cycle type")
{
    // A range never set has its begin at this value and its end at the negative of it. Both cases
    // with such a range expect the end, -fMax, under CLAMP as well as LOOP.
    const float fMax = 3.4028235e38f;
    // In [0, 2], LOOP keeps the remainder by 2, so 5 gives 1 and 4 gives 0. REVERSE repeats every
    // 4 and runs backwards in the second half, so 3 gives 4 - 3 = 1 and 5 gives 1 again. The
    // APP_INIT case is activated at 10 but first updated at 10.25, which becomes its zero; 10.5
    // then gives 0.25.
    const TimingCase aCases[] = {
        {"defaults clamp to the key range",
         NiTimeController::APP_TIME,
         NiTimeController::CLAMP,
         1,
         0,
         0,
         2,
         -1,
         {{0.5f, 0.5f}, {3.0f, 2.0f}, {-1.0f, 0.0f}}},
        {"loop",
         NiTimeController::APP_TIME,
         NiTimeController::LOOP,
         1,
         0,
         0,
         2,
         -1,
         {{5.0f, 1.0f}, {4.0f, 0.0f}}},
        {"loop, a fresh controller at 4",
         NiTimeController::APP_TIME,
         NiTimeController::LOOP,
         1,
         0,
         0,
         2,
         -1,
         {{4.0f, 0.0f}}},
        {"reverse",
         NiTimeController::APP_TIME,
         NiTimeController::REVERSE,
         1,
         0,
         0,
         2,
         -1,
         {{3.0f, 1.0f}, {5.0f, 1.0f}, {4.0f, 0.0f}, {1.5f, 1.5f}}},
        {"loop over [1, 3]",
         NiTimeController::APP_TIME,
         NiTimeController::LOOP,
         1,
         0,
         1,
         3,
         -1,
         {{0.5f, 1.5f}}},
        {"loop with a negative phase",
         NiTimeController::APP_TIME,
         NiTimeController::LOOP,
         1,
         -0.5f,
         1,
         3,
         -1,
         {{0.25f, 2.75f}}},
        {"APP_INIT counts from its first update",
         NiTimeController::APP_INIT,
         NiTimeController::CLAMP,
         1,
         0,
         0,
         1,
         10,
         {{10.25f, 0.0f}, {10.5f, 0.25f}}},
        {"frequency 2",
         NiTimeController::APP_TIME,
         NiTimeController::CLAMP,
         2,
         0,
         0,
         10,
         -1,
         {{1.0f, 2.0f}, {1.1f, 2.2f}}},
        {"a range of zero length",
         NiTimeController::APP_TIME,
         NiTimeController::LOOP,
         1,
         0,
         4,
         4,
         -1,
         {{0.3f, 4.0f}, {9.0f, 4.0f}}},
        {"a zero-length range reversing",
         NiTimeController::APP_TIME,
         NiTimeController::REVERSE,
         1,
         0,
         4,
         4,
         -1,
         {{7.0f, 4.0f}}},
        {"the unnamed cycle type 3 clamps",
         NiTimeController::APP_TIME,
         3,
         1,
         0,
         0,
         2,
         -1,
         {{1.25f, 1.25f}, {6.0f, 2.0f}}},
        {"a key range never set",
         NiTimeController::APP_TIME,
         NiTimeController::CLAMP,
         1,
         0,
         fMax,
         -fMax,
         -1,
         {{0.0f, -fMax}, {5.0f, -fMax}}},
        {"a key range never set, looping",
         NiTimeController::APP_TIME,
         NiTimeController::LOOP,
         1,
         0,
         fMax,
         -fMax,
         -1,
         {{2.0f, -fMax}}},
    };
    for (const TimingCase& c : aCases)
    {
        const std::string kName = c.pcName;
        CAPTURE(kName);
        NiPointer<TestController> spCtlr = new TestController;
        spCtlr->SetAnimType(c.eAnim);
        spCtlr->SetCycleType(c.uiCycle);
        spCtlr->SetFrequency(c.fFrequency);
        spCtlr->SetPhase(c.fPhase);
        spCtlr->SetKeyTimeRange(c.fLo, c.fHi);
        if (c.fActivateAt >= 0.0f)
            spCtlr->Activate(c.fActivateAt);
        for (const Step& kStep : c.kSteps)
        {
            CAPTURE(kStep.fTime);
            // Approx scales its tolerance by 1 plus the larger magnitude, so it still allows about
            // 1e-6 where the expected key time is 0.
            CHECK(spCtlr->ScaledTime(kStep.fTime) == doctest::Approx(kStep.fKeyTime).epsilon(1e-6));
            // The last time is the application time as passed in, before frequency, phase and
            // wrapping, so it can be compared exactly.
            CHECK(spCtlr->GetLastTime() == kStep.fTime);
        }
    }
}

TEST_CASE("time controller: defaults, activation and the shared wrap memo")
{
    NiPointer<TestController> spCtlr = new TestController;
    CHECK(spCtlr->GetFlags() == 12);
    CHECK(spCtlr->GetAnimType() == NiTimeController::APP_TIME);
    CHECK(spCtlr->GetCycleType() == NiTimeController::CLAMP);
    CHECK(spCtlr->GetActive());
    CHECK(spCtlr->GetFrequency() == 1.0f);
    // Begin lies above end until a range is set, which is how an unset range can be told from a
    // real one.
    CHECK(spCtlr->GetBeginKeyTime() == 3.4028235e38f);
    CHECK(spCtlr->GetEndKeyTime() == -3.4028235e38f);
    CHECK(spCtlr->GetStartTime() == NiTimeController::kUnsetTime);
    CHECK(spCtlr->GetScaledTime() == NiTimeController::kUnsetTime);

    // APP_TIME resumes at the absolute time after reactivation; APP_INIT restarts at its origin.
    spCtlr->SetKeyTimeRange(0.0f, 100.0f);
    CHECK(spCtlr->ScaledTime(5.0f) == 5.0f);
    spCtlr->Deactivate();
    CHECK_FALSE(spCtlr->GetActive());
    // The first update at 5 fixed the start time, and activating at 20 does not move it. The start
    // is not subtracted either, so time 30 gives 30.
    spCtlr->Activate(20.0f);
    CHECK(spCtlr->GetActive());
    CHECK(spCtlr->GetStartTime() == 5.0f); // APP_TIME keeps its start
    CHECK(spCtlr->ScaledTime(30.0f) == 30.0f);

    NiPointer<TestController> spInit = new TestController;
    spInit->SetAnimType(NiTimeController::APP_INIT);
    spInit->SetKeyTimeRange(0.0f, 100.0f);
    // Activation records 3 as the start, but the first update moves the origin to its own time: 4
    // gives 0, not 1, and 6 gives 6 - 4 = 2.
    spInit->Activate(3.0f);
    CHECK(spInit->GetStartTime() == 3.0f);
    CHECK(spInit->ScaledTime(4.0f) == 0.0f);
    CHECK(spInit->ScaledTime(6.0f) == 2.0f);
    // With APP_INIT this clears the start time, so the next activation counts afresh: the first
    // update at 51 gives 0 and 51.5 gives 0.5.
    spInit->Deactivate();
    CHECK(spInit->GetStartTime() == NiTimeController::kUnsetTime);
    spInit->Activate(50.0f);
    CHECK(spInit->ScaledTime(51.0f) == 0.0f);
    CHECK(spInit->ScaledTime(51.5f) == 0.5f);

    // Two controllers with the same timing share the wrap; a different range is not mixed up.
    NiPointer<TestController> spA = new TestController;
    NiPointer<TestController> spB = new TestController;
    NiPointer<TestController> spC = new TestController;
    for (TestController* pkCtlr : {spA.Get(), spB.Get(), spC.Get()})
    {
        pkCtlr->SetCycleType(NiTimeController::LOOP);
        pkCtlr->SetKeyTimeRange(0.0f, 2.0f);
    }
    // Time 7 wraps to 1 in both ranges, as 7 - 3 * 2 and as 7 - 2 * 3. Time 8 separates them: in
    // [0, 3] REVERSE repeats every 6 and gives 2, while LOOP in [0, 2] gives 0.
    spC->SetKeyTimeRange(0.0f, 3.0f);
    CHECK(spA->ScaledTime(7.0f) == 1.0f);
    CHECK(spB->ScaledTime(7.0f) == 1.0f);
    CHECK(spC->ScaledTime(7.0f) == 1.0f);
    spC->SetCycleType(NiTimeController::REVERSE);
    CHECK(spC->ScaledTime(8.0f) == 2.0f);
    CHECK(spA->ScaledTime(8.0f) == 0.0f);
}

TEST_CASE("time controller: attachment, comparison, counting and cloning")
{
    NiPointer<TestNode> spOld = new TestNode;
    NiPointer<TestNode> spNew = new TestNode;
    TestController* pkOther = new TestController(1);
    TestController* pkCtlr = new TestController(2);
    // Attaching puts a controller at the front of the chain, so the one attached second comes
    // first. The chain also holds the reference that keeps these raw pointers valid.
    pkOther->AttachToTarget(spOld);
    pkCtlr->AttachToTarget(spOld);
    CHECK(spOld->GetFirstController() == pkCtlr);
    CHECK(NiTimeController::CountListNodes(spOld->GetFirstController()) == 2);
    CHECK(NiTimeController::CountListNodes(nullptr) == 0);

    pkCtlr->AttachToTarget(spOld); // the current target: nothing changes
    CHECK(NiTimeController::CountListNodes(spOld->GetFirstController()) == 2);

    pkCtlr->AttachToTarget(spNew); // moves, alive, to the front of the new chain
    CHECK(spOld->GetFirstController() == pkOther);
    CHECK(pkOther->GetNext() == nullptr);
    CHECK(spNew->GetFirstController() == pkCtlr);
    CHECK(pkCtlr->GetTarget() == spNew);
    // The new chain holds the one remaining reference, so the old chain has given up its own.
    CHECK(pkCtlr->GetRefCount() == 1);

    // Equal regardless of the active bit; the target counts only as present or not.
    NiPointer<TestController> spFree = new TestController(2);
    CHECK_FALSE(spFree->EqualTo(pkCtlr));
    // A different node from pkCtlr's target, and the two still compare equal.
    spFree->SetTarget(spOld);
    CHECK(spFree->EqualTo(pkCtlr));
    spFree->SetActive(false);
    CHECK(spFree->EqualTo(pkCtlr));
    spFree->SetPhase(0.25f);
    CHECK_FALSE(spFree->EqualTo(pkCtlr));
    // Put back before the cycle type changes, so that each failed comparison has a single
    // difference behind it.
    spFree->SetPhase(0.0f);
    spFree->SetCycleType(NiTimeController::LOOP);
    CHECK_FALSE(spFree->EqualTo(pkCtlr));

    // A clone copies the timing, points at the target's copy and leaves the scaled time unset.
    pkCtlr->SetCycleType(NiTimeController::REVERSE);
    pkCtlr->SetFrequency(1.5f);
    pkCtlr->SetKeyTimeRange(0.5f, 2.5f);
    // Gives the source a last time before it is cloned, so the checks can tell what the clone
    // takes over from what it leaves unset.
    pkCtlr->ScaledTime(1.0f);
    NiPointer<TestNode> spCopy = static_cast<TestNode*>(spNew->Clone());
    TestController* pkCopy = static_cast<TestController*>(spCopy->GetFirstController());
    REQUIRE(pkCopy);
    CHECK(pkCopy != pkCtlr);
    CHECK(pkCopy->GetTarget() == spCopy);
    CHECK(pkCopy->EqualTo(pkCtlr));
    CHECK(pkCopy->GetLastTime() == 1.0f);
    CHECK(pkCopy->GetElapsedTime() == pkCtlr->GetElapsedTime());
    CHECK(pkCopy->GetScaledTime() == NiTimeController::kUnsetTime);

    // The timing of a sub-range copy.
    struct Source : TestController
    {
        // CopyTimingForSubrange is called from inside a derived class, and this public wrapper
        // lets the test pass in the copy and the range.
        void GiveTiming(NiTimeController* pkCopy, const Range& kRange) const
        {
            CopyTimingForSubrange(pkCopy, kRange);
        }
    };
    NiPointer<Source> spSource = new Source;
    spSource->SetCycleType(NiTimeController::REVERSE);
    spSource->SetFrequency(1.5f);
    spSource->SetPhase(0.25f);
    spSource->SetKeyTimeRange(0.5f, 2.5f);
    NiPointer<TestController> spSub = new TestController;
    // Switched off first, so that finding it active afterwards shows the call has set the state.
    spSub->SetActive(false);
    // The copy's range is moved to start at 0: 1.75 - 1.0 = 0.75. With true as the third value the
    // copy loops although its source reverses; frequency and phase carry over unchanged.
    spSource->GiveTiming(spSub, NiTimeController::Range{1.0f, 1.75f, true});
    CHECK(spSub->GetCycleType() == NiTimeController::LOOP);
    CHECK(spSub->GetActive());
    CHECK(spSub->GetFrequency() == 1.5f);
    CHECK(spSub->GetPhase() == 0.25f);
    CHECK(spSub->GetBeginKeyTime() == 0.0f);
    CHECK(spSub->GetEndKeyTime() == 0.75f);
    spSource->SetAnimType(NiTimeController::APP_INIT);
    // With false the copy keeps the source's REVERSE. The source is now APP_INIT, and the copy
    // comes out inactive although the previous call had left it active.
    spSource->GiveTiming(spSub, NiTimeController::Range{1.0f, 2.0f, false});
    CHECK(spSub->GetCycleType() == NiTimeController::REVERSE);
    CHECK(spSub->GetAnimType() == NiTimeController::APP_INIT);
    CHECK_FALSE(spSub->GetActive());
    CHECK(pkCtlr->CreateSubrangeCopy(NiTimeController::Range{0.0f, 1.0f, false}) == nullptr);
}

TEST_CASE("time controller: the record round-trips and the viewer lines")
{
    StartAnimation();
    // The loader creates objects by the type name in the file, so both test types have to be
    // registered before anything is loaded.
    NiStream::AddLoader(TestNode::ms_kTypeRecord.GetName(), []() -> NiObject* { return new TestNode; });
    NiStream::AddLoader(TestController::ms_kTypeRecord.GetName(),
                        []() -> NiObject* { return new TestController; });

    NiPointer<TestNode> spNode = new TestNode;
    TestController* pkFirst = new TestController;
    TestController* pkSecond = new TestController;
    // Attached before pkFirst because each new controller goes to the front; the chain then reads
    // pkFirst, pkSecond.
    pkSecond->AttachToTarget(spNode);
    pkFirst->AttachToTarget(spNode);
    pkFirst->SetAnimType(NiTimeController::APP_INIT);
    pkFirst->SetCycleType(NiTimeController::REVERSE);
    pkFirst->SetActive(false);
    pkFirst->SetFrequency(2.0f);
    pkFirst->SetPhase(-0.5f);
    pkFirst->SetKeyTimeRange(1.0f, 3.0f);
    // Combined with the current flags so that the settings made above survive. Plain assignment of
    // 0x30 would wipe them.
    pkFirst->SetFlags(static_cast<unsigned short>(pkFirst->GetFlags() | 0x30)); // derived-class bits

    const std::vector<unsigned char> kBytes = SaveObjects({NiPointer<NiObject>(spNode)});
    REQUIRE(!kBytes.empty());
    std::vector<NiPointer<NiObject>> kLoaded;
    REQUIRE(LoadObjects(kBytes, kLoaded));
    REQUIRE(kLoaded.size() == 1);
    TestNode* pkNode = static_cast<TestNode*>(kLoaded[0].Get());
    CHECK(pkNode->EqualTo(spNode));
    TestController* pkLoaded = static_cast<TestController*>(pkNode->GetFirstController());
    REQUIRE(pkLoaded);
    // EqualTo ignores the active bit, so the whole flag word is compared separately.
    CHECK(pkLoaded->GetFlags() == pkFirst->GetFlags());
    CHECK(pkLoaded->GetFrequency() == 2.0f);
    CHECK(pkLoaded->GetPhase() == -0.5f);
    CHECK(pkLoaded->GetBeginKeyTime() == 1.0f);
    CHECK(pkLoaded->GetEndKeyTime() == 3.0f);
    CHECK(pkLoaded->GetTarget() == pkNode);
    // Neither controller has been updated, so the last time is still unset after loading.
    CHECK(pkLoaded->GetLastTime() == NiTimeController::kUnsetTime);
    REQUIRE(pkLoaded->GetNext());
    CHECK(pkLoaded->GetNext()->GetTarget() == pkNode);
    CHECK(pkLoaded->GetNext()->GetNext() == nullptr);
    // Saving the loaded objects again has to give identical bytes, which also covers stored values
    // that EqualTo does not compare.
    CHECK(SaveObjects(kLoaded) == kBytes);

    const std::vector<std::string> kLines = DescribeToStrings(*pkFirst);
    REQUIRE(kLines.size() == 13);
    CHECK(kLines[3] == "--- NiTimeController ---");
    CHECK(kLines[4] == "m_fFrequency = 2");
    CHECK(kLines[5] == "m_fPhase = -0.5");
    CHECK(kLines[6] == "m_fLoKeyTime = 1");
    CHECK(kLines[7] == "m_fHiKeyTime = 3");
    // This is the unset time, shortened to six significant digits in the text.
    CHECK(kLines[8] == "m_fStartTime = -3.40282e+38");
    CHECK(kLines[9] == "m_fLastTime = -3.40282e+38");
    // The text after the prefix depends on the target, so the line is checked by its beginning
    // alone.
    CHECK(kLines[10].rfind("m_pTarget = ", 0) == 0);
    CHECK(kLines[11] == "anim type = APP_INIT");
    CHECK(kLines[12] == "cycle type = REVERSE");
    // Cycle type 3 has no name to print, so its line is left out and 13 lines become 12.
    pkFirst->SetCycleType(3);
    CHECK(DescribeToStrings(*pkFirst).size() == 12);
}

TEST_CASE("time controller: a chain of controllers that links back to itself fails the load")
{
    StartAnimation();
    // Counted after StartAnimation, so objects created by the set-up belong to the baseline.
    const int iLiveBefore = NiRefObject::GetTotalObjectCount();
    // Writes a file by hand: object 0 is a node and the controllers follow from index 1. Entry i
    // of kNext is the next link of controller i + 1, with -1 ending the chain.
    const auto Build = [](const std::vector<int>& kNext)
    {
        const unsigned int uiV = NiStream::PackVersion("4.2.2.0");
        RecordBytes k;
        k.Header(uiV, static_cast<unsigned int>(1 + kNext.size())).Str("NiNode");
        RecordBytes kNode;
        kNode.AVObject(uiV, 0);
        const unsigned char aFirstController[4] = {1, 0, 0, 0}; // after the name and the extra data
        // Overwrites the node's controller link with index 1, low byte first. The offset holds for
        // the layout AVObject writes here, with two four-byte fields in front, and has to change
        // if that layout does.
        std::copy(aFirstController, aFirstController + 4, kNode.m_kBytes.begin() + 8);
        k.m_kBytes.insert(k.m_kBytes.end(), kNode.m_kBytes.begin(), kNode.m_kBytes.end());
        k.Links({}).Links({});
        // After the next link come flags, frequency, phase, low and high key time, then the
        // target, object 0, and -1 for no key data.
        for (int iNext : kNext)
            k.Str("NiKeyframeController").I32(iNext).U16(12).F32(1).F32(0).F32(0).F32(1).I32(0).I32(-1);
        // The file ends with its list of top-level objects: one entry, the node at index 0.
        return k.U32(1).I32(0).m_kBytes;
    };

    std::vector<NiPointer<NiObject>> kLoaded;
    // A proper chain, 1 to 2 to the end, has to load first. It shows that the handmade bytes are
    // valid, so the failures below come from the links.
    REQUIRE(LoadObjects(Build({2, -1}), kLoaded));
    // Releases the loaded objects, which would otherwise raise the live count compared below.
    kLoaded.clear();
    // The rings are 1 to 1, then 1 to 2 to 1, then 1 to 2 to 3 to 2. The last never returns to the
    // first controller, so comparing with the head of the chain would not be enough to find it.
    for (const std::vector<int>& kRing :
         {std::vector<int>{1}, std::vector<int>{2, 1}, std::vector<int>{2, 3, 2}})
    {
        CAPTURE(kRing.size());
        CHECK_FALSE(LoadObjects(Build(kRing), kLoaded));
        CHECK(std::string(NiStream::GetErrorText()) == "damaged NIF record NiKeyframeController");
        // Controllers in a ring can hold references to one another that never reach zero, so a
        // failed load has to break the links for the count to return to the baseline.
        CHECK(NiRefObject::GetTotalObjectCount() == iLiveBefore);
    }
}
