/*
 * Implements a property whose own state is a dither switch, with its creation, cloning, comparison
 * and viewer listing.
 */
#include "NiDitherProperty.h"

#include "NiViewerStrings.h"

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
    // The downcast below is valid only if this test has turned away null and objects of another
    // class.
    if (!NiObjectNET::EqualTo(pkObject))
        return false;
    return static_cast<const NiDitherProperty*>(pkObject)->GetDither() == GetDither();
}

void NiDitherProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
    kLines.Add(DescribeBool("m_bDither", GetDither()));
}
