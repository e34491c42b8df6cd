/*
 * Draws a particle system as real meshes by steering the container node held in its particle data.
 * The update entry points note the time, and UpdateWorldTransform then places the meshes, moves
 * the container and updates it at that time. Property state, effect state and drawing are
 * forwarded to the container too. These operations on the container go through WithContainer,
 * which shares one busy flag per object so that they cannot nest.
 */
#include "libs/engine/anim/particles/NiParticleMeshes.h"

#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiParticleMeshes, NiRotatingParticles);

namespace
{
// Runs the operation on the container unless one is already running.
template <class F>
void WithContainer(NiNode* pkContainer, bool& bBusy, F&& kOperation)
{
    // If the container leads back to this object, the inner call finds the flag set and returns,
    // which ends the recursion. The flag covers all the forwarded operations, so a different one
    // started inside the first is skipped as well.
    if (!pkContainer || bBusy)
        return;
    bBusy = true;
    kOperation(pkContainer);
    bBusy = false;
}
} // namespace

NiParticleMeshes::NiParticleMeshes()
    : m_fLastUpdate(0.0f)
    , m_bInContainer(false)
{
}

NiParticleMeshes::NiParticleMeshes(NiParticleMeshesData* pkData)
    : NiRotatingParticles(pkData)
    , m_fLastUpdate(0.0f)
    , m_bInContainer(false)
{
}

NiObject* NiParticleMeshes::CreateObject()
{
    return new NiParticleMeshes;
}

NiObject* NiParticleMeshes::CopyForClone()
{
    NiParticleMeshes* pkCopy = new NiParticleMeshes;
    CopyMembers(pkCopy);
    return pkCopy;
}

void NiParticleMeshes::DescribeFields(NiTArray<char*>& kLines) const
{
    NiRotatingParticles::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

NiNode* NiParticleMeshes::GetContainer() const
{
    NiParticleMeshesData* pkData = NiDynamicCast<NiParticleMeshesData>(GetModelData());
    return pkData ? pkData->GetContainer() : nullptr;
}

void NiParticleMeshes::ComputeSelectiveUpdateFlags(bool& bSelectiveUpdate, bool, bool& bRigid)
{
    NiRotatingParticles::ComputeSelectiveUpdateFlags(bSelectiveUpdate, true, bRigid);
    WithContainer(GetContainer(), m_bInContainer,
                  [&](NiNode* pkContainer)
                  {
                      // The container's own rigid answer is dropped and its rigid flag cleared,
                      // because UpdateMeshes keeps moving the meshes relative to the container.
                      bool bContainerRigid = true;
                      pkContainer->ComputeSelectiveUpdateFlags(bSelectiveUpdate, true, bContainerRigid);
                      pkContainer->SetFlags(
                          static_cast<unsigned short>(pkContainer->GetFlags() & ~SELECTIVE_RIGID));
                  });
    // Overrides whatever the base reported, so the caller does not treat this object as rigid.
    bRigid = false;
}

void NiParticleMeshes::UpdateDownward(float fTime, bool bUpdateControllers)
{
    // UpdateWorldTransform takes no time argument, so the time is stored before the base call for
    // any transform update made inside it.
    m_fLastUpdate = fTime;
    NiRotatingParticles::UpdateDownward(fTime, bUpdateControllers);
}

void NiParticleMeshes::SelectiveUpdate(float fTime)
{
    m_fLastUpdate = fTime;
    NiRotatingParticles::SelectiveUpdate(fTime);
}

void NiParticleMeshes::SelectiveUpdateRigid(float fTime)
{
    m_fLastUpdate = fTime;
    NiRotatingParticles::SelectiveUpdateRigid(fTime);
}

void NiParticleMeshes::UpdateWorldTransform()
{
    NiRotatingParticles::UpdateWorldTransform();
    NiParticleMeshesData* pkData = NiDynamicCast<NiParticleMeshesData>(GetModelData());
    if (!pkData)
        return;
    // The meshes get their local transforms first, so that the container's update below carries
    // them into world transforms.
    pkData->UpdateMeshes();
    WithContainer(pkData->GetContainer(), m_bInContainer,
                  [&](NiNode* pkContainer)
                  {
                      pkContainer->SetRotate(m_kWorld.m_Rotate);
                      pkContainer->SetTranslate(m_kWorld.m_Translate);
                      // The container takes the scale without its sign: -2 becomes 2.
                      pkContainer->SetScale(m_kWorld.m_fScale < 0.0f ? -m_kWorld.m_fScale
                                                                     : m_kWorld.m_fScale);
                      // Controllers are left out of this pass. NiParticleMeshModifier runs those
                      // of the meshes by particle age, and this time is the system's.
                      pkContainer->UpdateDownward(m_fLastUpdate, false);
                  });
    // Newly set meshes still need this object's property and effect state. The refresh comes after
    // WithContainer has returned, since state updates for the container are skipped while the flag
    // is set.
    if (pkData->GetMeshesChanged())
    {
        pkData->SetMeshesChanged(false);
        RefreshPropertyState();
        RefreshEffectState();
    }
}

void NiParticleMeshes::UpdateWorldBound()
{
    if (NiNode* pkContainer = GetContainer())
        m_kWorldBound = pkContainer->GetWorldBound();
    else
        NiRotatingParticles::UpdateWorldBound();
}

void NiParticleMeshes::UpdatePropertyState(NiPropertyState* pkState)
{
    NiRotatingParticles::UpdatePropertyState(pkState);
    // The container receives this object's own state, not the parent's pkState, so the meshes also
    // inherit the properties set here.
    WithContainer(GetContainer(), m_bInContainer,
                  [&](NiNode* pkContainer) { pkContainer->UpdatePropertyState(m_spPropertyState); });
}

void NiParticleMeshes::UpdateEffectState(NiDynamicEffectState* pkState)
{
    NiRotatingParticles::UpdateEffectState(pkState);
    WithContainer(GetContainer(), m_bInContainer,
                  [&](NiNode* pkContainer) { pkContainer->UpdateEffectState(m_spEffectState); });
}

void NiParticleMeshes::Display(NiCamera* pkCamera)
{
    // The base is not called, so the particle geometry itself is not drawn, only the meshes.
    WithContainer(GetContainer(), m_bInContainer,
                  [&](NiNode* pkContainer) { pkContainer->Display(pkCamera); });
}
