/*
 * Implements a property whose state is the inherited flag word plus one reference byte. Cloning,
 * streaming and comparing each let NiProperty handle the flags first, then deal with the byte. The
 * byte therefore follows the base data in the stream, and reading must keep that order.
 */
#include "libs/engine/core/properties/NiAlphaProperty.h"

#include "libs/engine/core/object/NiEnumLine.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiAlphaProperty, NiProperty);

namespace
{
// The order must follow AlphaFunction from 0, and the count of 11 passed in DescribeFields must
// match the number of names.
const char* const kBlendNames[] = {"ALPHA_ONE",          "ALPHA_ZERO",        "ALPHA_SRCCOLOR",
                                   "ALPHA_INVSRCCOLOR",  "ALPHA_DESTCOLOR",   "ALPHA_INVDESTCOLOR",
                                   "ALPHA_SRCALPHA",     "ALPHA_INVSRCALPHA", "ALPHA_DESTALPHA",
                                   "ALPHA_INVDESTALPHA", "ALPHA_SRCALPHASAT"};
}

NiAlphaProperty::NiAlphaProperty()
    : m_ucTestRef(0)
{
    // 236 is 0x00EC: bit 0 is clear, so blending is off; (236 >> 1) & 15 is 6, ALPHA_SRCALPHA;
    // (236 >> 5) & 15 is 7, ALPHA_INVSRCALPHA. The test is off with function 0.
    m_usFlags = 236;
}

NiObject* NiAlphaProperty::CreateObject()
{
    return new NiAlphaProperty;
}

NiObject* NiAlphaProperty::CopyForClone()
{
    NiAlphaProperty* pkCopy = new NiAlphaProperty;
    CopyMembers(pkCopy);
    pkCopy->m_ucTestRef = m_ucTestRef;
    return pkCopy;
}

bool NiAlphaProperty::ReadFromStream(NiStream& kStream)
{
    return NiProperty::ReadFromStream(kStream) && kStream.GetInput().ReadUInt8(m_ucTestRef);
}

void NiAlphaProperty::WriteToStream(NiStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.GetOutput().WriteUInt8(m_ucTestRef);
}

bool NiAlphaProperty::EqualTo(const NiObject* pkObject) const
{
    // The mask 0x1FFF covers bits 0 to 12, the ones the accessors use; differences in bits 13 to
    // 15 are ignored.
    return EqualWithFlags(pkObject, 0x1FFF) &&
           m_ucTestRef == static_cast<const NiAlphaProperty*>(pkObject)->m_ucTestRef;
}

void NiAlphaProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
    kLines.Add(DescribeBool("m_bAlpha", GetAlphaBlending()));
    kLines.Add(DescribeEnum("m_destBlend", GetDestBlendMode(), kBlendNames, 11));
}
