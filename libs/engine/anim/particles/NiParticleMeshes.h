// NiParticleMeshes: particle geometry drawn as one mesh per particle. Its data's container node
// carries the meshes: every transform update places the meshes at their particles and the
// container at this object's world transform, then updates the container at the time of the
// last update; drawing draws the container.
#pragma once

#include "libs/engine/anim/particles/NiParticleMeshesData.h"
#include "libs/engine/anim/particles/NiParticles.h"

class NiParticleMeshes : public NiRotatingParticles
{
    NiDeclareTypeRecord

        public : NiParticleMeshes();
    explicit NiParticleMeshes(NiParticleMeshesData* pkData);
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    void ComputeSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                     bool& bRigid) override;
    void UpdateDownward(float fTime, bool bUpdateControllers) override;
    void SelectiveUpdate(float fTime) override;
    void SelectiveUpdateRigid(float fTime) override;
    void UpdatePropertyState(NiPropertyState* pkState) override;
    void UpdateEffectState(NiDynamicEffectState* pkState) override;
    void Display(NiCamera* pkCamera) override;
    void UpdateWorldBound() override;
    void UpdateWorldTransform() override;

    // The mesh data's container, or none for other data.
    NiNode* GetContainer() const;

private:
    float m_fLastUpdate;
    // Inside an operation on the container: a file may make the container one of this object's
    // ancestors, and the operation must not run into itself.
    bool m_bInContainer;
};
