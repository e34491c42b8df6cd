/*
 * Implements a property whose whole state is one bit of the inherited flag word. CopyMembers
 * therefore completes a clone.
 */
#include "libs/engine/core/properties/NiDitherProperty.h"

#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiDitherProperty, NiProperty);

NiDitherProperty::NiDitherProperty()
{
    m_usFlags = 0;
}

NiObject* NiDitherProperty::CreateObject()
{
    return new NiDitherProperty;
}

NiObject* NiDitherProperty::CopyForClone()
{
    NiDitherProperty* pkCopy = new NiDitherProperty;
    CopyMembers(pkCopy);
    return pkCopy;
}

bool NiDitherProperty::EqualTo(const NiObject* pkObject) const
{
    // Only bit 0 counts: flags 0x0003 and 0x0001 compare equal here, given equal base data.
    return EqualWithFlags(pkObject, 0x0001);
}

void NiDitherProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
    kLines.Add(DescribeBool("m_bDither", GetDither()));
}
