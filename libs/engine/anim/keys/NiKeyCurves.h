// The curve formulas shared by the float and point keys (one template serves both value kinds):
// the Hermite value, the cubic coefficients of a segment and the TCB tangents. Everything is
// single precision, evaluated in the order written so that every client gets the same bits.
#pragma once

// P0 + s(T0 + s((3D - 2T0 - T1) + s(T0 + T1 - 2D))), D = P1 - P0.
template <class T>
T NiHermiteValue(float fS, const T& kP0, const T& kT0, const T& kP1, const T& kT1)
{
    const T kD = kP1 - kP0;
    const T kA = kD * 3.0f - kT0 * 2.0f - kT1;
    const T kB = kT0 + kT1 - kD * 2.0f;
    return kP0 + (kT0 + (kA + kB * fS) * fS) * fS;
}

// Coefficients a = 3D - 2T0 - T1 and b = T0 + T1 - 2D of the segment from kP0 to kP1.
template <class T>
void NiCubicCoefficients(const T& kP0, const T& kT0, const T& kP1, const T& kT1, T& kA, T& kB)
{
    const T kD = kP1 - kP0;
    kA = kD * 3.0f - kT0 * 2.0f - kT1;
    kB = kT0 + kT1 - kD * 2.0f;
}

// Incoming (DS) and outgoing (DD) tangents of a key from its neighbours' values and the
// intervals to them. Neighbours sharing the key's time (both intervals 0) weigh evenly.
template <class T>
void NiTCBTangents(const T& kPrev, const T& kValue, const T& kNext, float fPrevInterval, float fNextInterval,
                   float fTension, float fContinuity, float fBias, T& kDS, T& kDD)
{
    const float fH = (1.0f - fTension) * 0.5f;
    const T kIn = kValue - kPrev;
    const T kOut = kNext - kValue;
    const float fSum = fPrevInterval + fNextInterval;
    const float fInWeight = fSum != 0.0f ? 2.0f * fPrevInterval / fSum : 1.0f;
    const float fOutWeight = fSum != 0.0f ? 2.0f * fNextInterval / fSum : 1.0f;
    kDS = (kIn * ((1.0f + fBias) * (1.0f - fContinuity) * fH) +
           kOut * ((1.0f - fBias) * (1.0f + fContinuity) * fH)) *
          fInWeight;
    kDD = (kIn * ((1.0f + fBias) * (1.0f + fContinuity) * fH) +
           kOut * ((1.0f - fBias) * (1.0f - fContinuity) * fH)) *
          fOutWeight;
}

// Fills the TCB tangents of a whole array: the end keys use reflected neighbours and unit
// intervals. Key k is reached through GetKey(k), which answers a view of the record with the
// members m_fTime, m_Value, m_fTension, m_fContinuity, m_fBias, m_DS and m_DD.
template <class T, class GetKey>
void NiFillTCBTangents(unsigned int uiCount, GetKey kGetKey)
{
    if (uiCount < 2)
        return;
    const unsigned int uiLast = uiCount - 1;
    {
        auto&& kFirst = kGetKey(0);
        const T kReflected = kFirst.m_Value * 2.0f - kGetKey(1).m_Value;
        NiTCBTangents<T>(kReflected, kFirst.m_Value, kGetKey(1).m_Value, 1.0f, 1.0f, kFirst.m_fTension,
                         kFirst.m_fContinuity, kFirst.m_fBias, kFirst.m_DS, kFirst.m_DD);
    }
    for (unsigned int k = 1; k < uiLast; ++k)
    {
        auto&& kPrev = kGetKey(k - 1);
        auto&& kKey = kGetKey(k);
        auto&& kNext = kGetKey(k + 1);
        NiTCBTangents<T>(kPrev.m_Value, kKey.m_Value, kNext.m_Value, kKey.m_fTime - kPrev.m_fTime,
                         kNext.m_fTime - kKey.m_fTime, kKey.m_fTension, kKey.m_fContinuity, kKey.m_fBias,
                         kKey.m_DS, kKey.m_DD);
    }
    {
        auto&& kLastKey = kGetKey(uiLast);
        const T kReflected = kLastKey.m_Value * 2.0f - kGetKey(uiLast - 1).m_Value;
        NiTCBTangents<T>(kGetKey(uiLast - 1).m_Value, kLastKey.m_Value, kReflected, 1.0f, 1.0f,
                         kLastKey.m_fTension, kLastKey.m_fContinuity, kLastKey.m_fBias, kLastKey.m_DS,
                         kLastKey.m_DD);
    }
}

// Tangent split when a key goes in between two tangent keys (per segment: tangents are the change
// over the whole segment). The new key lies at fTime between tp (value Pp, out tangent Op) and tn
// (value Pn, in tangent In); answers its in and out tangents and the neighbours' new tangents.
template <class T>
void NiSplitTangents(float fTime, float fPrevTime, const T& kPrevValue, const T& kPrevOut, float fNextTime,
                     const T& kNextValue, const T& kNextIn, T& kNewIn, T& kNewOut, T& kPrevOutNew,
                     T& kNextInNew)
{
    const float fU = fTime - fPrevTime;
    const float fW = fNextTime - fTime;
    const float fL = fNextTime - fPrevTime;
    const float fS = fU / fL;
    const T kV = kNextValue - kPrevValue;
    const T kSlope = (kPrevOut + ((kV * 3.0f - kPrevOut * 2.0f - kNextIn) * 2.0f +
                                  (kPrevOut + kNextIn - kV * 2.0f) * (3.0f * fS)) *
                                     fS) /
                     fL;
    kNewIn = kSlope * fU;
    kNewOut = kSlope * fW;
    kPrevOutNew = kPrevOut * fU / fL;
    kNextInNew = kNextIn * fW / fL;
}

// Tangents of the key at uiPos of a tangent array of uiCount keys (record kind K, value, in and out
// tangent members given) that was just inserted: zero at either end, else the split of the segment
// it falls in, which also rescales the neighbours' tangents.
template <class T, class K>
void NiSplitTangentKeys(K* pkKeys, unsigned int uiCount, unsigned int uiPos, T K::*pValue, T K::*pInTan,
                        T K::*pOutTan, const T& kZero)
{
    K& kKey = pkKeys[uiPos];
    if (uiPos == 0 || uiPos + 1 == uiCount)
    {
        kKey.*pInTan = kZero;
        kKey.*pOutTan = kZero;
        return;
    }
    K& kPrev = pkKeys[uiPos - 1];
    K& kNext = pkKeys[uiPos + 1];
    NiSplitTangents<T>(kKey.m_fTime, kPrev.m_fTime, kPrev.*pValue, kPrev.*pOutTan, kNext.m_fTime,
                       kNext.*pValue, kNext.*pInTan, kKey.*pInTan, kKey.*pOutTan, kPrev.*pOutTan,
                       kNext.*pInTan);
}
