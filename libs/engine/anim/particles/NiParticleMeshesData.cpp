/*
 * Keeps one mesh per particle in a container node, in step with the packed particle arrays: slot i
 * belongs to particle i. Methods that shrink or pack the live range rearrange the slots before
 * calling the base. UpdateMeshes copies position, rotation and size from the arrays to the meshes.
 * The constructors and ResolveLinks make sure a container exists, and the other methods use it
 * without a test.
 */
#include "libs/engine/anim/particles/NiParticleMeshesData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiParticleMeshesData, NiRotatingParticlesData);

NiParticleMeshesData::NiParticleMeshesData()
    : m_spContainer(new NiNode)
    , m_bMeshesChanged(false)
{
}

NiParticleMeshesData::NiParticleMeshesData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                                           NiColorA* pkColor)
    : NiRotatingParticlesData(usVertices, pkVertex, pkNormal, pkColor)
    , m_spContainer(new NiNode)
    , m_bMeshesChanged(false)
{
}

NiParticleMeshesData::~NiParticleMeshesData() = default;

NiObject* NiParticleMeshesData::CreateObject()
{
    return new NiParticleMeshesData;
}

void NiParticleMeshesData::SetActiveVertexCount(unsigned short usCount)
{
    // Runs before the base call because it needs the old active count. Going from 5 to 3 empties
    // slots 3 and 4; a larger count empties none.
    for (unsigned int i = usCount; i < m_usActive; ++i)
        m_spContainer->DetachChildAt(i);
    NiRotatingParticlesData::SetActiveVertexCount(usCount);
}

void NiParticleMeshesData::RemoveParticle(unsigned short usIndex)
{
    // Without live particles, the last index computed below would wrap around to 65535.
    if (m_usActive == 0 || usIndex >= m_usActive)
        return;
    const unsigned short usLast = static_cast<unsigned short>(m_usActive - 1);
    // spLast keeps the mesh alive while it is in neither slot. Removing particle 1 of 4 moves the
    // mesh from slot 3 to slot 1 and leaves slot 3 empty.
    NiPointer<NiAVObject> spLast = m_spContainer->DetachChildAt(usLast);
    if (usIndex != usLast)
    {
        m_spContainer->DetachChildAt(usIndex);
        m_spContainer->SetAt(usIndex, spLast);
    }
    NiRotatingParticlesData::RemoveParticle(usIndex);
}

void NiParticleMeshesData::SetParticleMesh(unsigned short usIndex, NiAVObject* pkMesh)
{
    m_spContainer->SetAt(usIndex, pkMesh);
    // Tells NiParticleMeshes to refresh property and effect state at its next transform update,
    // which then clears the flag.
    m_bMeshesChanged = true;
}

void NiParticleMeshesData::UpdateMeshes()
{
    for (unsigned int i = 0; i < m_usActive; ++i)
    {
        NiAVObject* pkMesh = m_spContainer->GetAt(i);
        if (!pkMesh)
            continue;
        pkMesh->SetTranslate(m_pkVertex ? m_pkVertex[i] : kZeroPoint);
        // Without a rotation array the meshes keep the rotation they have.
        if (m_pkRotations)
        {
            NiMatrix3 kRotate;
            m_pkRotations[i].ToRotation(kRotate);
            pkMesh->SetRotate(kRotate);
        }
        // A radius of 2 and a size of 0.5 give scale 1. Without a size array the radius alone
        // counts, and a negative result loses its sign.
        const float fScale = m_fRadius * (m_pfSizes ? m_pfSizes[i] : 1.0f);
        pkMesh->SetScale(fScale < 0.0f ? -fScale : fScale);
    }
}

NiParticlesData* NiParticleMeshesData::MakeCopy() const
{
    NiParticleMeshesData* pkCopy = new NiParticleMeshesData;
    CopyArraysInto(pkCopy);
    // Goes over the whole slot array, not just the live range, and skips empty slots without
    // closing the gaps, so the indices still match the copied arrays.
    for (unsigned int i = 0; i < m_spContainer->GetArrayCount(); ++i)
        if (NiAVObject* pkMesh = m_spContainer->GetAt(i))
            pkCopy->m_spContainer->SetAt(i, static_cast<NiAVObject*>(pkMesh->CopyForClone()));
    return pkCopy;
}

// --- Scene file ---

bool NiParticleMeshesData::ReadFromStream(NiStream& kStream)
{
    if (!NiRotatingParticlesData::ReadFromStream(kStream))
        return false;
    kStream.ReadLinkId();
    return !kStream.GetInput().Failed();
}

void NiParticleMeshesData::ResolveLinks(NiStream& kStream)
{
    NiRotatingParticlesData::ResolveLinks(kStream);
    m_spContainer = static_cast<NiNode*>(kStream.GetNextLinkedObject(&NiNode::ms_kTypeRecord));
    // A link that yields no node is replaced by an empty container, since the other methods rely
    // on having one.
    if (!m_spContainer)
        m_spContainer = new NiNode;
}

bool NiParticleMeshesData::RegisterForSave(NiStream& kStream)
{
    if (!NiRotatingParticlesData::RegisterForSave(kStream))
        return false;
    m_spContainer->RegisterForSave(kStream);
    return true;
}

void NiParticleMeshesData::WriteToStream(NiStream& kStream)
{
    NiRotatingParticlesData::WriteToStream(kStream);
    kStream.WriteLinkId(m_spContainer);
}

bool NiParticleMeshesData::EqualTo(const NiObject* pkObject) const
{
    // The cast is reached only after the base comparison has succeeded.
    return NiRotatingParticlesData::EqualTo(pkObject) &&
           m_spContainer->EqualTo(static_cast<const NiParticleMeshesData*>(pkObject)->m_spContainer);
}

void NiParticleMeshesData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiRotatingParticlesData::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
