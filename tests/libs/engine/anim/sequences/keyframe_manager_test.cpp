// Sequences in both key-frame file layouts, binding by name, and the key-frame manager:
// starting, cross-fading through the temporary blend source, text keys, priorities and stopping.
#include "tests/libs/engine/anim/figure_support.h"

#include "libs/engine/anim/sequences/NiKeyframeManager.h"
#include "libs/engine/anim/sequences/NiSequence.h"
#include "libs/engine/anim/sequences/NiSequenceStreamHelper.h"
#include "libs/engine/anim/sequences/NiTextKeyExtraData.h"
#include "libs/engine/core/object/NiStringExtraData.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <doctest/doctest.h>

#include <cstdio>

namespace
{

// The version put on the older-layout bytes, both those re-stamped by WithVersion and the record
// written by hand below.
const unsigned int kOldVersion = NiStream::PackVersion("4.0.0.2");

// Only the root and the manager are held by smart pointers; the pelvis and spine pointers are good
// only while the root keeps its tree.
struct Figure
{
    NiPointer<NiNode> spRoot;
    NiNode* pkPelvis;
    NiNode* pkSpine;
    NiPointer<NiKeyframeManager> spManager;
};

// The tree in pre-order is Figure, Pelvis, Spine, Ball, and the binding cases depend on that
// order. The manager sits on the root, so the tests drive it just by updating the root.
Figure BuildFigure()
{
    Figure k;
    k.spRoot = MakeNode("Figure");
    k.pkPelvis = MakeNode("Pelvis", k.spRoot);
    k.pkSpine = MakeNode("Spine", k.pkPelvis);
    MakeNode("Ball", k.spRoot);
    k.spManager = new NiKeyframeManager(k.spRoot);
    return k;
}

// The times matter to the tests: "kick" at 0.5 s lies halfway through "Run", and "end" on its last
// key.
NiTextKeyExtraData* MakeTextKeys()
{
    char acStart[] = "start", acKick[] = "kick", acEnd[] = "end";
    const NiTextKeyExtraData::TextKey akKeys[] = {{0.0f, acStart}, {0.5f, acKick}, {1.0f, acEnd}};
    NiTextKeyExtraData* pkKeys = new NiTextKeyExtraData;
    pkKeys->SetKeys(akKeys, 3);
    return pkKeys;
}

// "Run": the pelvis from (0,0,0) to (2,0,0) and the spine from (0,1,0) to (0,1,1) in one second.
NiSequence* MakeRun()
{
    // The objects are added in the figure's pre-order, pelvis before spine; the other way round
    // the sequence would not bind.
    NiSequence* pkRun = new NiSequence("Run");
    pkRun->AddObject("Pelvis", MakeMoveController({{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(2, 0, 0)}}));
    pkRun->AddObject("Spine", MakeMoveController({{0.0f, NiPoint3(0, 1, 0)}, {1.0f, NiPoint3(0, 1, 1)}}));
    pkRun->SetTextKeys(MakeTextKeys());
    return pkRun;
}

// The newer layout: the sequence itself is the file's object.
std::vector<unsigned char> RunFile()
{
    NiPointer<NiSequence> spRun = MakeRun();
    return SaveObjects({spRun.operator NiSequence*()});
}

// The older layout: a stream helper named "Walk" (text keys, then one name per object, and the
// controllers in the same order), moving the pelvis from (0,5,0) to (0,6,0).
std::vector<unsigned char> WalkFile()
{
    // Names and controllers are matched by position alone, so adding an object here means adding
    // one name to the extra data chain and one controller to the helper, at the same place in
    // both.
    NiPointer<NiSequenceStreamHelper> spHelper = new NiSequenceStreamHelper;
    spHelper->SetName("Walk");
    NiTextKeyExtraData* pkText = MakeTextKeys();
    NiStringExtraData* pkName = new NiStringExtraData;
    pkName->SetValue("Pelvis");
    // The text keys come first in the chain and the names follow; without text keys the first name
    // takes the head of the chain.
    pkText->SetNext(pkName);
    spHelper->SetExtraData(pkText);
    NiKeyframeController* pkController =
        MakeMoveController({{0.0f, NiPoint3(0, 5, 0)}, {1.0f, NiPoint3(0, 6, 0)}});
    // Attaching it to the helper is what gets the controller saved along with it; the pelvis is
    // known only by the name in the chain.
    pkController->AttachToTarget(spHelper);
    return WithVersion(SaveObjects({spHelper.operator NiSequenceStreamHelper*()}), kOldVersion);
}

// Gives null when the bytes do not load or object 0 yields no sequence. With no name given, the
// stored one is kept.
NiPointer<NiSequence> LoadSequenceBytes(const std::vector<unsigned char>& kBytes,
                                        const char* pcName = nullptr)
{
    NiStream kStream;
    MemoryBinaryStream kIn(kBytes);
    if (!kStream.Load(&kIn))
        return nullptr;
    // The stream is a local and goes away here, so the sequence is returned in a smart pointer
    // that keeps it alive.
    return NiSequence::FromLoadedStream(kStream, 0, pcName);
}

// Loose files are found under the resource base folder: the test's own folder.
void UseWorkFolderForResources()
{
    // The pack and base folder are shared by the whole program, so whatever is open is closed
    // first, and a test that calls this closes the pack again at its end.
    NiFile::ClosePack();
    NiFile::OpenPack("no_such.pack", ".", nullptr);
}

// Loose data files are stored scrambled, as the game reads them.
bool WriteLooseFile(const char* pcName, std::vector<unsigned char> kBytes)
{
    // The bytes are taken by value, so scrambling them in place does not touch the caller's copy.
    QNVXORFileStream::Scramble(kBytes.data(), static_cast<int>(kBytes.size()), 0);
    FILE* pkFile = fopen(pcName, "wb");
    if (!pkFile)
        return false;
    const size_t uiWritten = fwrite(kBytes.data(), 1, kBytes.size(), pkFile);
    fclose(pkFile);
    // A short write counts as a failure too, and the file has been closed by then in either case.
    return uiWritten == kBytes.size();
}

// Both sequences go through saved bytes, so the manager tests also cover what the two layouts
// load. A failed REQUIRE here ends the calling test case.
void LoadBoth(Figure& k)
{
    REQUIRE(k.spManager->AddSequence(LoadSequenceBytes(RunFile()), true));
    REQUIRE(k.spManager->AddSequence(LoadSequenceBytes(WalkFile()), true));
}

} // namespace

TEST_CASE("key-frame files: both layouts load into sequences with names, controllers and text keys")
{
    StartAnimation();
    NiPointer<NiSequence> spRun = LoadSequenceBytes(RunFile());
    REQUIRE(spRun);
    NiPointer<NiSequence> spBuilt = MakeRun();
    // Compared with a freshly built sequence that was never saved, so anything lost on the way
    // through the file shows up.
    CHECK(spRun->EqualTo(spBuilt));
    CHECK(spRun->GetNumNames() == 2);
    CHECK(strcmp(spRun->GetNameAt(1), "Spine") == 0);

    NiPointer<NiSequence> spWalk = LoadSequenceBytes(WalkFile());
    REQUIRE(spWalk);
    CHECK(strcmp(spWalk->GetName(), "Walk") == 0);
    REQUIRE(spWalk->GetNumNames() == 1);
    CHECK(strcmp(spWalk->GetNameAt(0), "Pelvis") == 0);
    REQUIRE(spWalk->GetControllerAt(0));
    // In the file the controller hung on the helper. After the conversion it has no target, and
    // binding is free to give it the figure's own node.
    CHECK(spWalk->GetControllerAt(0)->GetTarget() == nullptr);
    REQUIRE(spWalk->GetTextKeys());
    CHECK(spWalk->GetTextKeys()->GetNumKeys() == 3);
    CHECK(spWalk->GetTextKeys()->FindKey("kick")->m_fTime == 0.5f);

    // A new name replaces the stored one; an index past the objects or the wrong class gives none.
    CHECK(strcmp(LoadSequenceBytes(WalkFile(), "Stroll")->GetName(), "Stroll") == 0);
    NiStream kStream;
    const std::vector<unsigned char> kRun = RunFile();
    MemoryBinaryStream kIn(kRun);
    REQUIRE(kStream.Load(&kIn));
    // The file holds one object, so index 1 is just past the end.
    CHECK(NiSequence::FromLoadedStream(kStream, 1, nullptr) == nullptr);
    // Object 0 here is a sequence of the newer layout, not a stream helper, so there is nothing to
    // convert.
    CHECK(NiSequence::ConvertStreamHelper(kStream, 0, nullptr) == nullptr);
}

TEST_CASE("key-frame files: a stream helper whose first extra data is a name uses it as the first object")
{
    StartAnimation();
    NiPointer<NiSequenceStreamHelper> spHelper = new NiSequenceStreamHelper;
    spHelper->SetName("Nod");
    NiStringExtraData* pkSpine = new NiStringExtraData;
    pkSpine->SetValue("Spine");
    spHelper->SetExtraData(pkSpine);
    MakeMoveController({{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(1, 1, 1)}})->AttachToTarget(spHelper);
    NiPointer<NiSequence> spNod = LoadSequenceBytes(
        WithVersion(SaveObjects({spHelper.operator NiSequenceStreamHelper*()}), kOldVersion));
    REQUIRE(spNod);
    // The head of the chain is a plain string, so it is not taken for text keys and is not skipped
    // either: "Spine" still names the only controller.
    CHECK(spNod->GetTextKeys() == nullptr);
    REQUIRE(spNod->GetNumNames() == 1);
    CHECK(strcmp(spNod->GetNameAt(0), "Spine") == 0);
}

TEST_CASE("sequence binding: pre-order names bind, names out of order fail and leave the sequence free")
{
    StartAnimation();
    Figure k = BuildFigure();
    struct Case
    {
        std::vector<const char*> kNames;
        bool bBinds;
    };
    // Names are looked for onwards from the last match in the pre-order Figure, Pelvis, Spine,
    // Ball. Leaving nodes out is fine, as in Figure, Spine, Ball, but after "Spine" the search has
    // already passed "Pelvis". No names at all bind trivially.
    const Case aCases[] = {
        {{}, true},
        {{"Pelvis", "Spine"}, true},
        {{"Figure", "Spine", "Ball"}, true},
        {{"Spine", "Pelvis"}, false},
        {{"Pelvis", "Nobody"}, false},
    };
    for (const Case& kCase : aCases)
    {
        NiPointer<NiSequence> spSequence = new NiSequence("Test");
        for (const char* pcName : kCase.kNames)
            spSequence->AddObject(pcName, MakeMoveController({{0.0f, NiPoint3(0, 0, 0)}}));
        CHECK(k.spManager->AddSequence(spSequence, true) == kCase.bBinds);
        // A sequence that could not bind is not tied to this manager.
        CHECK((spSequence->GetManager() != nullptr) == kCase.bBinds);
        // Empties the manager for the next case, since all the cases use the name "Test".
        k.spManager->RemoveAllSequences();
    }
}

TEST_CASE("key-frame manager: start, play, cross-fade into a second sequence and stop")
{
    StartAnimation();
    Figure k = BuildFigure();
    LoadBoth(k);
    CHECK(k.spManager->GetSequenceCount() == 2);

    // Started for the time of the first update: its first pose at once, and a blend source.
    REQUIRE(k.spManager->ActivateSequence("Run", nullptr, 0.0f));
    // A sequence that is already started refuses a second start, so a caller has to stop it first.
    CHECK_FALSE(k.spManager->ActivateSequence("Run", nullptr, 0.0f));
    k.spRoot->Update(0.0f);
    CHECK(Near(k.pkPelvis->GetTranslate(), NiPoint3(0, 0, 0)));
    CHECK(Near(k.pkSpine->GetTranslate(), NiPoint3(0, 1, 0)));
    // Run, Walk and the temporary blend source, which is kept in the manager under its own name
    // like any other sequence.
    CHECK(k.spManager->GetSequenceCount() == 3);
    NiSequence* pkFirstSource = k.spManager->GetSequence("TempBlendSource");
    REQUIRE(pkFirstSource);
    CHECK(pkFirstSource->GetState() == NiSequence::BLEND_SOURCE);
    // Half a second into linear keys one second apart: the pelvis is halfway from 0 to 2, the
    // spine halfway from 0 to 1.
    k.spRoot->Update(0.5f);
    CHECK(Near(k.pkPelvis->GetTranslate(), NiPoint3(1, 0, 0)));
    CHECK(Near(k.pkSpine->GetTranslate(), NiPoint3(0, 1, 0.5f)));
    k.spRoot->Update(1.0f);
    CHECK(Near(k.pkPelvis->GetTranslate(), NiPoint3(2, 0, 0)));

    // Stopped: its controllers leave the figure and nothing moves any more.
    REQUIRE(k.spManager->DeactivateSequence("Run"));
    CHECK_FALSE(k.spManager->DeactivateSequence("Run"));
    // Stopping takes the sequence's controllers off the nodes but leaves the last pose, which is
    // why the pelvis is still at (2,0,0) after the next update.
    CHECK(k.pkPelvis->GetFirstController() == nullptr);
    k.spRoot->Update(1.25f);
    CHECK(Near(k.pkPelvis->GetTranslate(), NiPoint3(2, 0, 0)));

    // "Walk" for time 2, its first update at 1.25 with the figure standing at (2,0,0): a
    // cross-fade to its first pose (0,5,0) that ends at 2, then it plays.
    REQUIRE(k.spManager->ActivateSequence("Walk", nullptr, 2.0f));
    // The fade begins at this update, not at ActivateSequence. The blend source takes the pose
    // found now, so the pelvis does not jump.
    k.spRoot->Update(1.25f);
    CHECK(Near(k.pkPelvis->GetTranslate(), NiPoint3(2, 0, 0)));
    // The new start's blend source replaced the old one.
    CHECK(k.spManager->GetSequenceCount() == 3);
    NiSequence* pkSecondSource = k.spManager->GetSequence("TempBlendSource");
    REQUIRE(pkSecondSource);
    // The partner is what a fading sequence blends from, so it must be the source made by this
    // start and not the one left over from "Run".
    CHECK(k.spManager->GetSequence("Walk")->GetPartner() == pkSecondSource);
    // The fade lasts from 1.25 to 2, so 1.625 is its middle: half of (2,0,0) plus half of (0,5,0)
    // is (1,2.5,0). At 2.5 "Walk" is 0.5 s in, and at 3.5 it is past its last key and holds it.
    const struct
    {
        float fTime;
        NiPoint3 kPelvis;
    } aSteps[] = {{1.625f, NiPoint3(1, 2.5f, 0)},
                  {2.0f, NiPoint3(0, 5, 0)},
                  {2.5f, NiPoint3(0, 5.5f, 0)},
                  {3.5f, NiPoint3(0, 6, 0)}};
    for (const auto& kStep : aSteps)
    {
        CAPTURE(kStep.fTime);
        k.spRoot->Update(kStep.fTime);
        CHECK(Near(k.pkPelvis->GetTranslate(), kStep.kPelvis, 1e-4f));
    }
    REQUIRE(k.spManager->DeactivateSequence("Walk"));
    k.spRoot->Update(4.0f);
    CHECK(Near(k.pkPelvis->GetTranslate(), NiPoint3(0, 6, 0)));

    // Stop then start again: it restarts at the new time.
    REQUIRE(k.spManager->ActivateSequence("Run", nullptr, 10.0f));
    // The first update comes exactly at the start time, so there is no fade left and 0.25 s later
    // the pelvis is a quarter of the way to 2.
    k.spRoot->Update(10.0f);
    k.spRoot->Update(10.25f);
    CHECK(Near(k.pkPelvis->GetTranslate(), NiPoint3(0.5f, 0, 0)));
}

TEST_CASE("key-frame manager: a start already past plays at once; a text key gives the starting point")
{
    StartAnimation();
    Figure k = BuildFigure();
    LoadBoth(k);
    REQUIRE(k.spManager->ActivateSequence("Run", nullptr, 1.0f));
    // The start time 1 has passed by 0.5 s at the first update, so there is nothing to fade: no
    // blend source is made and the sequence is already halfway, at x = 1.
    k.spRoot->Update(1.5f);
    CHECK(k.spManager->GetSequence("TempBlendSource") == nullptr);
    CHECK(Near(k.pkPelvis->GetTranslate(), NiPoint3(1, 0, 0)));
    REQUIRE(k.spManager->DeactivateSequence("Run"));

    // "kick" lies at 0.5 s of the sequence: started there at time 3.
    struct Case
    {
        const char* pcTextKey;
        float fTime;
        float fPelvisX;
    };
    // The text key's time is added to the time since the start, and x is twice the sum: "kick" at
    // 3.25 gives 0.5 + 0.25 = 0.75, so 1.5. A key that is not found acts like no key, from the
    // beginning: 0.25 gives 0.5.
    for (const Case& kCase : {Case{"kick", 3.0f, 1.0f}, Case{"kick", 3.25f, 1.5f}, Case{"end", 3.0f, 2.0f},
                              Case{"no such key", 3.25f, 0.5f}, Case{nullptr, 3.25f, 0.5f}})
    {
        CAPTURE(kCase.pcTextKey ? kCase.pcTextKey : "(none)");
        REQUIRE(k.spManager->ActivateSequence("Run", kCase.pcTextKey, 3.0f));
        // Makes the start happen at 3 in every case, so the second update measures only the time
        // since then.
        k.spRoot->Update(3.0f);
        k.spRoot->Update(kCase.fTime);
        CHECK(Near(k.pkPelvis->GetTranslate(), NiPoint3(kCase.fPelvisX, 0, 0)));
        // Needed before the next case, because a sequence still running cannot be started again.
        REQUIRE(k.spManager->DeactivateSequence("Run"));
    }
}

TEST_CASE("key-frame manager: a sequence cross-fading from a blend source the next start replaced")
{
    StartAnimation();
    Figure k = BuildFigure();
    LoadBoth(k);
    // Run fades in from time 1 to 3; Walk starts at 1.5 and replaces Run's blend source.
    REQUIRE(k.spManager->ActivateSequence("Run", nullptr, 3.0f));
    k.spRoot->Update(1.0f);
    // Held here so that the old source outlives its replacement; otherwise a new one could get the
    // same address and the comparison below would mean nothing.
    NiPointer<NiSequence> spRunSource = k.spManager->GetSequence("TempBlendSource");
    REQUIRE(spRunSource);
    REQUIRE(k.spManager->ActivateSequence("Walk", nullptr, 2.5f));
    // Run's fade goes on until 3, so at this point two fades overlap, each needing its own source
    // although both sources have the same name.
    k.spRoot->Update(1.5f);
    NiSequence* pkRun = k.spManager->GetSequence("Run");
    CHECK(k.spManager->GetSequence("TempBlendSource") != spRunSource);
    // Drops the test's own hold, so that from here on the old source lives only if "Run" itself
    // keeps it.
    spRunSource = nullptr;
    // Run still fades from the time its own source was made.
    REQUIRE(pkRun->GetPartner());
    // The source's activation time is where the fade begins. Had Run been moved to Walk's source
    // it would be 1.5, and the blend would jump.
    CHECK(pkRun->GetPartner()->GetActivationTime() == 1.0f);
    k.spRoot->Update(2.0f);
    // Past the end of both fades, 2.5 and 3, so Run must have left its blend.
    k.spRoot->Update(3.5f);
    CHECK(k.spManager->GetSequence("Run")->GetState() == NiSequence::STARTED);
}

TEST_CASE("key-frame manager: a higher-priority controller on an object keeps a sequence off it")
{
    StartAnimation();
    Figure k = BuildFigure();
    LoadBoth(k);
    NiPointer<NiKeyframeController> spHeld = MakeMoveController({{0.0f, NiPoint3(9, 9, 9)}});
    spHeld->SetPriority(1);
    // Switched off, it never writes (9,9,9), so the pelvis shows whether the sequence was kept
    // away without being moved by the controller that keeps it away.
    spHeld->SetActive(false);
    spHeld->AttachToTarget(k.pkPelvis);
    REQUIRE(k.spManager->ActivateSequence("Run", nullptr, 0.0f));
    k.spRoot->Update(0.0f);
    k.spRoot->Update(0.5f);
    // Without the held controller "Run" would have the pelvis at (1,0,0) by now.
    CHECK(Near(k.pkPelvis->GetTranslate(), NiPoint3(0, 0, 0)));
    // Priority is decided for each object, so the rest of the sequence plays on.
    CHECK(Near(k.pkSpine->GetTranslate(), NiPoint3(0, 1, 0.5f)));
}

TEST_CASE("key-frame manager: the record round-trips, embedded and external entries, and binds after load")
{
    StartAnimation();
    Figure k = BuildFigure();
    LoadBoth(k);
    // A sequence with a file name is saved as an external entry, while one without, like "Run", is
    // embedded in the record.
    k.spManager->GetSequence("Walk")->SetFileName("walk.kf");
    const std::vector<unsigned char> kBytes = SaveObjects({k.spRoot.operator NiNode*()});
    // The external entry names a file that is not there: the manager loads without it.
    std::vector<NiPointer<NiObject>> kLoaded;
    REQUIRE(LoadObjects(kBytes, kLoaded));
    NiNode* pkRoot = NiDynamicCast<NiNode>(static_cast<NiObject*>(kLoaded[0]));
    REQUIRE(pkRoot);
    NiKeyframeManager* pkManager = NiDynamicCast<NiKeyframeManager>(pkRoot->GetFirstController());
    REQUIRE(pkManager);
    CHECK(pkManager->GetSequenceCount() == 1);
    REQUIRE(pkManager->GetSequence("Run"));
    CHECK(pkManager->GetSequence("Run")->EqualTo(k.spManager->GetSequence("Run")));
    // Starting and moving the loaded figure shows that the embedded sequence was bound to the
    // loaded nodes, not merely read.
    REQUIRE(pkManager->ActivateSequence("Run", nullptr, 0.0f));
    pkRoot->Update(0.0f);
    pkRoot->Update(0.5f);
    CHECK(Near(NiDynamicCast<NiNode>(pkRoot->FindByName("Pelvis"))->GetTranslate(), NiPoint3(1, 0, 0)));
}

TEST_CASE("key-frame manager: a clone binds its sequences to the cloned figure")
{
    StartAnimation();
    Figure k = BuildFigure();
    LoadBoth(k);
    // Binding goes by name, so the copied nodes must still be found as "Pelvis" and "Spine". The
    // mode is set by a static call and affects later clones as well, so it is put back right after
    // the copy.
    NiObjectNET::SetCloneNameMode(1);
    NiPointer<NiNode> spCopy = static_cast<NiNode*>(k.spRoot->Clone());
    NiObjectNET::SetCloneNameMode(0);
    NiKeyframeManager* pkManager = NiDynamicCast<NiKeyframeManager>(spCopy->GetFirstController());
    REQUIRE(pkManager);
    CHECK(pkManager->GetSequenceCount() == 2);
    REQUIRE(pkManager->ActivateSequence("Walk", nullptr, 0.0f));
    spCopy->Update(0.0f);
    spCopy->Update(0.5f);
    CHECK(Near(NiDynamicCast<NiNode>(spCopy->FindByName("Pelvis"))->GetTranslate(), NiPoint3(0, 5.5f, 0)));
    // Only the copy was updated; if the cloned sequence were still bound to the original nodes,
    // this pelvis would have moved.
    CHECK(Near(k.pkPelvis->GetTranslate(), NiPoint3(0, 0, 0)));
}

TEST_CASE("key-frame manager: external file names from a record stay inside the game's folders")
{
    // Two dots are refused only as a whole path step, so "run..kf" passes while "a/../../b.kf"
    // does not. Both kinds of slash count, and drive, host and root paths are refused, as are an
    // empty name and none at all.
    const struct
    {
        const char* pcName;
        bool bAccepted;
    } aCases[] = {{"anims\\run.kf", true}, {"run..kf", true},     {"..\\run.kf", false},
                  {"a/../../b.kf", false}, {"c:\\run.kf", false}, {"\\\\host\\run.kf", false},
                  {"/etc/run.kf", false},  {"", false},           {nullptr, false}};
    for (const auto& kCase : aCases)
    {
        CAPTURE(kCase.pcName ? kCase.pcName : "(none)");
        CHECK(NiKeyframeManager::IsAcceptableSequenceFile(kCase.pcName) == kCase.bAccepted);
    }
}

TEST_CASE("key-frame manager: an older record with two embedded sequences yields both, each with its objects")
{
    StartAnimation();
    const unsigned int uiV = kOldVersion;
    RecordBytes k;
    // iData is the index of the key data record in the file; links between records are such
    // indices, with -1 for none.
    const auto Controller = [&k](int iData)
    { k.Str("NiKeyframeController").I32(-1).U16(12).F32(1).F32(0).F32(0).F32(1).I32(-1).I32(iData); };
    const auto Data = [&k](float fX)
    {
        // Two linear position keys, (fX,0,0) at time 0 and (fX,1,0) at time 1; fX tells the two
        // controllers' data apart.
        k.Str("NiKeyframeData").U32(0);
        k.U32(2).U32(NiAnimationKey::KEY_LINEAR).F32(0).F32(fX).F32(0).F32(0).F32(1).F32(fX).F32(1).F32(0);
        k.U32(0);
    };
    // Six records, and their order fixes the links: 0 the manager, 1 the text keys, 2 and 3 the
    // controllers, 4 and 5 their data. Adding or moving a record means renumbering the links.
    k.Header(uiV, 6);
    k.Str("NiKeyframeManager").I32(-1).U16(12).F32(1).F32(0).F32(0).F32(1).I32(-1).U32(2);
    // "Run" links to text keys 1 and controller 2; "Nod" below has no text keys (-1) and
    // controller 3. If the reader took one field too many or too few in the first entry, the
    // second would come out wrong.
    k.U8(0).Str("Run").U32(0).I32(1).U32(1).Str("Pelvis").I32(2);
    k.U8(0).Str("Nod").U32(0).I32(-1).U32(1).Str("Spine").I32(3);
    k.Str("NiTextKeyExtraData").I32(-1).U32(0).U32(2).F32(0).Str("go").F32(1).I32(0);
    Controller(4);
    Controller(5);
    Data(3);
    Data(7);
    k.U32(1).I32(0);

    std::vector<NiPointer<NiObject>> kLoaded;
    REQUIRE(LoadObjects(k.m_kBytes, kLoaded));
    NiPointer<NiKeyframeManager> spManager =
        NiDynamicCast<NiKeyframeManager>(static_cast<NiObject*>(kLoaded[0]));
    REQUIRE(spManager);
    REQUIRE(spManager->GetSequenceCount() == 2);
    NiSequence* pkRun = spManager->GetSequence("Run");
    NiSequence* pkNod = spManager->GetSequence("Nod");
    REQUIRE(pkRun);
    REQUIRE(pkNod);
    REQUIRE(pkRun->GetNumNames() == 1);
    CHECK(strcmp(pkRun->GetNameAt(0), "Pelvis") == 0);
    REQUIRE(pkRun->GetTextKeys());
    CHECK(pkRun->GetTextKeys()->GetNumKeys() == 2);
    // A text of length 0 is no text.
    CHECK(pkRun->GetTextKeys()->GetKeys()[1].m_pcText == nullptr);
    CHECK(pkNod->GetTextKeys() == nullptr);
    CHECK(strcmp(pkNod->GetNameAt(0), "Spine") == 0);
    REQUIRE(pkNod->GetControllerAt(0));
    // Each entry has to keep its own controller link; shared data would mean both entries had been
    // given the same one.
    CHECK(pkNod->GetControllerAt(0)->GetData() != pkRun->GetControllerAt(0)->GetData());

    // Put on a figure, it plays: the manager is written back in the newer layout.
    Figure kFigure = BuildFigure();
    kFigure.spManager->RemoveAllSequences();
    // The manager is about to let go of its sequences, so this pointer keeps "Run" alive until the
    // other manager takes it.
    NiPointer<NiSequence> spRun = pkRun;
    // Frees the sequence from the manager it was loaded with before it is added to a second one.
    spManager->RemoveAllSequences();
    REQUIRE(kFigure.spManager->AddSequence(spRun, true));
    REQUIRE(kFigure.spManager->ActivateSequence("Run", "go", 0.0f));
    kFigure.spRoot->Update(0.0f);
    kFigure.spRoot->Update(0.5f);
    // fX is 3 for "Run", and "go" lies at time 0, so half a second in y is halfway from 0 to 1.
    CHECK(Near(kFigure.pkPelvis->GetTranslate(), NiPoint3(3, 0.5f, 0)));
}

TEST_CASE(
    "key-frame manager: sequences load from key-frame files of both layouts; a file naming itself stops")
{
    StartAnimation();
    // The resource base becomes the current folder, which is where WriteLooseFile puts its files.
    UseWorkFolderForResources();
    REQUIRE(WriteLooseFile("run.kf", RunFile()));
    REQUIRE(WriteLooseFile("walk.kf", WalkFile()));
    Figure k = BuildFigure();
    REQUIRE(k.spManager->LoadSequence("run.kf", nullptr, 0, true));
    // The name given replaces the stored "Walk", so from here on the sequence is found only as
    // "Stroll".
    REQUIRE(k.spManager->LoadSequence("walk.kf", "Stroll", 0, true));
    // A file that cannot be found adds nothing, as the count of 2 below confirms.
    CHECK_FALSE(k.spManager->LoadSequence("missing.kf", nullptr, 0, true));
    CHECK(k.spManager->GetSequenceCount() == 2);
    REQUIRE(k.spManager->GetSequence("Run"));
    CHECK(strcmp(k.spManager->GetSequence("Run")->GetFileName(), "run.kf") == 0);
    REQUIRE(k.spManager->ActivateSequence("Stroll", nullptr, 0.0f));
    k.spRoot->Update(0.0f);
    k.spRoot->Update(0.5f);
    CHECK(Near(k.pkPelvis->GetTranslate(), NiPoint3(0, 5.5f, 0)));

    // A figure whose manager names its own file as an external sequence file.
    k.spManager->DeactivateSequence("Stroll");
    // Saved as an external entry, "Run" becomes just this file name, and the file of that name
    // holds the very manager that asks for it.
    k.spManager->GetSequence("Run")->SetFileName("loop.kf");
    REQUIRE(WriteLooseFile("loop.kf", SaveObjects({k.spRoot.operator NiNode*()})));
    NiStream kStream;
    // Loading the file meets the manager, which asks for the same file again. The check is that
    // this comes to an end and the outer load still succeeds.
    REQUIRE(kStream.LoadFile("loop.kf"));
    // The pack state is shared, so it is closed here and later tests do not look for resources in
    // this folder.
    NiFile::ClosePack();
}
