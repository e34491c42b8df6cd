/*
 * Provides what the property classes share: a 16-bit flag word and the helpers that set, copy,
 * stream and compare it. Derived classes call these steps first and then add their own members.
 * Controllers attached to a property are also driven from here.
 */
#include "libs/engine/core/properties/NiProperty.h"

#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/object/NiTimeController.h"
#include "libs/engine/core/object/NiViewerStrings.h"

NiImplementTypeRecord(NiProperty, NiObjectNET);

NiProperty::NiProperty()
    : m_usFlags(0)
{
}

bool NiProperty::ReadFromStream(NiStream& kStream)
{
    if (!NiObjectNET::ReadFromStream(kStream))
        return false;
    return kStream.GetInput().ReadUInt16(m_usFlags);
}

void NiProperty::WriteToStream(NiStream& kStream)
{
    NiObjectNET::WriteToStream(kStream);
    kStream.GetOutput().WriteUInt16(m_usFlags);
}

void NiProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObjectNET::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiProperty::DescribeClass(NiTArray<char*>& kLines) const
{
    // The qualified call avoids virtual dispatch; an unqualified one would reach the derived
    // override, which calls DescribeClass, and never end.
    NiProperty::DescribeFields(kLines);
    kLines.Add(DescribeTitle(GetClassName()));
}

void NiProperty::UpdateControllers(float fTime)
{
    // A file may attach a controller to an object of a kind it cannot drive: it stays still.
    for (NiTimeController* pkController = GetFirstController(); pkController;
         pkController = pkController->GetNext())
        if (pkController->IsTargetTypeValid())
            pkController->AnimateTarget(fTime);
}

void NiProperty::SetFlagsField(unsigned int uiValue, unsigned int uiMask, unsigned int uiShift)
{
    // Clears the field, then puts the value in. With flags 0x0001, value 6, mask 15 and shift 1,
    // this gives 0x0001 | 0x000C = 0x000D. The value is not masked, so it must fit uiMask or it
    // would spill into neighbouring bits.
    m_usFlags = static_cast<unsigned short>((m_usFlags & ~(uiMask << uiShift)) | (uiValue << uiShift));
}

void NiProperty::SetFlagsBit(bool bOn, unsigned short usBit)
{
    m_usFlags = static_cast<unsigned short>(bOn ? (m_usFlags | usBit) : (m_usFlags & ~usBit));
}

void NiProperty::CopyMembers(NiProperty* pkCopy)
{
    NiObjectNET::CopyMembers(pkCopy);
    pkCopy->m_usFlags = m_usFlags;
}

bool NiProperty::EqualWithFlags(const NiObject* pkObject, unsigned short usMask) const
{
    if (!NiObjectNET::EqualTo(pkObject))
        return false;
    // XOR leaves a 1 where the two flag words differ, and the mask keeps the bits the calling
    // class cares about. The base test runs first because the cast needs a property.
    return ((m_usFlags ^ static_cast<const NiProperty*>(pkObject)->m_usFlags) & usMask) == 0;
}
