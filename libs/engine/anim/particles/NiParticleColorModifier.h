// NiParticleColorModifier: colours each particle from colour keys evaluated at its life fraction
// (age / lifespan), held between the first and the last key's times. The colour data is shared
// with the copies.
#pragma once

#include "libs/engine/anim/data/NiColorData.h"
#include "libs/engine/anim/particles/NiParticleModifier.h"

class NiParticleColorModifier : public NiParticleModifier
{
    NiDeclareTypeRecord

        public : NiParticleColorModifier();
    explicit NiParticleColorModifier(NiColorData* pkData);
    ~NiParticleColorModifier() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    // The colour data by its own comparison; two modifiers without data are unequal.
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    bool ModifyParticle(float fTime, NiParticleRecord& kRecord) override;

    NiColorData* GetColorData() const { return m_spColorData; }
    void SetColorData(NiColorData* pkData);

private:
    // The first and last key times of the data (0 and 0 without keys).
    void RefreshKeyTimes();

    NiPointer<NiColorData> m_spColorData;
    float m_fFirstKeyTime;
    float m_fLastKeyTime;
};
