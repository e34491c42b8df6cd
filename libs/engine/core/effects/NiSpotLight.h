// NiSpotLight: a point light limited to a cone along the first column of its world rotation.
#pragma once

#include "libs/engine/core/effects/NiPointLight.h"

class NiSpotLight : public NiPointLight
{
    NiDeclareTypeRecord

        public : NiSpotLight();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    // The point light's update, then the direction; the revision rises twice.
    void UpdateWorldTransform() override;

    const NiPoint3& GetWorldDirection() const { return m_kWorldDir; }
    // Degrees, half the cone's opening.
    float GetSpotAngle() const { return m_fSpotAngle; }
    void SetSpotAngle(float fAngle);
    float GetSpotExponent() const { return m_fSpotExponent; }
    void SetSpotExponent(float fExponent);

private:
    NiPoint3 m_kWorldDir;
    float m_fSpotAngle;
    float m_fSpotExponent;
};
