// NiParticleMeshesData: rotating particle data whose particles are each shown as their own copy
// of a mesh: child i of the container node is the mesh of particle i. Packing the live range
// moves the meshes with the particles; UpdateMeshes places each mesh at its particle's position,
// rotation and size.
#pragma once

#include "libs/engine/anim/particles/NiRotatingParticlesData.h"
#include "libs/engine/core/scene/NiNode.h"

class NiParticleMeshesData : public NiRotatingParticlesData
{
    NiDeclareTypeRecord

        public : NiParticleMeshesData();
    NiParticleMeshesData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                         NiColorA* pkColor);
    ~NiParticleMeshesData() override;
    static NiObject* CreateObject();

    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // Dropping live particles releases their meshes.
    void SetActiveVertexCount(unsigned short usCount) override;
    void RemoveParticle(unsigned short usIndex) override;
    // A copy whose container holds a copy of every mesh at the same index.
    NiParticlesData* MakeCopy() const override;

    // The mesh of the particle at the index (the one it replaces is released).
    void SetParticleMesh(unsigned short usIndex, NiAVObject* pkMesh);
    // Places each live particle's mesh at its position, rotation and size.
    void UpdateMeshes();

    NiNode* GetContainer() const { return m_spContainer; }
    bool GetMeshesChanged() const { return m_bMeshesChanged; }
    void SetMeshesChanged(bool bChanged) { m_bMeshesChanged = bChanged; }

private:
    NiPointer<NiNode> m_spContainer;
    bool m_bMeshesChanged;
};
