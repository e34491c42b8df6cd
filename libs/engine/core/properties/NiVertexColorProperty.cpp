/*
 * Copies, streams, compares and describes the two vertex colour settings, each time after the base
 * class has handled its own part. Reading and writing share one order, base data, source, then
 * lighting, so a change to one needs the same change to the other.
 */
#include "libs/engine/core/properties/NiVertexColorProperty.h"

#include "libs/engine/core/object/NiEnumLine.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiVertexColorProperty, NiProperty);

namespace
{
// The names stand in the order of SourceVertexMode, so entry 2 is SOURCE_AMB_DIFF. A new mode also
// needs a new name here and a higher count in DescribeFields.
const char* const kSourceNames[] = {"SOURCE_IGNORE", "SOURCE_EMISSIVE", "SOURCE_AMB_DIFF"};
const char* const kLightingNames[] = {"LIGHTING_E", "LIGHTING_E_A_D"};
} // namespace

NiVertexColorProperty::NiVertexColorProperty()
    : m_eSource(SOURCE_IGNORE)
    , m_eLighting(LIGHTING_E_A_D)
{
}

NiObject* NiVertexColorProperty::CreateObject()
{
    return new NiVertexColorProperty;
}

NiObject* NiVertexColorProperty::CopyForClone()
{
    NiVertexColorProperty* pkCopy = new NiVertexColorProperty;
    CopyMembers(pkCopy);
    pkCopy->m_eSource = m_eSource;
    pkCopy->m_eLighting = m_eLighting;
    return pkCopy;
}

bool NiVertexColorProperty::ReadFromStream(NiStream& kStream)
{
    if (!NiProperty::ReadFromStream(kStream))
        return false;
    kStream.GetInput().ReadInt32(m_eSource);
    kStream.GetInput().ReadInt32(m_eLighting);
    return !kStream.GetInput().Failed();
}

void NiVertexColorProperty::WriteToStream(NiStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.GetOutput().WriteInt32(m_eSource);
    kStream.GetOutput().WriteInt32(m_eLighting);
}

bool NiVertexColorProperty::EqualTo(const NiObject* pkObject) const
{
    // The cast below is unchecked, so it relies on this base comparison having turned away objects
    // of another type.
    if (!NiObjectNET::EqualTo(pkObject))
        return false;
    const NiVertexColorProperty* pkOther = static_cast<const NiVertexColorProperty*>(pkObject);
    return m_eSource == pkOther->m_eSource && m_eLighting == pkOther->m_eLighting;
}

void NiVertexColorProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
    kLines.Add(DescribeEnum("m_eSource", m_eSource, kSourceNames, 3));
    kLines.Add(DescribeEnum("m_eLighting", m_eLighting, kLightingNames, 2));
}
