/*
 * Implements a property whose own state is a smooth-shading switch, with its creation, cloning,
 * comparison and viewer listing.
 */
#include "NiShadeProperty.h"

#include "NiViewerStrings.h"

NiImplementTypeRecord(NiShadeProperty, NiProperty);

NiShadeProperty::NiShadeProperty()
{
    // A new object starts with the lowest flag bit set, where NiDitherProperty starts with none.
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
    // This must run before the downcast, which assumes an object of this class.
    if (!NiObjectNET::EqualTo(pkObject))
        return false;
    return static_cast<const NiShadeProperty*>(pkObject)->GetSmooth() == GetSmooth();
}

void NiShadeProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
    kLines.Add(DescribeBool("m_bSmooth", GetSmooth()));
}
