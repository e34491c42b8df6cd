// NiSphericalCollider: stops particles at a sphere, from outside (the entry point) or from
// inside (the exit point), and bounces them off its surface.
#pragma once

#include "libs/engine/anim/particles/NiParticleCollider.h"

class NiSphericalCollider : public NiParticleCollider
{
    NiDeclareTypeRecord

        public : NiSphericalCollider();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    // The bounce, radius and squared radius (not the centre).
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    NiParticleCollider* FindCollision(float fStart, float& fEnd, NiParticleRecord& kRecord) override;
    bool ModifyParticle(float fTime, NiParticleRecord& kRecord) override;

    void SetSphere(const NiPoint3& kCenter, float fRadius)
    {
        m_kCenter = kCenter;
        m_fRadius = fRadius;
        m_fRadiusSquared = fRadius * fRadius;
    }

private:
    float m_fRadius;
    float m_fRadiusSquared;
    NiPoint3 m_kCenter;
};
