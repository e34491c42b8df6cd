/*
 * Implements a property whose whole state is one flag bit: it starts cleared, and comparison
 * passes the mask of that bit.
 */
#include "libs/engine/core/properties/NiWireframeProperty.h"

#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiWireframeProperty, NiProperty);

NiWireframeProperty::NiWireframeProperty()
{
    m_usFlags = 0;
}

NiObject* NiWireframeProperty::CreateObject()
{
    return new NiWireframeProperty;
}

NiObject* NiWireframeProperty::CopyForClone()
{
    NiWireframeProperty* pkCopy = new NiWireframeProperty;
    // The class adds no fields, so the copy gets its state from CopyMembers alone.
    CopyMembers(pkCopy);
    return pkCopy;
}

bool NiWireframeProperty::EqualTo(const NiObject* pkObject) const
{
    return EqualWithFlags(pkObject, 0x0001);
}

void NiWireframeProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
    kLines.Add(DescribeBool("m_bWireframe", GetWireframe()));
}
