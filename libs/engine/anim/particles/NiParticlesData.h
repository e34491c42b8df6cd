// NiParticlesData: the model data of a particle geometry, one vertex per particle. The live
// particles always occupy vertices 0 to the active count - 1; removing one moves the last live
// particle into its place, so every per-particle array stays packed. Besides the geometry
// arrays each particle has a size factor; all share one radius.
// NiAutoNormalParticlesData: the same data, always with a normal array, which the geometry
// turns towards the camera before drawing.
#pragma once

#include "libs/engine/core/geometry/NiGeometryData.h"

class NiParticlesData : public NiGeometryData
{
    NiDeclareTypeRecord

        public : NiParticlesData();
    // Adopts the arrays (normals and colours may be none); every particle live, size 1.
    NiParticlesData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor);
    ~NiParticlesData() override;
    static NiObject* CreateObject();

    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // The active count becomes min(usCount, vertex count).
    void SetActiveVertexCount(unsigned short usCount) override;
    unsigned short GetActiveVertexCount() const override { return m_usActive; }
    // Particles carry no surface to compute normals from.
    void CalculateNormals() override {}
    // Removes the live particle at the vertex index by moving the last live one into it.
    virtual void RemoveParticle(unsigned short usIndex);
    // A new data object of the same family with copies of the arrays and the particle fields
    // (what a cloned particle system takes so that two systems never share one data object).
    virtual NiParticlesData* MakeCopy() const;

    float GetRadius() const { return m_fRadius; }
    void SetRadius(float fRadius) { m_fRadius = fRadius; }
    float* GetSizes() const { return m_pfSizes; }
    void SetBound(const NiBound& kBound) { m_kBound = kBound; }

protected:
    // The particle fields of a copy: radius, active count and the sizes.
    void CopyParticleFields(NiParticlesData* pkCopy) const;

    float m_fRadius;
    unsigned short m_usActive;
    float* m_pfSizes;
};

class NiAutoNormalParticlesData : public NiParticlesData
{
    NiDeclareTypeRecord

        public : NiAutoNormalParticlesData();
    // Adopts the arrays and makes the normal array (contents unset).
    NiAutoNormalParticlesData(unsigned short usVertices, NiPoint3* pkVertex, NiColorA* pkColor);
    static NiObject* CreateObject();

    void DescribeFields(NiTArray<char*>& kLines) const override;
    NiParticlesData* MakeCopy() const override;
};

typedef NiPointer<NiParticlesData> NiParticlesDataPtr;
