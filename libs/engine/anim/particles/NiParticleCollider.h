// NiParticleCollider: a link of the controller's collider chain. During a particle's update the
// controller asks the first collider for the earliest hit between the start of the step and the
// particle's end time; each collider lowers the end time when it finds an earlier hit and asks
// the rest of the chain. The collider that hit first then responds: it puts the particle at the
// hit point, reflects its velocity scaled by the bounce factor, and may spawn children or
// remove the particle. Abstract: the plane and the sphere derive from it.
#pragma once

#include "libs/engine/anim/particles/NiParticleModifier.h"
#include "libs/engine/core/math/NiPoint3.h"

class NiParticleCollider : public NiParticleModifier
{
    NiDeclareTypeRecord

        public : NiParticleCollider();

    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // The response to this collider's last hit; false when the particle was removed. The rest
    // of the chain is not called.
    bool ModifyParticle(float fTime, NiParticleRecord& kRecord) override;
    void InitializeParticle(NiParticleRecord&) override {}

    // The collider hit first between fStart and fEnd (lowered to the hit time), or none.
    virtual NiParticleCollider* FindCollision(float fStart, float& fEnd, NiParticleRecord& kRecord) = 0;

    float GetBounce() const { return m_fBounce; }
    void SetBounce(float fBounce) { m_fBounce = fBounce; }
    bool GetSpawnOnCollide() const { return m_bSpawnOnCollide; }
    void SetSpawnOnCollide(bool bSpawn) { m_bSpawnOnCollide = bSpawn; }
    bool GetDieOnCollide() const { return m_bDieOnCollide; }
    void SetDieOnCollide(bool bDie) { m_bDieOnCollide = bDie; }
    const NiPoint3& GetCollisionPoint() const { return m_kCollisionPoint; }
    float GetCollisionTime() const { return m_fCollisionTime; }

protected:
    NiPointer<NiParticleModifier>& ChainOf(NiParticleSystemController* pkController) const override;
    // Copies the modifier part and the bounce (the collision state stays at its defaults).
    void CopyMembers(NiParticleCollider* pkCopy);
    // The rest of the chain's answer when it holds colliders.
    NiParticleCollider* AskNext(float fStart, float& fEnd, NiParticleRecord& kRecord);
    // The shared response after the velocity changed: position, spawn, death.
    bool Respond(float fTime, NiParticleRecord& kRecord);

    float m_fBounce;
    bool m_bSpawnOnCollide;
    bool m_bDieOnCollide;
    NiPoint3 m_kCollisionPoint;
    float m_fCollisionTime;
};
