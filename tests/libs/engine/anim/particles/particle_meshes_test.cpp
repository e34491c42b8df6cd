// Mesh particles: the meshes move with the packed live range, each new particle gets its own
// copy of the modifier's mesh placed at the particle, and the data's record round-trips.
#include "tests/libs/engine/anim/anim_test_support.h"

#include "libs/engine/anim/particles/NiParticleMeshModifier.h"
#include "libs/engine/anim/particles/NiParticleMeshes.h"
#include "libs/engine/anim/particles/NiParticleSystemController.h"

#include <doctest/doctest.h>

namespace
{

// Makes data with positions only, without normals or colours. Every vertex starts out active,
// which is why removing one of four leaves an active count of 3.
NiParticleMeshesData* MakeMeshData(unsigned short usCount)
{
    return new NiParticleMeshesData(usCount, new NiPoint3[usCount], nullptr, nullptr);
}

// The new node has no owner yet, so the caller must store it in a smart pointer or hand it to an
// object that keeps it.
NiNode* Named(const char* pcName)
{
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    return pkNode;
}

} // namespace

TEST_CASE("particle meshes: removal moves the last mesh into the gap; a lower active count releases meshes")
{
    NiPointer<NiParticleMeshesData> spData = MakeMeshData(4);
    const char* apcNames[] = {"m0", "m1", "m2", "m3"};
    // These references keep the meshes alive once the data lets go of them, so the parent of a
    // removed mesh can still be read.
    NiPointer<NiNode> aspMeshes[4];
    for (unsigned short i = 0; i < 4; ++i)
    {
        aspMeshes[i] = Named(apcNames[i]);
        spData->SetParticleMesh(i, aspMeshes[i]);
    }
    CHECK(spData->GetMeshesChanged());
    // The container's slots match the vertex indices. Removing particle 1 detaches m1, moves m3
    // from slot 3 into slot 1 and leaves slot 3 empty.
    spData->RemoveParticle(1);
    NiNode* pkContainer = spData->GetContainer();
    CHECK(pkContainer->GetAt(1) == aspMeshes[3]);
    CHECK(pkContainer->GetAt(3) == nullptr);
    CHECK(aspMeshes[1]->GetParent() == nullptr);
    CHECK(spData->GetActiveVertexCount() == 3);
    // Slots 1 and 2, now holding m3 and m2, fall outside the live range and are released; only m0
    // remains.
    spData->SetActiveVertexCount(1);
    CHECK(pkContainer->GetChildCount() == 1);
    CHECK(pkContainer->GetAt(0) == aspMeshes[0]);

    // Each live mesh sits at its particle, scaled by radius x size.
    spData->GetVertices()[0] = NiPoint3(1.0f, 2.0f, 3.0f);
    // The radius is negative on purpose: -2 x 0.25 is -0.5, and the mesh must get the absolute
    // value 0.5 as its scale.
    spData->SetRadius(-2.0f);
    spData->GetSizes()[0] = 0.25f;
    spData->UpdateMeshes();
    CHECK(aspMeshes[0]->GetTranslate() == NiPoint3(1.0f, 2.0f, 3.0f));
    CHECK(aspMeshes[0]->GetScale() == 0.5f);
}

TEST_CASE("particle meshes: every particle gets its own mesh copy; without meshes it gets none")
{
    StartAnimation();
    for (bool bWithMesh : {true, false})
    {
        CAPTURE(bWithMesh);
        NiPointer<NiNode> spRoot = new NiNode;
        NiParticleMeshes* pkParticles = new NiParticleMeshes(MakeMeshData(6));
        spRoot->AttachChild(pkParticles);
        NiParticleSystemController* pkSystem = new NiParticleSystemController;
        pkSystem->SetKeyTimeRange(0.0f, 10.0f);
        pkSystem->AttachToTarget(pkParticles);
        pkSystem->SetStaticBound(false);
        pkSystem->SetLifetime(5.0f, 0.0f);
        pkSystem->SetBirthRate(20.0f, true);
        pkSystem->SetEmitTimes(0.0f, 1.0f);
        pkSystem->SetSpeed(1.0f);
        NiParticleMeshModifier* pkModifier = new NiParticleMeshModifier;
        if (bWithMesh)
            pkModifier->AddMesh(Named("spark"));
        pkModifier->AttachToSystem(pkSystem);
        spRoot->Update(0.0f);
        // The first update starts the system; this one covers 0.2 s at 20 particles per second,
        // enough for several particles within the capacity of 6.
        spRoot->Update(0.2f);
        NiParticleMeshesData* pkData = static_cast<NiParticleMeshesData*>(pkParticles->GetModelData());
        const unsigned short usLive = pkSystem->GetLiveCount();
        // Slots 0 and 1 are read below, so fewer than two live particles would make those checks
        // meaningless.
        REQUIRE(usLive >= 2);
        NiNode* pkContainer = pkData->GetContainer();
        CHECK(pkContainer->GetChildCount() == (bWithMesh ? usLive : 0u));
        if (!bWithMesh)
            continue;
        // A scene node has one parent slot at a time, so a single shared mesh could not serve two
        // particles; the two slots must hold different nodes.
        CHECK(pkContainer->GetAt(0) != pkContainer->GetAt(1));
        // The container follows the geometry; each mesh sits at its particle.
        CHECK(pkContainer->GetAt(1)->GetTranslate() == pkData->GetVertices()[1]);
        CHECK(pkParticles->GetWorldBound() == pkContainer->GetWorldBound());
    }
}

TEST_CASE("particle meshes: the data record with its container round-trips")
{
    StartAnimation();
    NiPointer<NiParticleMeshesData> spData = MakeMeshData(3);
    spData->SetParticleMesh(0, Named("m0"));
    // Slot 1 is left empty, so the record also has to carry a gap between two meshes.
    spData->SetParticleMesh(2, Named("m2"));
    std::vector<NiPointer<NiObject>> kLoaded;
    REQUIRE(LoadObjects(SaveObjects({NiPointer<NiObject>(spData.Get())}), kLoaded));
    REQUIRE(kLoaded.size() == 1);
    CHECK(kLoaded[0]->EqualTo(spData));
    NiParticleMeshesData* pkLoaded = NiDynamicCast<NiParticleMeshesData>(kLoaded[0].Get());
    REQUIRE(pkLoaded);
    // Only filled slots are counted, so the two meshes give 2 although the data has three
    // vertices.
    CHECK(pkLoaded->GetContainer()->GetChildCount() == 2);
}
