// NiVisController: shows and hides its target scene object by boolean keys (an NiVisData).
#pragma once

#include "libs/engine/anim/data/NiVisData.h"
#include "libs/engine/core/object/NiTimeController.h"

// Adds only the key link and an evaluation index to the base class, which supplies the target and
// the key time.
class NiVisController : public NiTimeController
{
    NiDeclareTypeRecord

        public : NiVisController();
    ~NiVisController() override;
    static NiObject* CreateObject();

    NiVisData* GetVisData() const { return m_spVisData; }
    void SetVisData(NiVisData* pkData) { m_spVisData = pkData; }

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void AnimateTarget(float fTime) override;
    // AnimateTarget casts the target without a check of its own and depends on this test.
    bool IsTargetTypeValid() const override;

private:
    // Shared with clones, so editing the keys affects every controller holding them.
    NiPointer<NiVisData> m_spVisData;
    // Kept per controller, as the shared keys may be evaluated at different times.
    unsigned int m_uiLastIdx;
};
