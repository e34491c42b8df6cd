// Float keys: linear (NiFloatKey, also the base of the others), tangent (Hermite with stored
// tangents) and TCB (Hermite with tangents derived from tension, continuity and bias).
#pragma once

#include "libs/engine/anim/keys/NiAnimationKey.h"

class NiFloatKey : public NiAnimationKey
{
public:
    float m_fValue;

    NiFloatKey()
        : m_fValue(0.0f)
    {
        m_uiSize = sizeof(NiFloatKey);
    }
    NiFloatKey(float fTime, float fValue)
        : m_fValue(fValue)
    {
        m_fTime = fTime;
        m_uiSize = sizeof(NiFloatKey);
    }

    float GetValue() const { return m_fValue; }
    void SetValue(float fValue) { m_fValue = fValue; }

    // The cached search (uiLastIdx kept by the caller); times outside the keys give the end keys'
    // values, no keys give 0.
    static float Evaluate(float fTime, const NiAnimationKey* pkKeys, KeyType eType, unsigned int uiCount,
                          unsigned int& uiLastIdx);
    // The same without a cache.
    static float EvaluateClamped(float fTime, const NiAnimationKey* pkKeys, KeyType eType,
                                 unsigned int uiCount);
};

class NiTangentFloatKey : public NiFloatKey
{
public:
    float m_fInTan;
    float m_fOutTan;

    NiTangentFloatKey()
        : m_fInTan(0.0f)
        , m_fOutTan(0.0f)
    {
        m_uiSize = sizeof(NiTangentFloatKey);
    }
    NiTangentFloatKey(float fTime, float fValue, float fInTan, float fOutTan)
        : NiFloatKey(fTime, fValue)
        , m_fInTan(fInTan)
        , m_fOutTan(fOutTan)
    {
        m_uiSize = sizeof(NiTangentFloatKey);
    }
};

class NiTCBFloatKey : public NiFloatKey
{
public:
    float m_fTension;
    float m_fContinuity;
    float m_fBias;
    float m_fDS; // derived incoming tangent
    float m_fDD; // derived outgoing tangent

    NiTCBFloatKey()
        : m_fTension(0.0f)
        , m_fContinuity(0.0f)
        , m_fBias(0.0f)
        , m_fDS(0.0f)
        , m_fDD(0.0f)
    {
        m_uiSize = sizeof(NiTCBFloatKey);
    }
    NiTCBFloatKey(float fTime, float fValue, float fTension, float fContinuity, float fBias)
        : NiFloatKey(fTime, fValue)
        , m_fTension(fTension)
        , m_fContinuity(fContinuity)
        , m_fBias(fBias)
        , m_fDS(0.0f)
        , m_fDD(0.0f)
    {
        m_uiSize = sizeof(NiTCBFloatKey);
    }
};

// Registration of the float table entries (1 the first time, 0 afterwards).
int RegisterFloatKeysNone();
int RegisterFloatKeysLinear();
int RegisterFloatKeysTangent();
int RegisterFloatKeysTCB();
