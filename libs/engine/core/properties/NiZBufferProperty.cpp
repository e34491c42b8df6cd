/*
 * Handles a depth property whose state is split between two inherited flag bits and one int for
 * the test function. The int is copied, written and compared here beside the base data, and read
 * only from files new enough to contain it.
 */
#include "libs/engine/core/properties/NiZBufferProperty.h"

#include "libs/engine/core/object/NiEnumLine.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiZBufferProperty, NiProperty);

namespace
{
// The order must follow the TestFunction values, because the value picks the name.
const char* const kTestNames[] = {"TEST_ALWAYS",  "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
                                  "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_NEVER"};
constexpr unsigned int kVersion4105 = NiStream::PackVersion("4.1.0.5");
} // namespace

NiZBufferProperty::NiZBufferProperty()
    : m_eTest(TEST_LESSEQUAL)
{
    // 3 is 0x0001 | 0x0002, so both the depth test and depth writes start on.
    m_usFlags = 3;
}

NiObject* NiZBufferProperty::CreateObject()
{
    return new NiZBufferProperty;
}

NiObject* NiZBufferProperty::CopyForClone()
{
    NiZBufferProperty* pkCopy = new NiZBufferProperty;
    CopyMembers(pkCopy);
    pkCopy->m_eTest = m_eTest;
    return pkCopy;
}

bool NiZBufferProperty::ReadFromStream(NiStream& kStream)
{
    if (!NiProperty::ReadFromStream(kStream))
        return false;
    // Older files have no function field and keep the default.
    if (kStream.GetFileVersion() >= kVersion4105)
        kStream.GetInput().ReadInt32(m_eTest);
    return !kStream.GetInput().Failed();
}

void NiZBufferProperty::WriteToStream(NiStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.GetOutput().WriteInt32(m_eTest);
}

bool NiZBufferProperty::EqualTo(const NiObject* pkObject) const
{
    // The comparison of flags comes first, so the cast is reached only once it has accepted the
    // object.
    return EqualWithFlags(pkObject, 0x0003) &&
           m_eTest == static_cast<const NiZBufferProperty*>(pkObject)->m_eTest;
}

void NiZBufferProperty::DescribeFields(NiTArray<char*>& kLines) const
{
    DescribeClass(kLines);
    kLines.Add(DescribeBool("m_bZTest", GetZBufferTest()));
    kLines.Add(DescribeBool("m_bZWrite", GetZBufferWrite()));
    kLines.Add(DescribeEnum("m_eTest", m_eTest, kTestNames, 8));
}
