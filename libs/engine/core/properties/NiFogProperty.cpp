/*
 * Implements a property that combines inherited flag bits with a float depth and a colour.
 * Cloning, streaming and comparing run the base step first and then treat the two members. Reading
 * and writing must keep the same order: base data, depth, colour.
 */
#include "libs/engine/core/properties/NiFogProperty.h"

#include "libs/engine/core/object/NiEnumLine.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiFogProperty, NiProperty);

namespace
{
// Listed in the order of FogFunction from 0; the count of 3 passed in DescribeFields must match.
const char* const kFunctionNames[] = {"FOG_Z_LINEAR", "FOG_RANGE_SQ", "FOG_VERTEX_ALPHA"};
}

// The flags stay at the 0 set by NiProperty, so fog starts off with function FOG_Z_LINEAR.
NiFogProperty::NiFogProperty()
    : m_fDepth(1.0f)
    , m_color(0.0f, 0.0f, 0.0f)
{
}

NiObject* NiFogProperty::CreateObject()
{
    return new NiFogProperty;
}

NiObject* NiFogProperty::CopyForClone()
{
    NiFogProperty* pkCopy = new NiFogProperty;
    CopyMembers(pkCopy);
    pkCopy->m_fDepth = m_fDepth;
    pkCopy->m_color = m_color;
    return pkCopy;
}

bool NiFogProperty::ReadFromStream(NiStream& kStream)
{
    if (!NiProperty::ReadFromStream(kStream))
        return false;
    kStream.GetInput().ReadFloat(m_fDepth);
    m_color.ReadFromStream(kStream);
    // The results of the two reads above are not tested one by one; the failure state of the input
    // decides for both.
    return !kStream.GetInput().Failed();
}

void NiFogProperty::WriteToStream(NiStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.GetOutput().WriteFloat(m_fDepth);
    m_color.WriteToStream(kStream);
}

bool NiFogProperty::EqualTo(const NiObject* pkObject) const
{
    // 0x001A is bit 1 (0x0002) plus bits 3 and 4 (0x0018), the bits the accessors use; other flag
    // bits may differ.
    if (!EqualWithFlags(pkObject, 0x001A))
        return false;
    const NiFogProperty* pkOther = static_cast<const NiFogProperty*>(pkObject);
    return m_fDepth == pkOther->m_fDepth && m_color == pkOther->m_color;
}

void NiFogProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
    kLines.Add(DescribeBool("m_bFog", GetFog()));
    kLines.Add(DescribeFloat("m_fDepth", m_fDepth));
    kLines.Add(DescribeEnum("m_uiFunc", GetFogFunction(), kFunctionNames, 3));
    kLines.Add(DescribeColor("m_color", m_color.r, m_color.g, m_color.b));
}
