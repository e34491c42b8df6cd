// NiKeyframeController: plays an NiKeyframeData on its target scene object, overwriting the
// local rotation, translation and scale. The members of key-frame sequences; a sequence drives
// them through the priority and the driven flag.
#pragma once

#include "libs/engine/anim/data/NiKeyframeData.h"
#include "libs/engine/core/object/NiTimeController.h"

class NiKeyframeController : public NiTimeController
{
    NiDeclareTypeRecord

        public : NiKeyframeController();
    ~NiKeyframeController() override;
    static NiObject* CreateObject();

    NiKeyframeData* GetData() const { return m_spData; }
    // Sets the data and recomputes the key-time range from it.
    void SetData(NiKeyframeData* pkData);
    int GetPriority() const { return m_iPriority; }
    void SetPriority(int iPriority) { m_iPriority = iPriority; }
    // Lets the next AnimateTarget run even at the time of the last one.
    void SetDriven(bool bDriven) { m_bDriven = bDriven; }
    bool GetDriven() const { return m_bDriven; }

    // Key-time range from the first and last keys of the data's arrays.
    void ComputeKeyTimeRange();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    void AnimateTarget(float fTime) override;
    bool ChangesTransform() const override { return true; }
    NiTimeController* CreateSubrangeCopy(const Range& kRange) override;
    void EnsureKeysAtRange(const Range& kRange) override;
    bool IsTargetTypeValid() const override;

private:
    unsigned int m_uiLastRotIdx;
    unsigned int m_uiLastPosIdx;
    unsigned int m_uiLastScaleIdx;
    NiPointer<NiKeyframeData> m_spData;
    int m_iPriority;
    bool m_bDriven;
};
