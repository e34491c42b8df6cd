// Particle data: the packed live range, the active-count clamp, the record's presence flags.
#include "tests/libs/engine/anim/anim_test_support.h"

#include "libs/engine/anim/particles/NiRotatingParticlesData.h"

#include <doctest/doctest.h>

namespace
{

NiRotatingParticlesData* MakeData(unsigned short usCount)
{
    NiPoint3* pkVertices = new NiPoint3[usCount];
    NiPoint3* pkNormals = new NiPoint3[usCount];
    NiColorA* pkColors = new NiColorA[usCount];
    NiRotatingParticlesData* pkData = new NiRotatingParticlesData(usCount, pkVertices, pkNormals, pkColors);
    for (unsigned short i = 0; i < usCount; ++i)
    {
        const float f = static_cast<float>(i);
        pkVertices[i] = NiPoint3(f, 0.0f, 0.0f);
        pkNormals[i] = NiPoint3(0.0f, f, 0.0f);
        pkColors[i] = NiColorA(f, f, f, f);
        pkData->GetSizes()[i] = 10.0f + f;
        pkData->GetRotations()[i] = NiQuaternion(f, 0.0f, 0.0f, 0.0f);
    }
    return pkData;
}

// The particle index whose values vertex i carries (every array must agree).
float Origin(const NiRotatingParticlesData& kData, unsigned int i)
{
    const float f = kData.GetVertices()[i].x;
    CHECK(kData.GetNormals()[i].y == f);
    CHECK(kData.GetColors()[i].a == f);
    CHECK(kData.GetSizes()[i] == 10.0f + f);
    CHECK(kData.GetRotations()[i].m_fW == f);
    return f;
}

} // namespace

TEST_CASE("particle data: removal keeps the live range packed in every array")
{
    struct Case
    {
        unsigned short usRemove;
        float afAfter[4]; // origins of vertices 0-3 after the removal
        unsigned short usActive;
    };
    const Case aCases[] = {
        {1, {0, 4, 2, 3}, 4}, // the last live particle moves into the gap
        {4, {0, 1, 2, 3}, 4}, // the last one itself: only the count drops
        {0, {4, 1, 2, 3}, 4},
        {7, {0, 1, 2, 3}, 5}, // past the live range: nothing
    };
    for (const Case& kCase : aCases)
    {
        CAPTURE(kCase.usRemove);
        NiPointer<NiRotatingParticlesData> spData = MakeData(6);
        spData->SetActiveVertexCount(5);
        spData->RemoveParticle(kCase.usRemove);
        CHECK(spData->GetActiveVertexCount() == kCase.usActive);
        for (unsigned int i = 0; i < 4; ++i)
            CHECK(Origin(*spData, i) == kCase.afAfter[i]);
    }
    NiPointer<NiRotatingParticlesData> spData = MakeData(3);
    spData->SetActiveVertexCount(900);
    CHECK(spData->GetActiveVertexCount() == 3);
}

TEST_CASE("particle data: records round-trip; missing sizes and rotations load as 1 and identity")
{
    StartAnimation();
    NiPointer<NiRotatingParticlesData> spData = MakeData(4);
    spData->SetRadius(0.25f);
    spData->SetActiveVertexCount(2);
    std::vector<NiPointer<NiObject>> kLoaded;
    REQUIRE(LoadObjects(SaveObjects({NiPointer<NiObject>(spData.Get())}), kLoaded));
    REQUIRE(kLoaded.size() == 1);
    CHECK(kLoaded[0]->EqualTo(spData));

    // A default-made data object has neither array: the file says so, the loader fills them.
    NiPointer<NiRotatingParticlesData> spBare = new NiRotatingParticlesData;
    spBare->ReplaceArrays(3, new NiPoint3[3], nullptr, nullptr, nullptr);
    REQUIRE(LoadObjects(SaveObjects({NiPointer<NiObject>(spBare.Get())}), kLoaded));
    const NiRotatingParticlesData* pkLoaded = NiDynamicCast<NiRotatingParticlesData>(kLoaded[0].Get());
    REQUIRE(pkLoaded);
    REQUIRE(pkLoaded->GetSizes());
    REQUIRE(pkLoaded->GetRotations());
    for (unsigned int i = 0; i < 3; ++i)
    {
        CHECK(pkLoaded->GetSizes()[i] == 1.0f);
        CHECK(pkLoaded->GetRotations()[i] == kIdentityQuaternion);
    }
}
