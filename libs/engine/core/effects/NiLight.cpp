/*
 * Holds what the light kinds share, a dimmer and three colours, and streams, compares, describes
 * and copies them. Each method handles the NiDynamicEffect part first, and derived lights call
 * these methods before touching their own fields, so base data comes first in the stream. Setters
 * raise the revision even when the value is unchanged; reading and copying assign the fields
 * directly.
 */
#include "libs/engine/core/effects/NiLight.h"

#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiLight, NiDynamicEffect);

NiLight::NiLight(int eEffectType)
    : NiDynamicEffect(eEffectType)
    , m_fDimmer(1.0f)
    , m_kAmb(1.0f, 1.0f, 1.0f)
    , m_kDiff(1.0f, 1.0f, 1.0f)
    , m_kSpec(1.0f, 1.0f, 1.0f)
    , m_pvRendererData(nullptr)
{
}

void NiLight::SetDimmer(float fDimmer)
{
    m_fDimmer = fDimmer;
    IncRevisionID();
}

void NiLight::SetAmbientColor(const NiColor& kColor)
{
    m_kAmb = kColor;
    IncRevisionID();
}

void NiLight::SetDiffuseColor(const NiColor& kColor)
{
    m_kDiff = kColor;
    IncRevisionID();
}

void NiLight::SetSpecularColor(const NiColor& kColor)
{
    m_kSpec = kColor;
    IncRevisionID();
}

bool NiLight::ReadFromStream(NiStream& kStream)
{
    if (!NiDynamicEffect::ReadFromStream(kStream))
        return false;
    // The order must match WriteToStream: dimmer, ambient, diffuse, specular. Single reads are not
    // checked here; the Failed call at the end decides the result.
    kStream.GetInput().ReadFloat(m_fDimmer);
    m_kAmb.ReadFromStream(kStream);
    m_kDiff.ReadFromStream(kStream);
    m_kSpec.ReadFromStream(kStream);
    return !kStream.GetInput().Failed();
}

void NiLight::WriteToStream(NiStream& kStream)
{
    NiDynamicEffect::WriteToStream(kStream);
    kStream.GetOutput().WriteFloat(m_fDimmer);
    m_kAmb.WriteToStream(kStream);
    m_kDiff.WriteToStream(kStream);
    m_kSpec.WriteToStream(kStream);
}

bool NiLight::EqualTo(const NiObject* pkObject) const
{
    if (!NiDynamicEffect::EqualTo(pkObject))
        return false;
    // The unchecked cast depends on the base comparison having refused objects of another type.
    const NiLight* pkOther = static_cast<const NiLight*>(pkObject);
    return m_fDimmer == pkOther->m_fDimmer && m_kAmb == pkOther->m_kAmb && m_kDiff == pkOther->m_kDiff &&
           m_kSpec == pkOther->m_kSpec;
}

void NiLight::DescribeFields(NiTArray<char*>& kLines) const
{
    NiDynamicEffect::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeFloat("m_fDimmer", m_fDimmer));
    kLines.Add(DescribeColor("m_kAmb", m_kAmb.r, m_kAmb.g, m_kAmb.b));
    kLines.Add(DescribeColor("m_kDiff", m_kDiff.r, m_kDiff.g, m_kDiff.b));
    kLines.Add(DescribeColor("m_kSpec", m_kSpec.r, m_kSpec.g, m_kSpec.b));
}

// The renderer data is left out, so a new clone keeps the null set by its constructor and does not
// share the source's record.
void NiLight::CopyMembers(NiLight* pkCopy)
{
    NiDynamicEffect::CopyMembers(pkCopy);
    pkCopy->m_fDimmer = m_fDimmer;
    pkCopy->m_kAmb = m_kAmb;
    pkCopy->m_kDiff = m_kDiff;
    pkCopy->m_kSpec = m_kSpec;
}
