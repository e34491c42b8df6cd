// NiPointLight: light from a point with constant, linear and quadratic attenuation.
#pragma once

#include "libs/engine/core/effects/NiLight.h"

// Also the base of NiSpotLight, which extends the streaming, comparison and update declared here.
class NiPointLight : public NiLight
{
    NiDeclareTypeRecord

        public : NiPointLight();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    // The world transform, then a new revision.
    void UpdateWorldTransform() override;

    float GetConstantAttenuation() const { return m_fAtten0; }
    void SetConstantAttenuation(float fValue);
    float GetLinearAttenuation() const { return m_fAtten1; }
    void SetLinearAttenuation(float fValue);
    float GetQuadraticAttenuation() const { return m_fAtten2; }
    void SetQuadraticAttenuation(float fValue);

protected:
    // Lets a derived light pass its own effect type, as NiSpotLight does with SPOT_LIGHT.
    explicit NiPointLight(int eEffectType);
    // Not virtual: it hides the NiLight version, so each class's CopyForClone must call the one
    // for its own level.
    void CopyMembers(NiPointLight* pkCopy);

    // The three factors are streamed in this order.
    float m_fAtten0;
    float m_fAtten1;
    float m_fAtten2;
};
