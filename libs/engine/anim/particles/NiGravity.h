// NiGravity: a force on every live particle: towards a point (point gravity) or along a fixed
// direction, weakened with distance by an optional exponential decay.
#pragma once

#include "libs/engine/anim/particles/NiParticleModifier.h"
#include "libs/engine/core/math/NiPoint3.h"

class NiGravity : public NiParticleModifier
{
    NiDeclareTypeRecord

        public : enum ForceType : unsigned int {
            FORCE_PLANAR = 0,   // along the direction (every kind but 1)
            FORCE_SPHERICAL = 1 // towards the position
        };

    NiGravity();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    bool ModifyParticle(float fTime, NiParticleRecord& kRecord) override;

    void SetDecay(float fDecay) { m_fDecay = fDecay; }
    void SetForce(float fForce) { m_fForce = fForce; }
    void SetType(unsigned int uiType) { m_uiType = uiType; }
    void SetPosition(const NiPoint3& kPosition) { m_kPosition = kPosition; }
    void SetDirection(const NiPoint3& kDirection) { m_kDirection = kDirection; }

    // The fixed factor of every gravity's push.
    static constexpr float kStrength = 1.6f;

private:
    float m_fDecay;
    float m_fForce;
    unsigned int m_uiType;
    NiPoint3 m_kPosition;
    NiPoint3 m_kDirection;
};
