/*
 * Hands each new particle a clone of a template mesh and then animates that clone by the
 * particle's age. InitializeParticle picks the template by spawn generation and stores the clone
 * in the mesh particle data at the particle's vertex index, where ModifyParticle finds it again on
 * later steps. Both leave other kinds of particle data alone and still pass the call down the
 * chain. The template list is cloned, saved and compared position by position, because the
 * position decides which generation a mesh serves.
 */
#include "libs/engine/anim/particles/NiParticleMeshModifier.h"

#include "libs/engine/anim/particles/NiParticleMeshesData.h"
#include "libs/engine/anim/particles/NiParticleRecord.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiParticleMeshModifier, NiParticleModifier);

NiParticleMeshModifier::NiParticleMeshModifier() = default;

NiParticleMeshModifier::~NiParticleMeshModifier() = default;

NiObject* NiParticleMeshModifier::CreateObject()
{
    return new NiParticleMeshModifier;
}

NiObject* NiParticleMeshModifier::CopyForClone()
{
    NiParticleMeshModifier* pkCopy = new NiParticleMeshModifier;
    CopyMembers(pkCopy);
    // Empty entries are copied as empty entries; dropping them would shift the later meshes to
    // other generations.
    for (const NiPointer<NiAVObject>& spMesh : m_kMeshes)
        pkCopy->m_kMeshes.push_back(spMesh ? static_cast<NiAVObject*>(spMesh->CopyForClone()) : nullptr);
    return pkCopy;
}

void NiParticleMeshModifier::RelinkClone()
{
    NiParticleModifier::RelinkClone();
    for (const NiPointer<NiAVObject>& spMesh : m_kMeshes)
        if (spMesh)
            spMesh->RelinkClone();
}

void NiParticleMeshModifier::InitializeParticle(NiParticleRecord& kRecord)
{
    NiParticleMeshesData* pkData = NiDynamicCast<NiParticleMeshesData>(GetDataFor(kRecord));
    if (pkData && !m_kMeshes.empty())
    {
        // The test for an empty list must come first, or size() - 1 would wrap around. With three
        // meshes, generations 0, 1 and 2 take their own entry and generation 5 takes entry 2.
        const size_t uiLast = m_kMeshes.size() - 1;
        NiAVObject* pkMesh = m_kMeshes[kRecord.m_usGeneration < uiLast ? kRecord.m_usGeneration : uiLast];
        if (pkMesh)
            pkData->SetParticleMesh(kRecord.m_usVertexIndex, static_cast<NiAVObject*>(pkMesh->Clone()));
    }
    NiParticleModifier::InitializeParticle(kRecord);
}

bool NiParticleMeshModifier::ModifyParticle(float fTime, NiParticleRecord& kRecord)
{
    NiParticleMeshesData* pkData = NiDynamicCast<NiParticleMeshesData>(GetDataFor(kRecord));
    // The age serves as the update time, so each copy's animation starts at 0 when its particle is
    // born, whatever the system's time is.
    if (pkData)
        if (NiAVObject* pkMesh = pkData->GetContainer()->GetAt(kRecord.m_usVertexIndex))
            pkMesh->Update(kRecord.m_fAge, true);
    return NiParticleModifier::ModifyParticle(fTime, kRecord);
}

// --- Scene file ---

bool NiParticleMeshModifier::ReadFromStream(NiStream& kStream)
{
    if (!NiParticleModifier::ReadFromStream(kStream))
        return false;
    return kStream.ReadLinkIdList() && !kStream.GetInput().Failed();
}

void NiParticleMeshModifier::ResolveLinks(NiStream& kStream)
{
    NiParticleModifier::ResolveLinks(kStream);
    m_kMeshes.clear();
    // Links are taken in the order they were read, so the base must have taken its next and owner
    // links before the mesh count is asked for.
    const unsigned int uiCount = kStream.GetNextLinkCount();
    for (unsigned int i = 0; i < uiCount; ++i)
        m_kMeshes.push_back(
            static_cast<NiAVObject*>(kStream.GetNextLinkedObject(&NiAVObject::ms_kTypeRecord)));
}

bool NiParticleMeshModifier::RegisterForSave(NiStream& kStream)
{
    if (!NiParticleModifier::RegisterForSave(kStream))
        return false;
    for (const NiPointer<NiAVObject>& spMesh : m_kMeshes)
        if (spMesh)
            spMesh->RegisterForSave(kStream);
    return true;
}

void NiParticleMeshModifier::WriteToStream(NiStream& kStream)
{
    NiParticleModifier::WriteToStream(kStream);
    // The count includes empty entries, and the loop writes a link id for those too, so the count
    // and the ids agree on reading.
    kStream.GetOutput().WriteUInt32(static_cast<unsigned int>(m_kMeshes.size()));
    for (const NiPointer<NiAVObject>& spMesh : m_kMeshes)
        kStream.WriteLinkId(spMesh);
}

bool NiParticleMeshModifier::EqualTo(const NiObject* pkObject) const
{
    if (!NiParticleModifier::EqualTo(pkObject))
        return false;
    const NiParticleMeshModifier* pkOther = static_cast<const NiParticleMeshModifier*>(pkObject);
    if (m_kMeshes.size() != pkOther->m_kMeshes.size())
        return false;
    for (size_t i = 0; i < m_kMeshes.size(); ++i)
    {
        const NiAVObject* pkA = m_kMeshes[i];
        const NiAVObject* pkB = pkOther->m_kMeshes[i];
        // If either entry is empty, the pair matches only when both are; otherwise the meshes are
        // compared by content.
        if (!pkA || !pkB ? pkA != pkB : !pkA->EqualTo(pkB))
            return false;
    }
    return true;
}

void NiParticleMeshModifier::DescribeFields(NiTArray<char*>& kLines) const
{
    NiParticleModifier::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
