/*
 * Holds the stencil settings as plain fields and carries them through cloning, streaming,
 * comparison and description. Reading and writing walk the fields in one fixed order, which is the
 * file layout, so the two must change together. A field added to the class also has to be added to
 * the constructor, CopyForClone, EqualTo and DescribeFields.
 */
#include "libs/engine/core/properties/NiStencilProperty.h"

#include "libs/engine/core/object/NiEnumLine.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiStencilProperty, NiProperty);

namespace
{
// Indexed by NiStencilProperty::TestFunc, not by the base class's TestFunction: entry 0 is
// TEST_NEVER here and entry 7 is TEST_ALWAYS.
const char* const kTestNames[] = {"TEST_NEVER",   "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
                                  "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_ALWAYS"};
const char* const kActionNames[] = {"ACTION_KEEP",      "ACTION_ZERO",      "ACTION_REPLACE",
                                    "ACTION_INCREMENT", "ACTION_DECREMENT", "ACTION_INVERT"};
const char* const kDrawNames[] = {"DRAW_CCW_OR_BOTH", "DRAW_CCW", "DRAW_CW", "DRAW_BOTH"};
} // namespace

// TEST_GREATER resolves to this class's own enum. The test starts disabled, with every mask bit
// set and a pass action that increments.
NiStencilProperty::NiStencilProperty()
    : m_bEnable(0)
    , m_eTest(TEST_GREATER)
    , m_uiRef(0)
    , m_uiMask(0xFFFFFFFFu)
    , m_eFailAct(ACTION_KEEP)
    , m_eZFailAct(ACTION_KEEP)
    , m_ePassAct(ACTION_INCREMENT)
    , m_eDrawMode(DRAW_CCW_OR_BOTH)
{
}

NiObject* NiStencilProperty::CreateObject()
{
    return new NiStencilProperty;
}

NiObject* NiStencilProperty::CopyForClone()
{
    NiStencilProperty* pkCopy = new NiStencilProperty;
    CopyMembers(pkCopy);
    pkCopy->m_bEnable = m_bEnable;
    pkCopy->m_eTest = m_eTest;
    pkCopy->m_uiRef = m_uiRef;
    pkCopy->m_uiMask = m_uiMask;
    pkCopy->m_eFailAct = m_eFailAct;
    pkCopy->m_eZFailAct = m_eZFailAct;
    pkCopy->m_ePassAct = m_ePassAct;
    pkCopy->m_eDrawMode = m_eDrawMode;
    return pkCopy;
}

bool NiStencilProperty::ReadFromStream(NiStream& kStream)
{
    if (!NiProperty::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    kIn.ReadUInt8(m_bEnable);
    kIn.ReadInt32(m_eTest);
    kIn.ReadUInt32(m_uiRef);
    kIn.ReadUInt32(m_uiMask);
    kIn.ReadInt32(m_eFailAct);
    kIn.ReadInt32(m_eZFailAct);
    kIn.ReadInt32(m_ePassAct);
    kIn.ReadInt32(m_eDrawMode);
    // Single reads are not checked; one query at the end reports a failure in any of them.
    return !kIn.Failed();
}

void NiStencilProperty::WriteToStream(NiStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    // One byte, followed by seven 32-bit values: 29 bytes after the base class's data.
    kOut.WriteUInt8(m_bEnable);
    kOut.WriteInt32(m_eTest);
    kOut.WriteUInt32(m_uiRef);
    kOut.WriteUInt32(m_uiMask);
    kOut.WriteInt32(m_eFailAct);
    kOut.WriteInt32(m_eZFailAct);
    kOut.WriteInt32(m_ePassAct);
    kOut.WriteInt32(m_eDrawMode);
}

bool NiStencilProperty::EqualTo(const NiObject* pkObject) const
{
    // Calls the named-object comparison directly instead of EqualWithFlags, so the flag words may
    // differ between equal properties. The cast below tests nothing itself and relies on this call
    // to turn away objects of another class.
    if (!NiObjectNET::EqualTo(pkObject))
        return false;
    const NiStencilProperty* pkOther = static_cast<const NiStencilProperty*>(pkObject);
    return m_bEnable == pkOther->m_bEnable && m_eTest == pkOther->m_eTest && m_uiRef == pkOther->m_uiRef &&
           m_uiMask == pkOther->m_uiMask && m_eFailAct == pkOther->m_eFailAct &&
           m_eZFailAct == pkOther->m_eZFailAct && m_ePassAct == pkOther->m_ePassAct &&
           m_eDrawMode == pkOther->m_eDrawMode;
}

void NiStencilProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
    kLines.Add(DescribeUnsigned("m_bEnable", m_bEnable));
    kLines.Add(DescribeUnsigned("m_uiRef", m_uiRef));
    kLines.Add(DescribeUnsigned("m_uiMask", m_uiMask));
    // The counts must match the name tables: 8 tests, 6 actions, 4 draw modes.
    kLines.Add(DescribeEnum("m_eTest", m_eTest, kTestNames, 8));
    kLines.Add(DescribeEnum("m_eFailAct", m_eFailAct, kActionNames, 6));
    kLines.Add(DescribeEnum("m_eZFailAct", m_eZFailAct, kActionNames, 6));
    kLines.Add(DescribeEnum("m_ePassAct", m_ePassAct, kActionNames, 6));
    kLines.Add(DescribeEnum("m_eDrawMode", m_eDrawMode, kDrawNames, 4));
}
