// NiParticles: the particle geometry, drawn by the renderer as points with the data's radius and
// each particle's size. Only the live particles are transformed and drawn. When its controller
// keeps a fixed bound, the world bound follows the emitter object's movement.
// NiAutoNormalParticles turns every live normal towards the camera just before drawing;
// NiRotatingParticles draws particle data that carries a rotation per particle.
#pragma once

#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/geometry/NiGeometry.h"

class NiParticles : public NiGeometry
{
    NiDeclareTypeRecord

        public : NiParticles();
    explicit NiParticles(NiParticlesData* pkData);
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void UpdateWorldBound() override;
    void Display(NiCamera* pkCamera) override;
    // Particles neither collide nor are picked.
    bool TestCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther) override;
    int FindCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther) override;
    bool FindRayIntersections(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker) override;

    // The model data when it is particle data (a file may bind any geometry data), else none.
    NiParticlesData* GetParticleData() const { return NiDynamicCast<NiParticlesData>(GetModelData()); }
    // The object whose movement shifts the world bound (set by the controller), or none.
    NiAVObject* GetEmitterOffset() const { return m_pkEmitterOffset; }
    void SetEmitterOffset(NiAVObject* pkObject) { m_pkEmitterOffset = pkObject; }

protected:
    NiAVObject* m_pkEmitterOffset;
};

class NiAutoNormalParticles : public NiParticles
{
    NiDeclareTypeRecord

        public : NiAutoNormalParticles();
    explicit NiAutoNormalParticles(NiAutoNormalParticlesData* pkData);
    // Makes the data over the arrays.
    NiAutoNormalParticles(unsigned short usVertices, NiPoint3* pkVertex, NiColorA* pkColor);
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void Display(NiCamera* pkCamera) override;
};

class NiRotatingParticles : public NiParticles
{
    NiDeclareTypeRecord

        public : NiRotatingParticles();
    explicit NiRotatingParticles(NiParticlesData* pkData);
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
};

typedef NiPointer<NiParticles> NiParticlesPtr;
