// NiParticleRotation: spins each particle of rotating particle data about its own axis (a fixed
// initial axis or one drawn at random from the system's source) at a fixed speed.
#pragma once

#include "libs/engine/anim/particles/NiParticleModifier.h"
#include "libs/engine/core/math/NiPoint3.h"

class NiParticleRotation : public NiParticleModifier
{
    NiDeclareTypeRecord

        public : NiParticleRotation();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    bool ModifyParticle(float fTime, NiParticleRecord& kRecord) override;
    void InitializeParticle(NiParticleRecord& kRecord) override;

    void SetRandomInitialAxis(bool bRandom) { m_bRandomInitialAxis = bRandom; }
    void SetInitialAxis(const NiPoint3& kAxis) { m_kInitialAxis = kAxis; }
    // Radians per second.
    void SetRotationSpeed(float fSpeed) { m_fRotationSpeed = fSpeed; }

private:
    bool m_bRandomInitialAxis;
    NiPoint3 m_kInitialAxis;
    float m_fRotationSpeed;
};
