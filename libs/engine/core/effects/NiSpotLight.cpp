/*
 * Extends the point light with a cone angle, an exponent and a world direction. The angle and
 * exponent are set by callers and streamed after the point light's data, while the direction is
 * derived from the world rotation. After loading, the direction is still the constructor's (1, 0,
 * 0) until UpdateWorldTransform runs.
 */
#include "libs/engine/core/effects/NiSpotLight.h"

#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiSpotLight, NiPointLight);

NiSpotLight::NiSpotLight()
    : NiPointLight(SPOT_LIGHT)
    , m_kWorldDir(1.0f, 0.0f, 0.0f)
    , m_fSpotAngle(0.0f)
    , m_fSpotExponent(0.0f)
{
}

NiObject* NiSpotLight::CreateObject()
{
    return new NiSpotLight;
}

void NiSpotLight::SetSpotAngle(float fAngle)
{
    m_fSpotAngle = fAngle;
    IncRevisionID();
}

void NiSpotLight::SetSpotExponent(float fExponent)
{
    m_fSpotExponent = fExponent;
    IncRevisionID();
}

NiObject* NiSpotLight::CopyForClone()
{
    NiSpotLight* pkCopy = new NiSpotLight;
    CopyMembers(pkCopy);
    // Copies the derived direction too, so the clone can answer it before its own first transform
    // update.
    pkCopy->m_kWorldDir = m_kWorldDir;
    pkCopy->m_fSpotAngle = m_fSpotAngle;
    pkCopy->m_fSpotExponent = m_fSpotExponent;
    return pkCopy;
}

bool NiSpotLight::ReadFromStream(NiStream& kStream)
{
    if (!NiPointLight::ReadFromStream(kStream))
        return false;
    // Angle, then exponent, as WriteToStream puts them; both are plain floats, so swapping them on
    // one side would go unnoticed by the failure check.
    kStream.GetInput().ReadFloat(m_fSpotAngle);
    kStream.GetInput().ReadFloat(m_fSpotExponent);
    return !kStream.GetInput().Failed();
}

void NiSpotLight::WriteToStream(NiStream& kStream)
{
    NiPointLight::WriteToStream(kStream);
    kStream.GetOutput().WriteFloat(m_fSpotAngle);
    kStream.GetOutput().WriteFloat(m_fSpotExponent);
}

bool NiSpotLight::EqualTo(const NiObject* pkObject) const
{
    if (!NiPointLight::EqualTo(pkObject))
        return false;
    const NiSpotLight* pkOther = static_cast<const NiSpotLight*>(pkObject);
    // The direction is left out because it follows from the transform; the two floats must match
    // exactly, without a tolerance.
    return m_fSpotAngle == pkOther->m_fSpotAngle && m_fSpotExponent == pkOther->m_fSpotExponent;
}

void NiSpotLight::DescribeFields(NiTArray<char*>& kLines) const
{
    NiPointLight::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribePoint3("m_kWorldDir", m_kWorldDir));
    kLines.Add(DescribeFloat("m_fSpotAngle", m_fSpotAngle));
    kLines.Add(DescribeFloat("m_fSpotExponent", m_fSpotExponent));
}

void NiSpotLight::UpdateWorldTransform()
{
    NiPointLight::UpdateWorldTransform();
    m_kWorldDir = m_kWorld.m_Rotate.GetCol(0);
    // The base has already raised the revision, but the direction changes after that, so it is
    // raised again to cover the new value.
    IncRevisionID();
}
