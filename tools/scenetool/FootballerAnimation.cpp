/*
 * Turns parsed animations into key-frame sequences and writes them, with the figure, as scene
 * files. WriteFootballerFiles reads and parses all sources first, then saves the figure and one
 * file for each animation. BuildFootballerSequence makes a controller for each joint and files it
 * under the bone's name, which ties the keys to the figure's nodes.
 */
#include "tools/scenetool/FootballerAnimation.h"

#include "tools/scenetool/FootballerFigure.h"
#include "tools/scenetool/SceneFiles.h"

#include "libs/engine/anim/controllers/NiKeyframeController.h"
#include "libs/engine/anim/data/NiKeyframeData.h"
#include "libs/engine/anim/keys/NiPosKey.h"
#include "libs/engine/anim/keys/NiRotKey.h"
#include "libs/engine/anim/sequences/NiSequence.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"


using namespace FootballerSkeleton;

namespace
{
const float kRadiansPerDegree = 3.14159265f / 180.0f;

NiQuaternion Turn(float fDegrees, const NiPoint3& kAxis)
{
    NiQuaternion kTurn;
    kTurn.FromAngleAxis(fDegrees * kRadiansPerDegree, kAxis);
    return kTurn;
}

// Fractions become seconds: 0.5 of a 2 s animation gives a key at 1 s. Parse has made sure of at
// least two rising keys from 0 to 1, so the curves span the whole length; rotations and places use
// the same times.
NiKeyframeController* BuildBoneController(const FigureSource::Animation& kAnimation, int iJoint)
{
    const unsigned int uiKeys = static_cast<unsigned int>(kAnimation.keys.size());
    NiRotKey* pkTurns = new NiRotKey[uiKeys];
    for (unsigned int i = 0; i < uiKeys; ++i)
    {
        const FigureSource::Key& kKey = kAnimation.keys[i];
        pkTurns[i] = NiRotKey(kKey.fraction * kAnimation.length, FootballerJointTurn(kKey.pose.angles[iJoint]));
    }
    NiKeyframeData* pkData = new NiKeyframeData;
    pkData->ReplaceRotationKeys(pkTurns, uiKeys, NiAnimationKey::KEY_LINEAR);
    // Every bone holds its rest place; the hips also carry the poses' moves.
    NiPosKey* pkPlaces = new NiPosKey[uiKeys];
    for (unsigned int i = 0; i < uiKeys; ++i)
    {
        const FigureSource::Key& kKey = kAnimation.keys[i];
        NiPoint3 kPlace = RestOffset(iJoint);
        if (iJoint == HIPS)
            kPlace = kPlace + kKey.pose.move * kUnitsPerMetre;
        pkPlaces[i] = NiPosKey(kKey.fraction * kAnimation.length, kPlace);
    }
    pkData->ReplacePositionKeys(pkPlaces, uiKeys, NiAnimationKey::KEY_LINEAR);

    NiKeyframeController* pkController = new NiKeyframeController;
    pkController->SetData(pkData);
    pkController->SetCycleType(kAnimation.loop ? NiTimeController::LOOP : NiTimeController::CLAMP);
    return pkController;
}

} // namespace

// The rightmost factor acts first, so the joint turns about x, then y, then z; swapping factors
// can change the pose as soon as two angles are not zero.
NiQuaternion FootballerJointTurn(const NiPoint3& kDegrees)
{
    return Turn(kDegrees.z, NiPoint3(0.0f, 0.0f, 1.0f)) * Turn(kDegrees.y, NiPoint3(0.0f, 1.0f, 0.0f)) *
           Turn(kDegrees.x, NiPoint3(1.0f, 0.0f, 0.0f));
}

NiSequence* BuildFootballerSequence(const FigureSource::Animation& kAnimation)
{
    NiSequence* pkSequence = new NiSequence(kAnimation.name.c_str());
    // Joints that the poses leave at rest get keys too, so the sequence also sets them.
    for (int iJoint = 0; iJoint < JOINT_COUNT; ++iJoint)
        pkSequence->AddObject(BoneName(iJoint), BuildBoneController(kAnimation, iJoint));
    return pkSequence;
}

bool WriteFootballerFiles(const std::vector<std::string>& kSourceFiles, const std::string& kFolder, bool bScrambled,
                          std::string& kError)
{
    std::vector<FigureSource::Text> kTexts;
    for (const std::string& kPath : kSourceFiles)
    {
        kTexts.push_back(FigureSource::Text{kPath, ""});
        if (!ReadSourceFile(kPath, kTexts.back().text))
        {
            kError = "cannot read " + kPath;
            return false;
        }
    }
    std::vector<FigureSource::Animation> kAnimations;
    // Nothing is written until the sources parse, so an error in them leaves the folder as it was.
    if (!FigureSource::Parse(kTexts, kAnimations, kError))
        return false;
    NiPointer<NiNode> spFigure = BuildFootballerFigure();
    if (!SaveSceneObjects({spFigure}, kFolder + "/player1.nif", bScrambled, kError))
        return false;
    for (const FigureSource::Animation& kAnimation : kAnimations)
    {
        // The pointer lets go of the sequence at the end of each pass. A failed save ends the run,
        // and files written before it stay.
        NiPointer<NiSequence> spSequence = BuildFootballerSequence(kAnimation);
        if (!SaveSceneObjects({spSequence}, kFolder + "/" + kAnimation.file, bScrambled, kError))
            return false;
    }
    return true;
}
