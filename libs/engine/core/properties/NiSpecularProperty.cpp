/*
 * Implements a one-bit property that starts switched off and leaves cloning of its state to
 * CopyMembers and comparison to EqualWithFlags.
 */
#include "libs/engine/core/properties/NiSpecularProperty.h"

#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiSpecularProperty, NiProperty);

NiSpecularProperty::NiSpecularProperty()
{
    m_usFlags = 0;
}

NiObject* NiSpecularProperty::CreateObject()
{
    return new NiSpecularProperty;
}

NiObject* NiSpecularProperty::CopyForClone()
{
    NiSpecularProperty* pkCopy = new NiSpecularProperty;
    // There are no fields beyond the inherited ones, so nothing else has to be copied.
    CopyMembers(pkCopy);
    return pkCopy;
}

bool NiSpecularProperty::EqualTo(const NiObject* pkObject) const
{
    return EqualWithFlags(pkObject, 0x0001);
}

void NiSpecularProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
    kLines.Add(DescribeBool("m_bSpec", GetSpecular()));
}
