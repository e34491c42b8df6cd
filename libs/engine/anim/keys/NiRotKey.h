// Rotation keys: linear (NiRotKey, also the base of the quaternion keys), tangent (a derived
// control quaternion) and TCB (two derived control quaternions), interpolated by FastSlerp and
// Squad; and Euler keys, three float key arrays of angles composed in one of nine axis orders.
#pragma once

#include "libs/engine/anim/keys/NiAnimationKey.h"
#include "libs/engine/core/math/NiQuaternion.h"

class NiFloatKey;

class NiRotKey : public NiAnimationKey
{
public:
    NiQuaternion m_quat;

    NiRotKey()
        : m_quat(0.0f, 0.0f, 0.0f, 0.0f)
    {
        m_uiSize = sizeof(NiRotKey);
    }
    NiRotKey(float fTime, const NiQuaternion& kQuat)
        : m_quat(kQuat)
    {
        m_fTime = fTime;
        m_uiSize = sizeof(NiRotKey);
    }

    // The cached search (uiLastIdx kept by the caller); times outside the keys give the end keys'
    // quaternions, no keys the identity. Euler arrays evaluate their one key's axes directly.
    static void Evaluate(NiQuaternion& kResult, float fTime, const NiAnimationKey* pkKeys, KeyType eType,
                         unsigned int uiCount, unsigned int& uiLastIdx);
    static void EvaluateClamped(NiQuaternion& kResult, float fTime, const NiAnimationKey* pkKeys,
                                KeyType eType, unsigned int uiCount);
};

class NiTangentRotKey : public NiRotKey
{
public:
    NiQuaternion m_Control; // derived

    NiTangentRotKey()
        : m_Control(0.0f, 0.0f, 0.0f, 0.0f)
    {
        m_uiSize = sizeof(NiTangentRotKey);
    }
    NiTangentRotKey(float fTime, const NiQuaternion& kQuat)
        : NiRotKey(fTime, kQuat)
        , m_Control(0.0f, 0.0f, 0.0f, 0.0f)
    {
        m_uiSize = sizeof(NiTangentRotKey);
    }
};

class NiTCBRotKey : public NiRotKey
{
public:
    float m_fTension;
    float m_fContinuity;
    float m_fBias;
    NiQuaternion m_A; // derived: used when leaving the key
    NiQuaternion m_B; // derived: used when arriving at the key

    NiTCBRotKey()
        : m_fTension(0.0f)
        , m_fContinuity(0.0f)
        , m_fBias(0.0f)
        , m_A(0.0f, 0.0f, 0.0f, 0.0f)
        , m_B(0.0f, 0.0f, 0.0f, 0.0f)
    {
        m_uiSize = sizeof(NiTCBRotKey);
    }
    NiTCBRotKey(float fTime, const NiQuaternion& kQuat, float fTension, float fContinuity, float fBias)
        : NiRotKey(fTime, kQuat)
        , m_fTension(fTension)
        , m_fContinuity(fContinuity)
        , m_fBias(fBias)
        , m_A(0.0f, 0.0f, 0.0f, 0.0f)
        , m_B(0.0f, 0.0f, 0.0f, 0.0f)
    {
        m_uiSize = sizeof(NiTCBRotKey);
    }
};

// Three float key arrays of angles (radians), one per axis X, Y, Z, owned by the key. Its own
// time is never used. Axis orders 0-8: XYZ, XZY, YZX, YXZ, ZXY, ZYX, XYX, YZY, ZXZ (the first
// axis is applied first).
class NiEulerRotKey : public NiAnimationKey
{
public:
    enum
    {
        NUM_AXIS_ORDERS = 9
    };

    unsigned int m_auiNumKeys[3];
    unsigned int m_aeType[3]; // float key type per axis
    unsigned int m_uiAxisOrder;
    NiFloatKey* m_apkKeys[3];
    unsigned int m_auiLastIdx[3];

    NiEulerRotKey()
        : m_auiNumKeys()
        , m_aeType()
        , m_uiAxisOrder(0)
        , m_apkKeys()
        , m_auiLastIdx()
    {
        m_uiSize = sizeof(NiEulerRotKey);
    }

    // Takes over an axis's keys (freeing the old ones).
    void SetAxis(unsigned int uiAxis, NiFloatKey* pkKeys, unsigned int uiCount, KeyType eType);
    // Deletes the three axis arrays.
    void ReleaseAxes();
    // The rotation at fTime (the per-axis cached searches keep their indices in the key).
    NiQuaternion Evaluate(float fTime);
};

int RegisterRotKeysNone();
int RegisterRotKeysLinear();
int RegisterRotKeysTangent();
int RegisterRotKeysTCB();
int RegisterRotKeysEuler();
