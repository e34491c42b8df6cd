/*
 * Creates, clones, compares and describes a property whose own state is one flag bit, set at
 * construction so that shading starts out smooth.
 */
#include "libs/engine/core/properties/NiShadeProperty.h"

#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiShadeProperty, NiProperty);

NiShadeProperty::NiShadeProperty()
{
    m_usFlags = 1;
}

NiObject* NiShadeProperty::CreateObject()
{
    return new NiShadeProperty;
}

NiObject* NiShadeProperty::CopyForClone()
{
    NiShadeProperty* pkCopy = new NiShadeProperty;
    CopyMembers(pkCopy);
    return pkCopy;
}

bool NiShadeProperty::EqualTo(const NiObject* pkObject) const
{
    // The mask limits the flag comparison to bit 0: flags 0x0003 and 0x0001 count as equal.
    return EqualWithFlags(pkObject, 0x0001);
}

void NiShadeProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
    kLines.Add(DescribeBool("m_bSmooth", GetSmooth()));
}
