// The footballer's key-frame sequences, made from the animations of the figure sources: one
// key-frame controller per bone of the skeleton (in the order a sequence binds them) turning
// the bone through the poses at their key times, the hips also moving; a repeating animation
// loops, any other holds its last pose. And the writer of the whole figure: "player1.nif" and
// one key-frame file per animation.
#pragma once

#include "tools/scenetool/FigureSource.h"

#include "libs/engine/core/math/NiQuaternion.h"

#include <string>
#include <vector>

class NiSequence;

// The joint's turn of a pose: about x, then y, then z (degrees).
NiQuaternion FootballerJointTurn(const NiPoint3& kDegrees);
// The sequence named as the animation (count 0).
NiSequence* BuildFootballerSequence(const FigureSource::Animation& kAnimation);
// Reads the source files, then writes "player1.nif" and every animation's file into the folder
// (scrambled as the game reads loose files unless plain); false with the reason.
bool WriteFootballerFiles(const std::vector<std::string>& kSourceFiles, const std::string& kFolder, bool bScrambled,
                          std::string& kError);
