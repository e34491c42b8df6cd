// NiPlanarCollider: stops particles at a bounded plane: a rectangle of the given width and
// height along its two axes around a centre, lying in the plane n . X = constant. A particle
// that slides along the plane loses its normal speed; others bounce off it.
#pragma once

#include "libs/engine/anim/particles/NiParticleCollider.h"
#include "libs/engine/core/math/NiPlane.h"

class NiPlanarCollider : public NiParticleCollider
{
    NiDeclareTypeRecord

        public : NiPlanarCollider();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    NiParticleCollider* FindCollision(float fStart, float& fEnd, NiParticleRecord& kRecord) override;
    bool ModifyParticle(float fTime, NiParticleRecord& kRecord) override;

    // The bounded area: centre, the unit directions of width and height, and its extents.
    void SetArea(const NiPoint3& kPosition, const NiPoint3& kFirstAxis, float fWidth,
                 const NiPoint3& kSecondAxis, float fHeight);
    const NiPlane& GetPlane() const { return m_kPlane; }
    void SetPlane(const NiPlane& kPlane) { m_kPlane = kPlane; }

private:
    float m_fHeight;
    float m_fWidth;
    NiPlane m_kPlane;
    NiPoint3 m_kPosition;
    NiPoint3 m_kFirstAxis;
    NiPoint3 m_kSecondAxis;
};
