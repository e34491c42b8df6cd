// The bone level-of-detail controller: which bones keep the selective-update bit and which
// shapes are shown with which skin instance at each level; the level stored in a scene file or
// a clone is applied; damaged records fail the load.
#include "tests/libs/engine/anim/figure_support.h"

#include "libs/engine/anim/controllers/NiBoneLODController.h"
#include "libs/engine/core/geometry/NiTriShape.h"

#include <doctest/doctest.h>

#include <cstring>

namespace
{

const unsigned short kUpdate = NiAVObject::SELECTIVE_UPDATE;

NiTriShape* MakeShape(const char* pcName, NiNode* pkParent)
{
    NiPoint3* pkVerts = new NiPoint3[3]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)};
    NiTriShape* pkShape =
        new NiTriShape(3, pkVerts, nullptr, nullptr, nullptr, 1, new unsigned short[3]{0, 1, 2});
    pkShape->SetName(pcName);
    pkParent->AttachChild(pkShape);
    return pkShape;
}

NiSkinInstance* MakeSkin(NiNode* pkRoot, NiAVObject* pkBone)
{
    NiSkinInstance* pkSkin = new NiSkinInstance(new NiSkinData(NiTransform(), 1), pkRoot);
    pkSkin->SetBone(0, pkBone);
    return pkSkin;
}

// Root "Figure" with bones "Bone0".."Bone2" (one per bone group), shapes "Fine" (level 0) and
// "Coarse" (levels 1 and 2, with a skin instance per level) and "Spare" (managed, no level).
struct LODFigure
{
    NiPointer<NiNode> spRoot;
    NiBoneLODController* pkLOD;
    NiNode* apkBones[3];
    NiTriShape* pkFine;
    NiTriShape* pkCoarse;
    NiTriShape* pkSpare;
    NiSkinInstance* apkSkins[3];

    explicit LODFigure(int iStoredLOD = -1)
    {
        spRoot = MakeNode("Figure");
        NiNode* pkParent = spRoot;
        const char* apcNames[3] = {"Bone0", "Bone1", "Bone2"};
        for (unsigned int i = 0; i < 3; ++i)
            pkParent = apkBones[i] = MakeNode(apcNames[i], pkParent);
        pkFine = MakeShape("Fine", spRoot);
        pkCoarse = MakeShape("Coarse", spRoot);
        pkSpare = MakeShape("Spare", spRoot);
        pkLOD = new NiBoneLODController;
        pkLOD->SetNumLODs(3);
        for (unsigned int i = 0; i < 3; ++i)
        {
            pkLOD->AddBone(i, apkBones[i]);
            apkSkins[i] = MakeSkin(spRoot, apkBones[i]);
        }
        pkLOD->AddSkinRecord(0, pkFine, apkSkins[0]);
        pkLOD->AddSkinRecord(1, pkCoarse, apkSkins[1]);
        pkLOD->AddSkinRecord(2, pkCoarse, apkSkins[2]);
        for (NiGeometry* pkShape : {static_cast<NiGeometry*>(pkFine), static_cast<NiGeometry*>(pkCoarse),
                                    static_cast<NiGeometry*>(pkSpare)})
            pkLOD->AddShape(pkShape);
        pkLOD->SetStoredLOD(iStoredLOD);
        pkLOD->AttachToTarget(spRoot);
    }
};

// Bit 4 on the bones of groups 0..2, then the shown shape (none for -1) and its skin instance.
void CheckLevel(NiNode* pkRoot, int iLOD, NiSkinInstance* const* apkSkins)
{
    CAPTURE(iLOD);
    const char* apcBones[3] = {"Bone0", "Bone1", "Bone2"};
    for (int i = 0; i < 3; ++i)
    {
        CAPTURE(i);
        NiAVObject* pkBone = pkRoot->FindByName(apcBones[i]);
        REQUIRE(pkBone);
        CHECK(((pkBone->GetFlags() & kUpdate) != 0) == (iLOD >= 0 && i >= iLOD));
    }
    NiGeometry* pkFine = NiDynamicCast<NiGeometry>(pkRoot->FindByName("Fine"));
    NiGeometry* pkCoarse = NiDynamicCast<NiGeometry>(pkRoot->FindByName("Coarse"));
    NiGeometry* pkSpare = NiDynamicCast<NiGeometry>(pkRoot->FindByName("Spare"));
    REQUIRE((pkFine && pkCoarse && pkSpare));
    CHECK(pkFine->GetAppCulled() == (iLOD != 0));
    CHECK(pkCoarse->GetAppCulled() == (iLOD < 1));
    CHECK(pkSpare->GetAppCulled());
    CHECK(((pkFine->GetFlags() & kUpdate) != 0) == (iLOD == 0));
    CHECK(((pkCoarse->GetFlags() & kUpdate) != 0) == (iLOD >= 1));
    if (iLOD == 0)
        CHECK(pkFine->GetSkinInstance() == apkSkins[0]);
    if (iLOD >= 1)
        CHECK(pkCoarse->GetSkinInstance() == apkSkins[iLOD]);
}

NiBoneLODController* FindLOD(NiNode* pkRoot)
{
    return NiDynamicCast<NiBoneLODController>(pkRoot->GetFirstController());
}

} // namespace

TEST_CASE("bone LOD: levels switch the bones' update bit and the shown shapes")
{
    StartAnimation();
    LODFigure kFigure;
    NiBoneLODController* pkLOD = kFigure.pkLOD;
    CHECK(pkLOD->GetLOD() == -1);

    // Finer to coarser and back; -1 hides every managed shape and clears every bone.
    for (int iLOD : {1, 0, 2, -1, 1})
    {
        pkLOD->SetLOD(iLOD);
        CHECK(pkLOD->GetLOD() == iLOD);
        CheckLevel(kFigure.spRoot, iLOD, kFigure.apkSkins);
    }

    // Out of range or already in force: nothing changes (a flag set by hand stays).
    kFigure.apkBones[0]->SetFlags(kFigure.apkBones[0]->GetFlags() | kUpdate);
    for (int iLOD : {1, 3, -2, 100})
    {
        pkLOD->SetLOD(iLOD);
        CHECK(pkLOD->GetLOD() == 1);
        CHECK((kFigure.apkBones[0]->GetFlags() & kUpdate) != 0);
    }

    // Without levels every request is ignored.
    pkLOD->SetNumLODs(0);
    pkLOD->SetLOD(0);
    CHECK(pkLOD->GetLOD() == 1);
    CHECK(kFigure.pkFine->GetAppCulled());
    CHECK(kFigure.pkFine->GetSkinInstance() == kFigure.apkSkins[0]);
}

TEST_CASE("bone LOD: the stored level is applied after loading and after cloning")
{
    StartAnimation();
    LODFigure kFigure(2);
    CHECK(kFigure.pkLOD->GetLOD() == 2);
    CHECK_FALSE(kFigure.pkCoarse->GetAppCulled()); // stored only, not applied yet
    CHECK_FALSE(kFigure.pkFine->GetAppCulled());

    const std::vector<unsigned char> kBytes = SaveObjects({kFigure.spRoot.operator NiNode*()});
    REQUIRE_FALSE(kBytes.empty());
    std::vector<NiPointer<NiObject>> kLoaded;
    REQUIRE(LoadObjects(kBytes, kLoaded));
    REQUIRE(kLoaded.size() == 1);
    NiNode* pkLoaded = NiDynamicCast<NiNode>(static_cast<NiObject*>(kLoaded[0]));
    REQUIRE(pkLoaded);
    NiBoneLODController* pkLoadedLOD = FindLOD(pkLoaded);
    REQUIRE(pkLoadedLOD);
    CHECK(pkLoadedLOD->GetLOD() == 2);
    REQUIRE(pkLoadedLOD->GetSkinGroupCount() == 3);
    const NiBoneLODController::SkinSet* pkLevel2 = pkLoadedLOD->GetSkinGroup(2);
    REQUIRE(pkLevel2);
    REQUIRE(pkLevel2->size() == 1);
    NiSkinInstance* apkLoadedSkins[3] = {pkLoadedLOD->GetSkinGroup(0)->front().m_spSkinInstance,
                                         pkLoadedLOD->GetSkinGroup(1)->front().m_spSkinInstance,
                                         pkLevel2->front().m_spSkinInstance};
    CheckLevel(pkLoaded, 2, apkLoadedSkins);
    // The original was never applied (its shapes and bones keep their flags), so compare with
    // a second load of the same bytes.
    std::vector<NiPointer<NiObject>> kAgain;
    REQUIRE(LoadObjects(kBytes, kAgain));
    CHECK(kAgain[0]->EqualTo(pkLoaded));
    CHECK_FALSE(kAgain[0]->EqualTo(kFigure.spRoot));
    NiTArray<char*> kLines;
    pkLoadedLOD->DescribeFields(kLines);
    bool bLevelLine = false;
    for (unsigned int i = 0; i < kLines.GetSize(); ++i)
    {
        bLevelLine = bLevelLine || strcmp(kLines.GetAt(i), "m_iLOD = 2") == 0;
        delete[] kLines.GetAt(i);
    }
    CHECK(bLevelLine);

    // A clone applies the level to its own bones and shapes, with skin instances over its bones.
    NiObjectNET::SetCloneNameMode(1);
    NiPointer<NiNode> spCopy = static_cast<NiNode*>(kFigure.spRoot->Clone());
    NiObjectNET::SetCloneNameMode(0);
    NiBoneLODController* pkCopyLOD = FindLOD(spCopy);
    REQUIRE(pkCopyLOD);
    REQUIRE(pkCopyLOD != kFigure.pkLOD);
    NiSkinInstance* pkCopySkin = pkCopyLOD->GetSkinGroup(2)->front().m_spSkinInstance;
    REQUIRE(pkCopySkin);
    CHECK(pkCopySkin != kFigure.apkSkins[2]);
    CHECK(pkCopySkin->GetBones()[0] == spCopy->FindByName("Bone2"));
    NiSkinInstance* apkCopySkins[3] = {pkCopyLOD->GetSkinGroup(0)->front().m_spSkinInstance,
                                       pkCopyLOD->GetSkinGroup(1)->front().m_spSkinInstance, pkCopySkin};
    CheckLevel(spCopy, 2, apkCopySkins);
    CHECK(pkCopyLOD->GetBoneGroup(0)->front() == spCopy->FindByName("Bone0"));
    CHECK_FALSE(kFigure.pkFine->GetAppCulled()); // the original is untouched
}

TEST_CASE("bone LOD: counts past the bytes left and links of the wrong kind fail the load")
{
    StartAnimation();
    // Distinctive level fields mark where the group counts start; one bone, skin record and
    // shape, so the record's tail reads: 1, 1, bone, 1, 1, shape, skin, 1, shape.
    NiPointer<NiNode> spRoot = MakeNode("Figure");
    NiNode* pkBone = MakeNode("Bone", spRoot);
    NiTriShape* pkShape = MakeShape("Shape", spRoot);
    NiBoneLODController* pkLOD = new NiBoneLODController;
    pkLOD->SetStoredLOD(0x5A5A5A5A);
    pkLOD->SetNumLODs(0x00A5A5A5);
    pkLOD->AddBone(0, pkBone);
    pkLOD->AddSkinRecord(0, pkShape, MakeSkin(spRoot, pkBone));
    pkLOD->AddShape(pkShape);
    pkLOD->AttachToTarget(spRoot);
    const std::vector<unsigned char> kBytes = SaveObjects({spRoot.operator NiNode*()});
    const unsigned char acMark[8] = {0x5A, 0x5A, 0x5A, 0x5A, 0xA5, 0xA5, 0xA5, 0x00};
    size_t uiAt = 0;
    while (uiAt + 8 <= kBytes.size() && memcmp(&kBytes[uiAt], acMark, 8) != 0)
        ++uiAt;
    REQUIRE(uiAt + 8 + 9 * 4 <= kBytes.size());
    const size_t uiTail = uiAt + 8;
    std::vector<NiPointer<NiObject>> kLoaded;
    REQUIRE(LoadObjects(kBytes, kLoaded));

    auto PutWord = [](std::vector<unsigned char>& kData, size_t uiOffset, unsigned int uiValue)
    {
        for (unsigned int i = 0; i < 4; ++i)
            kData[uiOffset + i] = static_cast<unsigned char>(uiValue >> (8 * i));
    };
    auto Word = [&](size_t uiOffset)
    {
        return kBytes[uiOffset] | kBytes[uiOffset + 1] << 8 | kBytes[uiOffset + 2] << 16 |
               kBytes[uiOffset + 3] << 24;
    };
    struct Damage
    {
        const char* pcName;
        unsigned int uiWord; // index of the word after the level fields
        unsigned int uiValue;
    };
    const unsigned int uiShapeId = static_cast<unsigned int>(Word(uiTail + 5 * 4));
    const unsigned int uiSkinId = static_cast<unsigned int>(Word(uiTail + 6 * 4));
    const Damage akDamage[] = {
        {"bone groups", 0, 0x40000000u},
        {"bones in a group", 1, 0x3FFFFFFFu},
        {"skin groups", 3, 0xFFFFFFFFu},
        {"skin records", 4, 0x20000000u},
        {"shapes", 7, 0x7FFFFFFFu},
        {"skin link names a shape", 6, uiShapeId},
        {"shape link names a skin", 5, uiSkinId},
        {"bone link names a skin", 2, uiSkinId},
    };
    for (const Damage& k : akDamage)
    {
        CAPTURE(k.pcName);
        std::vector<unsigned char> kBad = kBytes;
        PutWord(kBad, uiTail + 4 * k.uiWord, k.uiValue);
        CHECK_FALSE(LoadObjects(kBad, kLoaded));
    }
}
