// FigureSource: the footballer's animations as readable text, poses of joint angles and the
// poses an animation passes through over its length.
//
//   # comment
//   pose <name> [from <pose>]        starts a pose: every joint at rest, or as the named pose
//     <joint> <x> [<y> [<z>]]        the joint's turn in degrees about the figure's right (x),
//                                    front (y) and up (z) axes, made in the order x, y, z;
//                                    a positive x swings a hanging limb forward and leans the
//                                    trunk back
//     move <x> <y> <z>               the hips moved from their rest place, in metres
//   animation <name> <file> <length> [loop]
//                                    starts an animation: sequence name, key-frame file, length
//                                    in seconds, and whether it repeats
//     key <fraction> <pose>          the pose at that fraction of the length; the first key is
//                                    at 0, the last at 1, the fractions rise
//
// Joints: hips, spine, neck, head, l_upperarm, l_forearm, l_hand, r_upperarm, r_forearm,
// r_hand, l_thigh, l_calf, l_foot, r_thigh, r_calf, r_foot (l the figure's left side).
#pragma once

#include "tools/scenetool/FootballerSkeleton.h"

#include <string>
#include <vector>

namespace FigureSource
{
struct Pose
{
    std::string name;
    NiPoint3 angles[FootballerSkeleton::JOINT_COUNT]; // degrees
    NiPoint3 move;                                    // metres
    Pose();
};

struct Key
{
    float fraction;
    Pose pose;
};

struct Animation
{
    std::string name;
    std::string file;
    float length = 0.0f;
    bool loop = false;
    std::vector<Key> keys;
};

struct Text
{
    std::string name; // for the error text
    std::string text;
};

// Reads the texts in order (a pose may be used by any later text); false with the reason
// (text name and line number) for text that does not read or an animation that is unsound.
bool Parse(const std::vector<Text>& kTexts, std::vector<Animation>& kAnimations, std::string& kError);
} // namespace FigureSource
