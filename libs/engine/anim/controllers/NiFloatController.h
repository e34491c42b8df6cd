// NiFloatController: the abstract base of the controllers that evaluate one float key curve
// (an NiFloatData shared with clones).
#pragma once

#include "libs/engine/anim/data/NiFloatData.h"
#include "libs/engine/core/object/NiTimeController.h"

class NiFloatController : public NiTimeController
{
    NiDeclareTypeRecord

        public : NiFloatController();
    ~NiFloatController() override;

    NiFloatData* GetFloatData() const { return m_spFloatData; }
    void SetFloatData(NiFloatData* pkData) { m_spFloatData = pkData; }
    // The data's keys (none, count 0 and type 0 without data).
    NiAnimationKey* GetKeys(unsigned int& uiCount, NiAnimationKey::KeyType& eType) const;

    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void EnsureKeysAtRange(const Range& kRange) override;

protected:
    void CopyMembers(NiFloatController* pkCopy);
    // The curve's value at the key time; false when there are no keys to evaluate.
    bool EvaluateKeys(float& fValue);

    unsigned int m_uiLastIdx;
    NiPointer<NiFloatData> m_spFloatData;
};
