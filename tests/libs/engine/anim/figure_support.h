// Shared pieces of the controller and sequence tests: key arrays and key data made in code, a
// small figure of named nodes, drawing a shape (its controllers' pending work), and scene bytes
// re-labelled with an older file version.
#pragma once

#include "tests/libs/engine/anim/anim_test_support.h"

#include "libs/engine/anim/controllers/NiKeyframeController.h"
#include "libs/engine/anim/data/NiFloatData.h"
#include "libs/engine/anim/data/NiKeyframeData.h"
#include "libs/engine/anim/data/NiPosData.h"
#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/anim/keys/NiPosKey.h"
#include "libs/engine/anim/keys/NiRotKey.h"
#include "libs/engine/core/geometry/NiGeometry.h"
#include "libs/engine/core/scene/NiNode.h"

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

// Plain pairs, so that a test can list its keys in braces: {{0.0f, 1.0f}, {2.0f, 5.0f}} means 1 at
// 0 s and 5 at 2 s.
struct FloatKeyValue
{
    float fTime;
    float fValue;
};
struct PosKeyValue
{
    float fTime;
    NiPoint3 kPos;
};
struct RotKeyValue
{
    float fTime;
    NiQuaternion kQuat;
};

// The caller owns the new array and has to remember its length, which is not returned. Keys stay
// in the listed order, nothing is sorted. Indexing through the base pointer would step by the
// wrong size, so cast to NiFloatKey first or use GetKeyAt.
inline NiAnimationKey* MakeFloatKeys(std::initializer_list<FloatKeyValue> kKeys)
{
    NiFloatKey* pkKeys = new NiFloatKey[kKeys.size()];
    unsigned int i = 0;
    for (const FloatKeyValue& k : kKeys)
        pkKeys[i++] = NiFloatKey(k.fTime, k.fValue);
    return pkKeys;
}

inline NiAnimationKey* MakePosKeys(std::initializer_list<PosKeyValue> kKeys)
{
    NiPosKey* pkKeys = new NiPosKey[kKeys.size()];
    unsigned int i = 0;
    for (const PosKeyValue& k : kKeys)
        pkKeys[i++] = NiPosKey(k.fTime, k.kPos);
    return pkKeys;
}

// The quaternions go into the keys as given, without being normalised.
inline NiAnimationKey* MakeRotKeys(std::initializer_list<RotKeyValue> kKeys)
{
    NiRotKey* pkKeys = new NiRotKey[kKeys.size()];
    unsigned int i = 0;
    for (const RotKeyValue& k : kKeys)
        pkKeys[i++] = NiRotKey(k.fTime, k.kQuat);
    return pkKeys;
}

inline NiFloatData* MakeFloatData(std::initializer_list<FloatKeyValue> kKeys)
{
    NiFloatData* pkData = new NiFloatData;
    // KEY_LINEAR has to match the key class the array was made of: the type tells the key
    // functions which class the elements are.
    pkData->ReplaceKeys(MakeFloatKeys(kKeys), static_cast<unsigned int>(kKeys.size()),
                        NiAnimationKey::KEY_LINEAR);
    return pkData;
}

// As with the float data, the result is a new object with a bare pointer: the caller puts it into
// an NiPointer or hands it to an owner.
inline NiPosData* MakePosData(std::initializer_list<PosKeyValue> kKeys)
{
    NiPosData* pkData = new NiPosData;
    pkData->ReplaceKeys(MakePosKeys(kKeys), static_cast<unsigned int>(kKeys.size()),
                        NiAnimationKey::KEY_LINEAR);
    return pkData;
}

// A key-frame controller moving its object linearly between positions (no target yet).
inline NiKeyframeController* MakeMoveController(std::initializer_list<PosKeyValue> kKeys)
{
    // Only position keys are set; rotation and scale get none here.
    NiKeyframeData* pkData = new NiKeyframeData;
    pkData->ReplacePositionKeys(MakePosKeys(kKeys), static_cast<unsigned int>(kKeys.size()),
                                NiAnimationKey::KEY_LINEAR);
    NiKeyframeController* pkController = new NiKeyframeController;
    pkController->SetData(pkData);
    return pkController;
}

// The result is the new node, not the parent. Without a parent the caller has to take hold of it.
inline NiNode* MakeNode(const char* pcName, NiNode* pkParent = nullptr)
{
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    if (pkParent)
        pkParent->AttachChild(pkNode);
    return pkNode;
}

// What drawing does to a shape's controllers.
inline void DrawShape(NiGeometry* pkShape)
{
    for (NiTimeController* pkController = pkShape->GetFirstController(); pkController;
         pkController = pkController->GetNext())
        pkController->FinishPendingUpdate();
}

// The bytes with another file version in the header.
inline std::vector<unsigned char> WithVersion(std::vector<unsigned char> kBytes, unsigned int uiVersion)
{
    // The binary version follows the newline that ends the text line; the text itself is left
    // alone. kBytes is a copy, so the caller's bytes keep their version, and bytes without a
    // newline come back unchanged.
    const unsigned char* pcEnd =
        static_cast<const unsigned char*>(memchr(kBytes.data(), '\n', kBytes.size()));
    if (!pcEnd)
        return kBytes;
    const size_t uiAt = static_cast<size_t>(pcEnd - kBytes.data()) + 1;
    // The lowest byte goes first: 0x04020200 becomes 00 02 02 04. The second condition stops at
    // the end of a file cut short inside the version.
    for (unsigned int i = 0; i < 4 && uiAt + i < kBytes.size(); ++i)
        kBytes[uiAt + i] = static_cast<unsigned char>(uiVersion >> (8 * i));
    return kBytes;
}

// A difference equal to the tolerance still counts as near, and a NaN on either side gives false.
inline bool Near(float a, float b, float fTolerance = 1e-5f)
{
    return a - b <= fTolerance && b - a <= fTolerance;
}

// The tolerance holds for each axis by itself, not for the distance between the points.
inline bool Near(const NiPoint3& a, const NiPoint3& b, float fTolerance = 1e-5f)
{
    return Near(a.x, b.x, fTolerance) && Near(a.y, b.y, fTolerance) && Near(a.z, b.z, fTolerance);
}
