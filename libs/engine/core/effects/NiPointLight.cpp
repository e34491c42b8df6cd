/*
 * Adds three attenuation factors to NiLight and carries them through streaming, comparison,
 * description and cloning, each time after the base part. Setters and world transform updates
 * raise the revision. NiSpotLight builds on the same methods and on the constructor that takes an
 * effect type.
 */
#include "libs/engine/core/effects/NiPointLight.h"

#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiPointLight, NiLight);

NiPointLight::NiPointLight()
    : NiPointLight(POINT_LIGHT)
{
}

// The defaults are 0, 1, 0. With the usual divisor c + l * d + q * d * d this gives 1 / d, a
// quarter of the light at distance 4.
NiPointLight::NiPointLight(int eEffectType)
    : NiLight(eEffectType)
    , m_fAtten0(0.0f)
    , m_fAtten1(1.0f)
    , m_fAtten2(0.0f)
{
}

NiObject* NiPointLight::CreateObject()
{
    return new NiPointLight;
}

void NiPointLight::SetConstantAttenuation(float fValue)
{
    m_fAtten0 = fValue;
    IncRevisionID();
}

void NiPointLight::SetLinearAttenuation(float fValue)
{
    m_fAtten1 = fValue;
    IncRevisionID();
}

void NiPointLight::SetQuadraticAttenuation(float fValue)
{
    m_fAtten2 = fValue;
    IncRevisionID();
}

void NiPointLight::CopyMembers(NiPointLight* pkCopy)
{
    // The qualified name is needed: an unqualified call would pick this method again and recurse
    // without end.
    NiLight::CopyMembers(pkCopy);
    pkCopy->m_fAtten0 = m_fAtten0;
    pkCopy->m_fAtten1 = m_fAtten1;
    pkCopy->m_fAtten2 = m_fAtten2;
}

NiObject* NiPointLight::CopyForClone()
{
    NiPointLight* pkCopy = new NiPointLight;
    CopyMembers(pkCopy);
    return pkCopy;
}

bool NiPointLight::ReadFromStream(NiStream& kStream)
{
    // Stops before the attenuation values if the base part failed, which leaves them as they were.
    if (!NiLight::ReadFromStream(kStream))
        return false;
    kStream.GetInput().ReadFloat(m_fAtten0);
    kStream.GetInput().ReadFloat(m_fAtten1);
    kStream.GetInput().ReadFloat(m_fAtten2);
    return !kStream.GetInput().Failed();
}

void NiPointLight::WriteToStream(NiStream& kStream)
{
    NiLight::WriteToStream(kStream);
    kStream.GetOutput().WriteFloat(m_fAtten0);
    kStream.GetOutput().WriteFloat(m_fAtten1);
    kStream.GetOutput().WriteFloat(m_fAtten2);
}

bool NiPointLight::EqualTo(const NiObject* pkObject) const
{
    if (!NiLight::EqualTo(pkObject))
        return false;
    const NiPointLight* pkOther = static_cast<const NiPointLight*>(pkObject);
    return m_fAtten0 == pkOther->m_fAtten0 && m_fAtten1 == pkOther->m_fAtten1 &&
           m_fAtten2 == pkOther->m_fAtten2;
}

void NiPointLight::DescribeFields(NiTArray<char*>& kLines) const
{
    NiLight::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeFloat("m_fAtten0", m_fAtten0));
    kLines.Add(DescribeFloat("m_fAtten1", m_fAtten1));
    kLines.Add(DescribeFloat("m_fAtten2", m_fAtten2));
}

void NiPointLight::UpdateWorldTransform()
{
    NiLight::UpdateWorldTransform();
    // Raised on every update, moved or not, because a new world position reaches the light without
    // passing through a setter.
    IncRevisionID();
}
