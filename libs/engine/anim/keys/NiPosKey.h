// Point keys: linear (NiPosKey, also the base of the others), tangent (stored tangents) and TCB
// (derived tangents); both cubic kinds keep the coefficients a and b of the segment that starts
// at the key. Point curves also answer derivatives, their maximum curvature and a moving frame.
#pragma once

#include "libs/engine/anim/keys/NiAnimationKey.h"
#include "libs/engine/core/math/NiPoint3.h"

class NiPosKey : public NiAnimationKey
{
public:
    NiPoint3 m_Pos;

    NiPosKey() { m_uiSize = sizeof(NiPosKey); }
    NiPosKey(float fTime, const NiPoint3& kPos)
        : m_Pos(kPos)
    {
        m_fTime = fTime;
        m_uiSize = sizeof(NiPosKey);
    }

    // The cached search (uiLastIdx kept by the caller); times outside the keys give the end keys'
    // values, no keys give (0, 0, 0).
    static void Evaluate(NiPoint3& kResult, float fTime, const NiAnimationKey* pkKeys, KeyType eType,
                         unsigned int uiCount, unsigned int& uiLastIdx);
    static void EvaluateClamped(NiPoint3& kResult, float fTime, const NiAnimationKey* pkKeys, KeyType eType,
                                unsigned int uiCount);

    // Unit tangent, unit normal, binormal and curvature of the segment from pkKey0 to pkKey1 at fS.
    static void CurveFrame(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey* pkKey1,
                           KeyType eType, NiPoint3& kTangent, NiPoint3& kNormal, NiPoint3& kBinormal,
                           float& fCurvature);
};

class NiTangentPosKey : public NiPosKey
{
public:
    NiPoint3 m_InTan;
    NiPoint3 m_OutTan;
    NiPoint3 m_A; // derived coefficients of the segment starting here
    NiPoint3 m_B;

    NiTangentPosKey() { m_uiSize = sizeof(NiTangentPosKey); }
    NiTangentPosKey(float fTime, const NiPoint3& kPos, const NiPoint3& kInTan, const NiPoint3& kOutTan)
        : NiPosKey(fTime, kPos)
        , m_InTan(kInTan)
        , m_OutTan(kOutTan)
    {
        m_uiSize = sizeof(NiTangentPosKey);
    }
};

class NiTCBPosKey : public NiPosKey
{
public:
    float m_fTension;
    float m_fContinuity;
    float m_fBias;
    NiPoint3 m_DS; // derived incoming tangent
    NiPoint3 m_DD; // derived outgoing tangent
    NiPoint3 m_A;  // derived coefficients of the segment starting here
    NiPoint3 m_B;

    NiTCBPosKey()
        : m_fTension(0.0f)
        , m_fContinuity(0.0f)
        , m_fBias(0.0f)
    {
        m_uiSize = sizeof(NiTCBPosKey);
    }
    NiTCBPosKey(float fTime, const NiPoint3& kPos, float fTension, float fContinuity, float fBias)
        : NiPosKey(fTime, kPos)
        , m_fTension(fTension)
        , m_fContinuity(fContinuity)
        , m_fBias(fBias)
    {
        m_uiSize = sizeof(NiTCBPosKey);
    }
};

// Sampling of the maximum curvature: steps per segment.
inline constexpr unsigned int kCurvatureSteps = 20;

int RegisterPosKeysNone();
int RegisterPosKeysLinear();
int RegisterPosKeysTangent();
int RegisterPosKeysTCB();
