// Software-deforms a 10,000-vertex mesh weighted to 30 bones (three bones per vertex) 1,000
// times and prints vertices per second, beside the plain point-transform routine over the
// same vertices; the ratio is the cost of skinning over one rigid transform.
// Run: BUILD_DIR=<build> scripts/bench.sh skinning
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/math/NiTransformRoutines.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/scene/NiNode.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

// The weight lists below store vertex indices as unsigned short, so the count must stay within
// 65,535.
const unsigned short kVertices = 10000;
const unsigned int kBones = 30;
const int kRounds = 1000;

// Returns the time for all kRounds calls together, not for one, so callers must divide work summed
// over every round by it.
template <class F>
double SecondsFor(F&& fnWork)
{
    const auto kStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i)
        fnWork();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

} // namespace

int main()
{
    NiEngineStartup();

    std::vector<NiPoint3> kPositions(kVertices), kNormals(kVertices, NiPoint3(0.0f, 0.0f, 1.0f));
    // Spreads the vertices over a 100 by 100 grid with a small ripple in z: vertex 1234 lands at
    // (3.4, 1.2, 0.1).
    for (unsigned int i = 0; i < kVertices; ++i)
        kPositions[i] = NiPoint3(float(i % 100) * 0.1f, float(i / 100) * 0.1f, float(i % 7) * 0.05f);

    // Vertex i: 0.5 on bone i % 30, 0.3 on the next bone, 0.2 on the one after.
    NiPointer<NiSkinData> spData = new NiSkinData(NiTransform(), kBones);
    // SetBoneWeights takes its weights bone by bone, so the per-vertex pattern is turned round
    // into one list per bone. Vertex 29 goes to bones 29, 0 and 1; each bone ends up with about
    // 1,000 entries.
    std::vector<std::vector<NiSkinData::VertexWeight>> kWeights(kBones);
    const float afShares[3] = {0.5f, 0.3f, 0.2f};
    for (unsigned int i = 0; i < kVertices; ++i)
        for (unsigned int k = 0; k < 3; ++k)
            kWeights[(i + k) % kBones].push_back({static_cast<unsigned short>(i), afShares[k]});
    for (unsigned int b = 0; b < kBones; ++b)
        spData->SetBoneWeights(b, static_cast<unsigned short>(kWeights[b].size()), kWeights[b].data());

    NiPointer<NiNode> spRoot = new NiNode;
    NiPointer<NiSkinInstance> spSkin = new NiSkinInstance(spData, spRoot);
    // Every bone gets its own rotation and offset, so the blended transforms differ: bone 29 turns
    // 1.45 radians and sits at (29, 14.5, 0).
    for (unsigned int b = 0; b < kBones; ++b)
    {
        NiNode* pkBone = new NiNode;
        NiMatrix3 kRotate;
        kRotate.MakeZRotation(0.05f * float(b));
        pkBone->SetRotate(kRotate);
        pkBone->SetTranslate(NiPoint3(float(b), 0.5f * float(b), 0.0f));
        spRoot->AttachChild(pkBone);
        spSkin->SetBone(b, pkBone);
    }
    spRoot->SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
    // Has to follow the last local transform change, because world transforms are derived from the
    // local ones here.
    spRoot->Update(0.0f);

    // Sized before the clock starts, so no run pays for allocation.
    std::vector<NiPoint3> kOut(kVertices), kOutNormals(kVertices);
    const double dSkin = SecondsFor(
        [&]() { spSkin->DeformVertices(kPositions.data(), nullptr, kVertices, kOut.data(), nullptr, 12); });
    const double dSkinNormals = SecondsFor(
        [&]()
        {
            spSkin->DeformVertices(kPositions.data(), kNormals.data(), kVertices, kOut.data(),
                                   kOutNormals.data(), 12);
        });
    const NiTransform& kWorld = spRoot->GetWorldTransform();
    const double dPlain =
        SecondsFor([&]() { g_pfnTransformPoints(kVertices, kPositions.data(), kOut.data(), kWorld); });

    // 10,000 vertices times 1,000 rounds is 10 million; a run of 0.5 s therefore prints 20 million
    // per second.
    const double dTotal = double(kVertices) * kRounds;
    printf("mesh: %u vertices, %u bones, 3 weights per vertex, %d rounds\n", kVertices, kBones, kRounds);
    printf("skin positions:         %12.0f vertices per second\n", dTotal / dSkin);
    printf("skin positions+normals: %12.0f vertices per second\n", dTotal / dSkinNormals);
    printf("plain point transform:  %12.0f vertices per second\n", dTotal / dPlain);
    // Both runs handle the same number of vertices, so the ratio of rates is the inverse ratio of
    // times: 0.5 s against 0.1 s gives 5.00.
    printf("ratio plain / skin:     %12.2f\n", dSkin / dPlain);
    return 0;
}
