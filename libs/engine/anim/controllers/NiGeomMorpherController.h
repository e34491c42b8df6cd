// Morph controllers: NiMorpherController blends the vertex sets of an NiMorphData by their
// weight curves; NiGeomMorpherController blends into its target geometry's vertices, lazily,
// right before the geometry is drawn.
#pragma once

#include "libs/engine/anim/data/NiMorphData.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/object/NiTimeController.h"

class NiMorpherController : public NiTimeController
{
    NiDeclareTypeRecord

        public : explicit NiMorpherController(NiMorphData* pkData = nullptr);
    ~NiMorpherController() override;

    NiMorphData* GetMorphData() const { return m_spMorphData; }
    void SetMorphData(NiMorphData* pkData);
    bool GetAlwaysUpdate() const { return m_bAlwaysUpdate; }
    void SetAlwaysUpdate(bool bAlways) { m_bAlwaysUpdate = bAlways; }
    bool IsBlendDue() const { return m_bBlendDue; }

    // Key-time range over the targets' weight keys.
    void ComputeKeyTimeRange();

    NiObject* CopyForClone() override { return nullptr; }
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void AnimateTarget(float fTime) override;
    void EnsureKeysAtRange(const Range& kRange) override;

    // The points the blend writes, with their count.
    virtual NiPoint3* GetVertexArray(unsigned int& uiCount) = 0;
    // Prepares the target for blended shapes.
    virtual void SetMorphBound() = 0;

protected:
    void CopyMembers(NiMorpherController* pkCopy);
    void BlendVertices(float fTime);

    NiPointer<NiMorphData> m_spMorphData;
    bool m_bBlendDue;
    bool m_bAlwaysUpdate;
};

class NiGeomMorpherController : public NiMorpherController
{
    NiDeclareTypeRecord

        public : explicit NiGeomMorpherController(NiMorphData* pkData = nullptr);
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    void AttachToTarget(NiObjectNET* pkTarget) override;
    void FinishPendingUpdate() override;
    bool IsTargetTypeValid() const override;
    NiPoint3* GetVertexArray(unsigned int& uiCount) override;
    // The model bound of the target's data covers every morph target.
    void SetMorphBound() override;
};
