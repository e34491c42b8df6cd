// The fountain scene (box emitter on an emitter node, gravity, floor plane, colour keys,
// grow and fade): a scene-file round trip, its particles after fixed steps against values
// worked out from the update rules, the seeded emission, the bad records a file may carry.
#include "tests/libs/engine/anim/anim_test_support.h"
#include "tests/libs/engine/anim/particles/particle_test_support.h"

#include "libs/engine/core/collision/CollisionTestRecord.h"
#include "libs/engine/core/scene/ScenePicker.h"
#include "tools/scenetool/ParticleScene.h"

#include <doctest/doctest.h>

#include <cmath>
#include <string>

namespace
{

struct Scene
{
    NiPointer<NiNode> m_spRoot;
    NiParticles* m_pkParticles;
    NiParticleSystemController* m_pkSystem;

    explicit Scene(NiNode* pkRoot)
        : m_spRoot(pkRoot)
    {
        m_pkParticles = static_cast<NiParticles*>(pkRoot->FindByName("fountain"));
        m_pkSystem = static_cast<NiParticleSystemController*>(m_pkParticles->GetFirstController());
    }
    // Updates the scene at 0, 0.1, ... up to step uiLast.
    void StepTo(unsigned int uiFirst, unsigned int uiLast)
    {
        for (unsigned int k = uiFirst; k <= uiLast; ++k)
            m_spRoot->Update(0.1f * static_cast<float>(k));
    }
    NiParticlesData* Data() const { return m_pkParticles->GetParticleData(); }
};

std::vector<unsigned char> SaveRoot(NiNode* pkRoot)
{
    return SaveObjects({NiPointer<NiObject>(pkRoot)});
}

NiNode* LoadRoot(const std::vector<unsigned char>& kBytes)
{
    std::vector<NiPointer<NiObject>> kLoaded;
    if (!LoadObjects(kBytes, kLoaded) || kLoaded.size() != 1)
        return nullptr;
    NiNode* pkRoot = NiDynamicCast<NiNode>(kLoaded[0].Get());
    if (pkRoot)
        pkRoot->AddReference(); // kept alive past kLoaded; the caller's pointer takes it over
    return pkRoot;
}

// Adopts a node that LoadRoot handed over with one reference.
NiPointer<NiNode> Adopt(NiNode* pkRoot)
{
    NiPointer<NiNode> spRoot = pkRoot;
    if (pkRoot)
        pkRoot->ReleaseReference();
    return spRoot;
}

struct Expected
{
    float x, y, z, red, size;
};

} // namespace

TEST_CASE("particle scene: the scene file round-trips, before and while particles live")
{
    StartAnimation();
    for (unsigned int uiSteps : {0u, 12u})
    {
        CAPTURE(uiSteps);
        Scene kBuilt(BuildParticleScene());
        if (uiSteps)
            kBuilt.StepTo(0, uiSteps);
        const std::vector<unsigned char> kBytes = SaveRoot(kBuilt.m_spRoot);
        REQUIRE(!kBytes.empty());
        NiPointer<NiNode> spLoaded = Adopt(LoadRoot(kBytes));
        REQUIRE(spLoaded);
        CHECK(spLoaded->EqualTo(kBuilt.m_spRoot));
        CHECK(SaveRoot(spLoaded) == kBytes);
        Scene kLoaded(spLoaded.Get());
        CHECK(kLoaded.m_pkSystem->GetLiveCount() == kBuilt.m_pkSystem->GetLiveCount());
        CHECK(kLoaded.Data()->GetActiveVertexCount() == kBuilt.m_pkSystem->GetLiveCount());
    }
}

TEST_CASE("particle scene: positions, colours and sizes after fixed steps follow the update rules")
{
    // Worked out step by step from the emission, gravity, floor, colour and grow/fade rules
    // with the system's generator at its default seed: five particles (the restart's and one
    // per 1/12 s up to 0.35 s), rising at 2 units/s from a 2 x 1 x 0.5 box 5 units up, falling
    // at 8 units/s^2, bouncing off z = 0 at half speed.
    const Expected aAtStep10[] = {{-0.299417f, -0.020127f, 2.797981f, 0.750000f, 1.000000f},
                                  {-0.392010f, 0.013535f, 2.499220f, 0.729429f, 1.000000f},
                                  {-0.761834f, -0.054308f, 3.595556f, 0.772334f, 0.910664f},
                                  {-0.667531f, 0.107166f, 4.433918f, 0.799703f, 0.801188f},
                                  {0.039766f, 0.302606f, 4.242312f, 0.808095f, 0.767618f}};
    const Expected aAtStep30[] = {{-0.299417f, -0.020127f, 0.071252f, 0.250000f, 1.000000f},
                                  {-0.392010f, 0.013535f, 0.456669f, 0.229429f, 0.917716f},
                                  {-0.761834f, -0.054308f, 0.396234f, 0.272334f, 1.000000f},
                                  {-0.667531f, 0.107166f, 0.203727f, 0.299703f, 1.000000f},
                                  {0.039766f, 0.302606f, 0.290105f, 0.308095f, 1.000000f}};
    StartAnimation();
    Scene kScene(BuildParticleScene());
    kScene.StepTo(0, 10);
    for (const Expected* pkTable : {aAtStep10, aAtStep30})
    {
        if (pkTable == aAtStep30)
            kScene.StepTo(11, 30);
        NiParticlesData* pkData = kScene.Data();
        REQUIRE(kScene.m_pkSystem->GetLiveCount() == 5);
        REQUIRE(pkData->GetActiveVertexCount() == 5);
        for (unsigned int i = 0; i < 5; ++i)
        {
            CAPTURE(i);
            const NiPoint3& kPosition = pkData->GetVertices()[i];
            CHECK(kPosition.x == doctest::Approx(pkTable[i].x).epsilon(1e-4));
            CHECK(kPosition.y == doctest::Approx(pkTable[i].y).epsilon(1e-4));
            // A crossing point lies on the floor up to rounding; when rounding puts it below,
            // the floor rule lifts it by 0.001, once per bounce.
            CHECK(std::fabs(kPosition.z - pkTable[i].z) <= 0.0031f);
            CHECK(pkData->GetColors()[i].r == doctest::Approx(pkTable[i].red).epsilon(1e-4));
            CHECK(pkData->GetColors()[i].r + pkData->GetColors()[i].b == doctest::Approx(1.0f));
            CHECK(pkData->GetSizes()[i] == doctest::Approx(pkTable[i].size).epsilon(1e-4));
            CHECK(kPosition.z > 0.0f); // the floor held
        }
    }
    // Every particle outlives its 4 s: all are gone by 4.5 s, data and records alike.
    kScene.StepTo(31, 45);
    CHECK(kScene.m_pkSystem->GetLiveCount() == 0);
    CHECK(kScene.Data()->GetActiveVertexCount() == 0);
}

TEST_CASE("particle scene: the same seed gives the same particles, another seed others")
{
    StartAnimation();
    auto Run = [](unsigned int uiSeed)
    {
        Scene kScene(BuildParticleScene());
        kScene.m_pkSystem->SetRandomSeed(uiSeed);
        kScene.StepTo(0, 8);
        std::vector<float> kValues;
        for (unsigned int i = 0; i < kScene.Data()->GetActiveVertexCount(); ++i)
        {
            const NiPoint3& kPoint = kScene.Data()->GetVertices()[i];
            kValues.insert(kValues.end(), {kPoint.x, kPoint.y, kPoint.z});
        }
        return kValues;
    };
    const std::vector<float> kFirst = Run(7);
    CHECK(kFirst.size() == 15);
    CHECK(Run(7) == kFirst);
    CHECK(Run(8) != kFirst);
}

TEST_CASE("particle scene: counts a file cannot hold fail the load")
{
    StartAnimation();
    Scene kBuilt(BuildParticleScene());
    kBuilt.m_pkSystem->SetSpawning(1.0f, 0, 0.0f, 0.375f); // a marker just before the counts
    kBuilt.m_pkSystem->SetInitialSize(0.4375f);            // the data's radius, before its active count
    kBuilt.StepTo(0, 3);
    const std::vector<unsigned char> kGood = SaveRoot(kBuilt.m_spRoot);
    REQUIRE(Adopt(LoadRoot(kGood)));

    struct RadiusAndActive
    {
        float fRadius;
        unsigned short usActive;
    } kData = {0.4375f, kBuilt.m_pkSystem->GetLiveCount()};
    const long lCounts = FindBytes(kGood, 0.375f) + 4; // capacity, live, then the records
    long lActive = -1;
    for (size_t i = 0; i + 6 <= kGood.size() && lActive < 0; ++i)
        if (memcmp(&kGood[i], &kData.fRadius, 4) == 0 && memcmp(&kGood[i + 4], &kData.usActive, 2) == 0)
            lActive = static_cast<long>(i) + 4;
    REQUIRE(lCounts > 4);
    REQUIRE(lActive > 4);
    const unsigned short usCapacity = ParticleSceneSetup::kCapacity;
    struct BadRecord
    {
        const char* pcName;
        long lOffset;
        unsigned short usValue;
    };
    const BadRecord aBad[] = {
        {"more live records than records", lCounts + 2, static_cast<unsigned short>(usCapacity + 1)},
        {"a capacity beyond the bytes left", lCounts, 60000},
        {"a live record naming a vertex past the records", lCounts + 4 + 38, usCapacity},
        {"an active count above the vertices", lActive, static_cast<unsigned short>(usCapacity + 5)},
    };
    for (const BadRecord& kCase : aBad)
    {
        CAPTURE(kCase.pcName);
        std::vector<unsigned char> kBytes = kGood;
        PutBytes(kBytes, kCase.lOffset, kCase.usValue);
        CHECK_FALSE(LoadRoot(kBytes));
    }
    // Links that loop: the system as its own companion, the first modifier as its own next.
    const long lCompanion = lCounts + 4 + 40 * usCapacity;
    const std::string kText(kGood.begin(), kGood.end());
    const long lName = static_cast<long>(kText.find("fountain"));
    const long lGravityNext = static_cast<long>(kText.find("NiGravity")) + 9;
    REQUIRE(lName > 0);
    REQUIRE(lGravityNext > 9);
    int iSystemId = 0;
    int iGravityId = 0;
    memcpy(&iSystemId, &kGood[static_cast<size_t>(lName + 8 + 4)], 4); // after the extra-data link
    memcpy(&iGravityId, &kGood[static_cast<size_t>(lCompanion + 4)], 4);
    int iNoCompanion = 0;
    int iGravityNext = 0;
    memcpy(&iNoCompanion, &kGood[static_cast<size_t>(lCompanion)], 4);
    memcpy(&iGravityNext, &kGood[static_cast<size_t>(lGravityNext)], 4);
    REQUIRE(iNoCompanion == -1); // the offsets name the link fields
    REQUIRE(iGravityNext > 0);
    REQUIRE(iGravityNext != iGravityId);
    struct BadLink
    {
        const char* pcName;
        long lOffset;
        int iValue;
    };
    for (const BadLink& kCase : {BadLink{"companion loop", lCompanion, iSystemId},
                                 BadLink{"modifier loop", lGravityNext, iGravityId}})
    {
        CAPTURE(kCase.pcName);
        std::vector<unsigned char> kBytes = kGood;
        PutBytes(kBytes, kCase.lOffset, kCase.iValue);
        CHECK_FALSE(LoadRoot(kBytes));
    }

    // Cut anywhere inside the records: the load fails, never reads past the input.
    for (long lEnd = lCounts; lEnd < lCounts + 4 + 40 * usCapacity; lEnd += 97)
    {
        std::vector<unsigned char> kBytes(kGood.begin(), kGood.begin() + lEnd);
        CHECK_FALSE(LoadRoot(kBytes));
    }
}

TEST_CASE("particle scene: a cloned system runs on data of its own")
{
    StartAnimation();
    Scene kSource(BuildParticleScene());
    kSource.StepTo(0, 5);
    const int iNameMode = NiObjectNET::GetCloneNameMode();
    NiObjectNET::SetCloneNameMode(1);
    NiPointer<NiNode> spCopy = static_cast<NiNode*>(kSource.m_spRoot->Clone());
    NiObjectNET::SetCloneNameMode(iNameMode);
    Scene kCopy(spCopy.Get());
    REQUIRE(kCopy.m_pkSystem != kSource.m_pkSystem);
    CHECK(kCopy.Data() != kSource.Data());
    CHECK(kCopy.Data()->EqualTo(kSource.Data()));
    CHECK(kCopy.m_pkSystem->GetLiveCount() == kSource.m_pkSystem->GetLiveCount());
    // The copy's emitter is the copied emitter node, not the source's.
    CHECK(kCopy.m_pkSystem->GetEmitter() == spCopy->FindByName("fountain_emitter"));
    kCopy.StepTo(6, 9);
    CHECK(kSource.m_pkSystem->GetLiveCount() == kSource.Data()->GetActiveVertexCount());
    CHECK(kCopy.m_pkSystem->GetLiveCount() == kCopy.Data()->GetActiveVertexCount());
}

TEST_CASE("particle scene: a fixed bound stays put and the world bound follows the emitter")
{
    StartAnimation();
    Scene kScene(BuildParticleScene());
    kScene.m_pkSystem->SetStaticBound(true);
    kScene.m_pkSystem->ComputeStaticBound();
    const NiBound kFixed = kScene.Data()->GetBound();
    CHECK(kFixed.GetRadius() > 0.0f);
    NiAVObject* pkEmitter = kScene.m_spRoot->FindByName("fountain_emitter");
    for (float fX : {0.0f, 3.0f})
    {
        CAPTURE(fX);
        pkEmitter->SetTranslate(NiPoint3(fX, 0.0f, ParticleSceneSetup::kEmitterHeight));
        kScene.StepTo(fX == 0.0f ? 0 : 6, fX == 0.0f ? 5 : 9);
        CHECK(kScene.Data()->GetBound() == kFixed);
        CHECK(kScene.m_pkParticles->GetEmitterOffset() == pkEmitter);
        const NiPoint3 kShift = kScene.m_pkParticles->GetWorldBound().GetCenter() - kFixed.GetCenter();
        CHECK(kShift.x == doctest::Approx(fX));
        CHECK(kShift.z == doctest::Approx(ParticleSceneSetup::kEmitterHeight));
    }
}

TEST_CASE("particle scene: particles are neither picked nor collided with")
{
    // Two particle clouds on the same spot, moving into each other.
    ParticleRig kRig(4), kOther(4);
    for (ParticleRig* pkRig : {&kRig, &kOther})
    {
        for (unsigned short i = 0; i < 4; ++i)
            pkRig->Place(i, NiPoint3(float(i), 0.0f, 0.0f), NiPoint3(0, 0, 0));
        pkRig->Data()->SetActiveVertexCount(4);
        pkRig->m_pkParticles->GetModelData()->SetBound(NiBound(NiPoint3(1.5f, 0, 0), 2.0f));
        pkRig->m_spRoot->Update(0.0f);
    }
    REQUIRE(kRig.m_pkParticles->GetWorldBound().GetRadius() > 0.0f);

    ScenePicker kPicker;
    kPicker.m_iIntersectionKind = 1;
    kPicker.m_spRoot = kRig.m_spRoot;
    CHECK_FALSE(kPicker.PickObjects(NiPoint3(1, 0, 5), NiPoint3(0, 0, -1)));
    CHECK(kPicker.GetResultCount() == 0);
    kPicker.m_iIntersectionKind = 0;
    CHECK_FALSE(kRig.m_pkParticles->FindRayIntersections(NiPoint3(1, 0, 5), NiPoint3(0, 0, -1), kPicker));

    CollisionQuerySide kThis, kThat;
    kThis.m_pkRoot = kThis.m_pkObject = kRig.m_pkParticles;
    kThat.m_pkRoot = kThat.m_pkObject = kOther.m_pkParticles;
    CHECK_FALSE(kRig.m_pkParticles->TestCollisions(1.0f, kThis, kThat));
    CHECK(kRig.m_pkParticles->FindCollisions(1.0f, kThis, kThat) == 0);
}
