// 28 figures of 30 bones, each with two sequences on every bone, updated for 10,000 frames at
// 60 frames a second: one sequence plays throughout, the other restarts every second with a
// quarter-second cross-fade. Prints figure updates per second (a match needs 28 per frame).
// Run: BUILD_DIR=<build> scripts/bench.sh keyframes
#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/anim/controllers/NiKeyframeController.h"
#include "libs/engine/anim/data/NiKeyframeData.h"
#include "libs/engine/anim/keys/NiPosKey.h"
#include "libs/engine/anim/keys/NiRotKey.h"
#include "libs/engine/anim/sequences/NiKeyframeManager.h"
#include "libs/engine/anim/sequences/NiSequence.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/scene/NiNode.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// The benchmark builds its figures in full, then times only sequence switching and scene updates.
// MakeFigure creates the bones and a manager for them, and MakeSequence fills each sequence with
// one controller per bone, tied to its bone by name. In the timed loop a figure's manager restarts
// a sequence first and the figure's root is updated afterwards, so the change takes effect in the
// same frame.
const unsigned int kFigures = 28;
const unsigned int kBones = 30;
const unsigned int kKeys = 16;
const int kFrames = 10000;
const float kFrameTime = 1.0f / 60.0f;

// Used both to name the bones and to add controllers to a sequence; the two must agree or a
// controller finds no bone.
std::string BoneName(unsigned int i)
{
    return "Bone" + std::to_string(i);
}

// A looping controller of kKeys rotation and position keys over one second.
NiKeyframeController* MakeController(unsigned int uiBone, float fPhase)
{
    // Both arrays are handed to the key data below and are not freed here.
    NiRotKey* pkRot = new NiRotKey[kKeys];
    NiPosKey* pkPos = new NiPosKey[kKeys];
    for (unsigned int k = 0; k < kKeys; ++k)
    {
        // Dividing by kKeys - 1 puts key 0 at time 0 and key 15 at exactly 1, with 1/15 second
        // between keys.
        const float fTime = static_cast<float>(k) / static_cast<float>(kKeys - 1);
        // The sine covers one full turn, so the last key matches the first and the loop wraps
        // without a jump. The angle stays within 0.5 either way, and the bone number shifts the
        // curve so that bones differ.
        const float fAngle = 0.5f * NiSin(fTime * kTwoPi + fPhase + static_cast<float>(uiBone));
        NiQuaternion kQuat;
        kQuat.FromAngleAxis(fAngle, NiPoint3(0.0f, 0.0f, 1.0f));
        pkRot[k] = NiRotKey(fTime, kQuat);
        pkPos[k] = NiPosKey(fTime, NiPoint3(fAngle, 1.0f, 0.1f * static_cast<float>(uiBone)));
    }
    NiKeyframeData* pkData = new NiKeyframeData;
    pkData->ReplaceRotationKeys(pkRot, kKeys, NiAnimationKey::KEY_LINEAR);
    pkData->ReplacePositionKeys(pkPos, kKeys, NiAnimationKey::KEY_LINEAR);
    NiKeyframeController* pkController = new NiKeyframeController;
    pkController->SetData(pkData);
    // Frame times run to about 167 seconds while the keys cover one, so without looping the keys
    // would soon run out.
    pkController->SetCycleType(NiTimeController::LOOP);
    return pkController;
}

NiSequence* MakeSequence(const char* pcName, float fPhase)
{
    NiSequence* pkSequence = new NiSequence(pcName);
    for (unsigned int i = 0; i < kBones; ++i)
        pkSequence->AddObject(BoneName(i).c_str(), MakeController(i, fPhase));
    return pkSequence;
}

// A chain of bones under the root, named in pre-order.
NiNode* MakeFigure(NiKeyframeManager*& pkManager)
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("Figure");
    NiNode* pkParent = pkRoot;
    for (unsigned int i = 0; i < kBones; ++i)
    {
        NiNode* pkBone = new NiNode;
        pkBone->SetName(BoneName(i).c_str());
        pkParent->AttachChild(pkBone);
        // Every fifth bone ends a chain and the next one hangs from the root again: Bone0 to
        // Bone4, Bone5 to Bone9 and so on, six chains of five.
        pkParent = (i % 5 == 4) ? pkRoot : pkBone;
    }
    pkManager = new NiKeyframeManager(pkRoot);
    pkManager->AddSequence(MakeSequence("Run", 0.0f), true);
    // The phase differs from that of "Run", so the two sequences pull the bones to different
    // poses.
    pkManager->AddSequence(MakeSequence("Wave", 1.0f), true);
    return pkRoot;
}

} // namespace

int main()
{
    NiEngineStartup();
    NiAnimationStartup();
    std::vector<NiPointer<NiNode>> kFigureRoots;
    std::vector<NiKeyframeManager*> kManagers;
    for (unsigned int f = 0; f < kFigures; ++f)
    {
        NiKeyframeManager* pkManager = nullptr;
        // MakeFigure sets pkManager through its reference, so this call must come before the
        // pointer is stored or used.
        kFigureRoots.push_back(MakeFigure(pkManager));
        kManagers.push_back(pkManager);
        pkManager->ActivateSequence("Run", nullptr, 0.0f);
        pkManager->ActivateSequence("Wave", nullptr, 0.0f);
    }

    const auto kStart = std::chrono::steady_clock::now();
    for (int iFrame = 0; iFrame < kFrames; ++iFrame)
    {
        // Computed from the frame number rather than summed, so rounding errors do not build up
        // over the run.
        const float fTime = static_cast<float>(iFrame) * kFrameTime;
        for (unsigned int f = 0; f < kFigures; ++f)
        {
            // Staggers the restarts so that at most one figure restarts in a frame: figure 3 does
            // so at frames 3, 63, 123. Frame 0 is left out because the sequences were activated
            // just before the loop.
            if (iFrame % 60 == static_cast<int>(f % 60) && iFrame > 0)
            {
                kManagers[f]->DeactivateSequence("Wave");
                // The last argument is a point in time, not a length: figure 3 at frame 63 is at
                // 1.05 s and passes 1.30 s.
                kManagers[f]->ActivateSequence("Wave", nullptr, fTime + 0.25f);
            }
            kFigureRoots[f]->Update(fTime);
        }
    }
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    const double dUpdates = static_cast<double>(kFigures) * kFrames;
    // The milliseconds are for one frame of all 28 figures: a run of 2 seconds prints 140,000
    // updates/s and 0.20 ms.
    printf(
        "keyframes: %u figures x %u bones x 2 sequences, %d frames: %.0f figure updates/s (%.2f ms per 28)\n",
        kFigures, kBones, kFrames, dUpdates / dSeconds, dSeconds * 1000.0 / kFrames);
    return 0;
}
