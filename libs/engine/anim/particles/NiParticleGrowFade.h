// NiParticleGrowFade: emitted particles grow from nothing over the grow time; particles of the
// last spawn generation shrink to nothing over the fade time before they die.
#pragma once

#include "libs/engine/anim/particles/NiParticleModifier.h"

class NiParticleGrowFade : public NiParticleModifier
{
    NiDeclareTypeRecord

        public : NiParticleGrowFade();
    NiParticleGrowFade(float fGrowTime, float fFadeTime);
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    bool ModifyParticle(float fTime, NiParticleRecord& kRecord) override;

    // The smallest size a particle takes.
    static constexpr float kMinSize = 0.0001f;

private:
    float m_fGrowTime;
    float m_fFadeTime;
};
