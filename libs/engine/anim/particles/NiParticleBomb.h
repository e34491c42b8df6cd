// NiParticleBomb: a push away from a point, a plane or an axis during a time window, optionally
// weakened with distance (linear or exponential decay).
#pragma once

#include "libs/engine/anim/particles/NiParticleModifier.h"
#include "libs/engine/core/math/NiPoint3.h"

class NiParticleBomb : public NiParticleModifier
{
    NiDeclareTypeRecord

        public : enum DecayType : unsigned int {
            DECAY_NONE = 0,
            DECAY_LINEAR = 1,
            DECAY_EXPONENTIAL = 2
        };
    // The numbers are written to scene files as they stand, so existing values must not be
    // renumbered.
    enum SymmetryType : unsigned int
    {
        SPHERICAL = 0,
        CYLINDRICAL = 1, // every value but 0 and 2
        PLANAR = 2
    };

    NiParticleBomb();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    bool ModifyParticle(float fTime, NiParticleRecord& kRecord) override;

    // The push lasts from fStartTime to fStartTime + fDuration, on the same clock as the fTime
    // given to ModifyParticle. A duration of zero switches the bomb off.
    void SetTiming(float fStartTime, float fDuration)
    {
        m_fStartTime = fStartTime;
        m_fDuration = fDuration;
    }
    void SetDeltaV(float fDeltaV) { m_fDeltaV = fDeltaV; }
    // fDistance is both the scale of the decay and the range beyond which nothing is pushed;
    // DECAY_NONE ignores it. At zero, the two decaying types push nothing.
    void SetDecay(unsigned int uiType, float fDistance)
    {
        m_uiDecayType = uiType;
        m_fDecay = fDistance;
    }
    // kAxis is stored without being normalized, so pass a unit vector: a planar bomb with an axis
    // of length 2 would double both its push and its measured distance. SPHERICAL ignores it.
    void SetShape(unsigned int uiSymmetry, const NiPoint3& kPosition, const NiPoint3& kAxis)
    {
        m_uiSymmetry = uiSymmetry;
        m_kPosition = kPosition;
        m_kDirection = kAxis;
    }

private:
    float m_fDecay; // distance
    float m_fDuration;
    // Velocity gained per unit of time inside the window, before decay.
    float m_fDeltaV;
    float m_fStartTime;
    unsigned int m_uiDecayType;
    unsigned int m_uiSymmetry;
    NiPoint3 m_kPosition;
    NiPoint3 m_kDirection; // axis
};
