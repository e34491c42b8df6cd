/*
 * Answers all questions about the skeleton from one constant table indexed by joint number. The
 * lookups check the number first and give a neutral result for one out of range, so callers can
 * pass JointOfKey's "unknown" result on without reading past the table.
 */
#include "tools/scenetool/FootballerSkeleton.h"

#include <cstring>

namespace FootballerSkeleton
{
namespace
{
// A row of the table below. Rows must stand in the order of the Joint enum, since the joint number
// is the index, and a parent must come before its children, since the figure builder creates the
// nodes in one pass.
struct Bone
{
    const char* pcName;
    const char* pcKey;
    int iParent;
    NiPoint3 kOffset;
};

// Hips at 0.95 m; shoulders at 1.5 m; the head's joint at 1.6 m.
const Bone kBones[JOINT_COUNT] = {
    {"Bip01", "hips", -1, NiPoint3(0.0f, 0.0f, 38.0f)},
    {"Bip01 Spine", "spine", HIPS, NiPoint3(0.0f, 0.0f, 3.0f)},
    {"Bip01 Neck", "neck", SPINE, NiPoint3(0.0f, 0.0f, 21.0f)},
    {"Bip01 Head", "head", NECK, NiPoint3(0.0f, 0.0f, 2.5f)},
    {"Bip01 L UpperArm", "l_upperarm", NECK, NiPoint3(-8.0f, 0.0f, -2.0f)},
    {"Bip01 L Forearm", "l_forearm", L_UPPERARM, NiPoint3(0.0f, 0.0f, -12.0f)},
    {"Bip01 L Hand", "l_hand", L_FOREARM, NiPoint3(0.0f, 0.0f, -10.5f)},
    {"Bip01 R UpperArm", "r_upperarm", NECK, NiPoint3(8.0f, 0.0f, -2.0f)},
    {"Bip01 R Forearm", "r_forearm", R_UPPERARM, NiPoint3(0.0f, 0.0f, -12.0f)},
    {"Bip01 R Hand", "r_hand", R_FOREARM, NiPoint3(0.0f, 0.0f, -10.5f)},
    {"Bip01 L Thigh", "l_thigh", HIPS, NiPoint3(-4.0f, 0.0f, -2.0f)},
    {"Bip01 L Calf", "l_calf", L_THIGH, NiPoint3(0.0f, 0.0f, -17.0f)},
    {"Bip01 L Foot", "l_foot", L_CALF, NiPoint3(0.0f, 0.0f, -16.0f)},
    {"Bip01 R Thigh", "r_thigh", HIPS, NiPoint3(4.0f, 0.0f, -2.0f)},
    {"Bip01 R Calf", "r_calf", R_THIGH, NiPoint3(0.0f, 0.0f, -17.0f)},
    {"Bip01 R Foot", "r_foot", R_CALF, NiPoint3(0.0f, 0.0f, -16.0f)},
};

bool Valid(int iJoint)
{
    return iJoint >= 0 && iJoint < JOINT_COUNT;
}
} // namespace

const char* BoneName(int iJoint)
{
    return Valid(iJoint) ? kBones[iJoint].pcName : "";
}

int JointOfKey(const char* pcKey)
{
    // The null test sits in the loop condition, so a null key falls through to JOINT_COUNT like an
    // unknown one. The comparison is case-sensitive.
    for (int i = 0; pcKey && i < JOINT_COUNT; ++i)
        if (strcmp(kBones[i].pcKey, pcKey) == 0)
            return i;
    return JOINT_COUNT;
}

const char* KeyOfJoint(int iJoint)
{
    return Valid(iJoint) ? kBones[iJoint].pcKey : "";
}

int Parent(int iJoint)
{
    return Valid(iJoint) ? kBones[iJoint].iParent : -1;
}

NiPoint3 RestOffset(int iJoint)
{
    return Valid(iJoint) ? kBones[iJoint].kOffset : NiPoint3(0.0f, 0.0f, 0.0f);
}

NiPoint3 RestPosition(int iJoint)
{
    NiPoint3 kAt(0.0f, 0.0f, 0.0f);
    // Climbs from the joint to the hips, whose parent -1 ends the loop. Offsets simply add up
    // because no bone has a rest turn: the left hand gives z = -10.5 - 12 - 2 + 21 + 3 + 38 = 37.5
    // and x = -8.
    for (int i = iJoint; Valid(i); i = kBones[i].iParent)
        kAt = kAt + kBones[i].kOffset;
    return kAt;
}
} // namespace FootballerSkeleton
