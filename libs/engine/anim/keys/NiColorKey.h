// Colour keys (r, g, b, a), linear only.
#pragma once

#include "libs/engine/anim/keys/NiAnimationKey.h"
#include "libs/engine/core/math/NiColor.h"

class NiColorKey : public NiAnimationKey
{
public:
    NiColorA m_Color;

    NiColorKey()
        : m_Color(0.0f, 0.0f, 0.0f, 0.0f)
    {
        m_uiSize = sizeof(NiColorKey);
    }
    NiColorKey(float fTime, const NiColorA& kColor)
        : m_Color(kColor)
    {
        m_fTime = fTime;
        m_uiSize = sizeof(NiColorKey);
    }

    // The cached search (uiLastIdx kept by the caller); times outside the keys give the end keys'
    // colours, no keys opaque black.
    static void Evaluate(NiColorA& kResult, float fTime, const NiAnimationKey* pkKeys, KeyType eType,
                         unsigned int uiCount, unsigned int& uiLastIdx);
};

int RegisterColorKeysNone();
int RegisterColorKeysLinear();
