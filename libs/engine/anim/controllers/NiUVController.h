// NiUVController: animates the offset and tiling of one texture-coordinate set of its target
// geometry. The update only marks the work pending; it is done when the geometry is drawn, so
// coordinates of geometry that is never drawn stay as they are.
#pragma once

#include "libs/engine/anim/data/NiUVData.h"
#include "libs/engine/core/object/NiTimeController.h"

class NiUVController : public NiTimeController
{
    NiDeclareTypeRecord

        public : NiUVController();
    ~NiUVController() override;
    static NiObject* CreateObject();

    NiUVData* GetUVData() const { return m_spUVData; }
    void SetUVData(NiUVData* pkData) { m_spUVData = pkData; }
    unsigned short GetTextureSet() const { return m_usTextureSet; }
    void SetTextureSet(unsigned short usSet) { m_usTextureSet = usSet; }
    bool IsPending() const { return m_bPending; }

    // Key-time range over the four key groups that have keys.
    void ComputeKeyTimeRange();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void AnimateTarget(float fTime) override;
    void AttachToTarget(NiObjectNET* pkTarget) override;
    void FinishPendingUpdate() override;
    void EnsureKeysAtRange(const Range& kRange) override;
    bool IsTargetTypeValid() const override;

private:
    unsigned int m_auiLastIdx[NiUVData::NUM_GROUPS];
    unsigned short m_usTextureSet;
    NiPointer<NiUVData> m_spUVData;
    bool m_bPending;
};
