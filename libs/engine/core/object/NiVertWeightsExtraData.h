// NiVertWeightsExtraData: one float weight per vertex, hung on a named object.
#pragma once

#include "libs/engine/core/object/NiExtraData.h"

class NiVertWeightsExtraData : public NiExtraData
{
    NiDeclareTypeRecord

        public : NiVertWeightsExtraData();
    ~NiVertWeightsExtraData() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    unsigned short GetWeightCount() const { return m_usCount; }
    const float* GetWeights() const { return m_pfWeights; }
    // Copies the weights (a count of 0 frees them).
    void SetWeights(unsigned short usCount, const float* pfWeights);

private:
    unsigned short m_usCount;
    float* m_pfWeights;
};
