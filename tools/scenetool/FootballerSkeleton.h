// The footballer's skeleton: its joints in the order a scene walk meets them (a sequence binds
// its bones in that order), their bone names, the short keys the figure sources use, and where
// each bone rests relative to its parent. Model units: 40 to the metre (the game scales the
// model by 0.025); x is the figure's right, y its front, z up, the feet on z = 0.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

namespace FootballerSkeleton
{
enum Joint
{
    HIPS,
    SPINE,
    NECK,
    HEAD,
    L_UPPERARM,
    L_FOREARM,
    L_HAND,
    R_UPPERARM,
    R_FOREARM,
    R_HAND,
    L_THIGH,
    L_CALF,
    L_FOOT,
    R_THIGH,
    R_CALF,
    R_FOOT,
    JOINT_COUNT
};

const float kUnitsPerMetre = 40.0f;

// "Bip01", "Bip01 Spine", ... "Bip01 R Foot".
const char* BoneName(int iJoint);
// "hips", "spine", ... "r_foot"; JOINT_COUNT for an unknown key.
int JointOfKey(const char* pcKey);
const char* KeyOfJoint(int iJoint);
// -1 for the hips, whose parent is the model's root.
int Parent(int iJoint);
// The bone's rest place in its parent's space (no rest turn).
NiPoint3 RestOffset(int iJoint);
// The bone's rest place in model space.
NiPoint3 RestPosition(int iJoint);
} // namespace FootballerSkeleton
