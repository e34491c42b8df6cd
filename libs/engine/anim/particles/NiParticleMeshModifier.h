// NiParticleMeshModifier: gives every new particle of mesh particle data its own full copy of a
// mesh (one mesh per spawn generation, the last for all later generations) and plays each
// copy's animation from the particle's birth.
#pragma once

#include "libs/engine/anim/particles/NiParticleModifier.h"
#include "libs/engine/core/scene/NiAVObject.h"

#include <vector>

class NiParticleMeshModifier : public NiParticleModifier
{
    NiDeclareTypeRecord

        public : NiParticleMeshModifier();
    ~NiParticleMeshModifier() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void RelinkClone() override;
    bool ModifyParticle(float fTime, NiParticleRecord& kRecord) override;
    // Without meshes a particle gets none.
    void InitializeParticle(NiParticleRecord& kRecord) override;

    void AddMesh(NiAVObject* pkMesh) { m_kMeshes.push_back(pkMesh); }
    unsigned int GetMeshCount() const { return static_cast<unsigned int>(m_kMeshes.size()); }

private:
    std::vector<NiPointer<NiAVObject>> m_kMeshes;
};
