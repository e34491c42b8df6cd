// NiRotatingParticlesData: particle data with one rotation (a unit quaternion) per particle,
// moved with the particle when the live range is packed.
#pragma once

#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/math/NiQuaternion.h"

class NiRotatingParticlesData : public NiParticlesData
{
    NiDeclareTypeRecord

        public : NiRotatingParticlesData();
    // Adopts the arrays and makes an unset rotation array.
    NiRotatingParticlesData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                            NiColorA* pkColor);
    ~NiRotatingParticlesData() override;
    static NiObject* CreateObject();

    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void RemoveParticle(unsigned short usIndex) override;

    NiQuaternion* GetRotations() const { return m_pkRotations; }
    NiParticlesData* MakeCopy() const override;

protected:
    // Copies of every array and the particle fields, into a new object of this family.
    void CopyArraysInto(NiRotatingParticlesData* pkCopy) const;

    NiQuaternion* m_pkRotations;
};
