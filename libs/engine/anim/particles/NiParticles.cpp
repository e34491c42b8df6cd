/*
 * Hands particle data to the renderer and keeps particles out of collision and picking. Display
 * fetches the model data as particle data, asks PrepareDisplay for the renderer, then passes data,
 * world transform and world bound to DrawParticles. The auto-normal variant refreshes the live
 * normals between those two steps. The rotating variant keeps the inherited drawing and differs in
 * type, construction, cloning and description.
 */
#include "libs/engine/anim/particles/NiParticles.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/render/NiRenderer.h"

NiImplementTypeRecord(NiParticles, NiGeometry);
NiImplementTypeRecord(NiAutoNormalParticles, NiParticles);
NiImplementTypeRecord(NiRotatingParticles, NiParticles);

NiParticles::NiParticles()
    : m_pkEmitterOffset(nullptr)
{
}

NiParticles::NiParticles(NiParticlesData* pkData)
    : NiGeometry(pkData)
    , m_pkEmitterOffset(nullptr)
{
}

NiObject* NiParticles::CreateObject()
{
    return new NiParticles;
}

bool NiParticles::TestCollisions(float, CollisionQuerySide&, CollisionQuerySide&)
{
    return false;
}

int NiParticles::FindCollisions(float, CollisionQuerySide&, CollisionQuerySide&)
{
    return 0;
}

bool NiParticles::FindRayIntersections(const NiPoint3&, const NiPoint3&, ScenePicker&)
{
    return false;
}

NiObject* NiParticles::CopyForClone()
{
    // The clone starts without an emitter offset: the constructor sets it to null and nothing here
    // copies it. Its bound is not shifted until SetEmitterOffset is called on the clone.
    NiParticles* pkCopy = new NiParticles;
    CopyMembers(pkCopy);
    return pkCopy;
}

void NiParticles::DescribeFields(NiTArray<char*>& kLines) const
{
    NiGeometry::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiParticles::UpdateWorldBound()
{
    NiGeometry::UpdateWorldBound();
    // Moves only the centre, by the vector from this object's world position to the emitter's; the
    // radius stays. With the emitter at (5,0,0) and this object at (2,0,0) the centre moves by
    // (3,0,0). The base call must come first, because the shift is added to its result.
    if (m_pkEmitterOffset && m_spModelData)
        m_kWorldBound.SetCenter(m_kWorldBound.GetCenter() + m_pkEmitterOffset->GetWorldTranslate() -
                                m_kWorld.m_Translate);
}

void NiParticles::Display(NiCamera* pkCamera)
{
    NiParticlesData* pkData = GetParticleData();
    if (!pkData)
        return;
    if (NiRenderer* pkRenderer = PrepareDisplay(pkCamera))
        pkRenderer->DrawParticles(pkData, m_kWorld, m_kWorldBound);
}

// --- Auto-normal particles ---

NiAutoNormalParticles::NiAutoNormalParticles() = default;

NiAutoNormalParticles::NiAutoNormalParticles(NiAutoNormalParticlesData* pkData)
    : NiParticles(pkData)
{
}

// The new data object adopts both arrays, so the caller must not free them afterwards.
NiAutoNormalParticles::NiAutoNormalParticles(unsigned short usVertices, NiPoint3* pkVertex, NiColorA* pkColor)
    : NiParticles(new NiAutoNormalParticlesData(usVertices, pkVertex, pkColor))
{
}

NiObject* NiAutoNormalParticles::CreateObject()
{
    return new NiAutoNormalParticles;
}

NiObject* NiAutoNormalParticles::CopyForClone()
{
    // The inherited version would create a plain NiParticles, and the clone would lose this
    // class's Display.
    NiAutoNormalParticles* pkCopy = new NiAutoNormalParticles;
    CopyMembers(pkCopy);
    return pkCopy;
}

void NiAutoNormalParticles::DescribeFields(NiTArray<char*>& kLines) const
{
    NiParticles::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiAutoNormalParticles::Display(NiCamera* pkCamera)
{
    NiParticlesData* pkData = GetParticleData();
    if (!pkData)
        return;
    NiRenderer* pkRenderer = PrepareDisplay(pkCamera);
    if (!pkRenderer)
        return;
    // All live particles get the same normal, opposite to the viewing direction: a camera looking
    // along (0,1,0) gives (0,-1,0). This has to happen before DrawParticles, and entries past the
    // active count keep their old values.
    if (NiPoint3* pkNormals = pkData->GetNormals())
    {
        const NiPoint3 kFacing = -pkCamera->GetWorldDirection();
        const unsigned short usActive = pkData->GetActiveVertexCount();
        for (unsigned int i = 0; i < usActive; ++i)
            pkNormals[i] = kFacing;
    }
    pkRenderer->DrawParticles(pkData, m_kWorld, m_kWorldBound);
}

// --- Rotating particles ---

NiRotatingParticles::NiRotatingParticles() = default;

NiRotatingParticles::NiRotatingParticles(NiParticlesData* pkData)
    : NiParticles(pkData)
{
}

NiObject* NiRotatingParticles::CreateObject()
{
    return new NiRotatingParticles;
}

NiObject* NiRotatingParticles::CopyForClone()
{
    NiRotatingParticles* pkCopy = new NiRotatingParticles;
    CopyMembers(pkCopy);
    return pkCopy;
}

void NiRotatingParticles::DescribeFields(NiTArray<char*>& kLines) const
{
    NiParticles::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
