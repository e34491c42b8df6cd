/*
 * Every typed read goes through Read, which checks the request against Remaining before it touches
 * the stream, so the bounds rule lives in one place. Values are put together from single bytes,
 * which makes the result independent of the machine's byte order. The first failure sets
 * m_bFailed, and later reads and skips then fail at once, so a caller may issue a run of reads and
 * test Failed once at the end.
 */
#include "libs/engine/core/stream/NiBoundedReader.h"

#include "libs/foundation/streams/QNVStream.h"

#include <cstring>

unsigned int NiBoundedReader::Remaining() const
{
    if (!m_pkStream)
        return 0;
    int iSize = m_pkStream->Size();
    int iPosition = m_pkStream->Position();
    if (iSize < 0 || iPosition < 0 || iPosition >= iSize)
        return 0;
    return static_cast<unsigned int>(iSize - iPosition);
}

bool NiBoundedReader::CanRead(unsigned int uiCount, unsigned int uiElementSize) const
{
    // The product is formed in 64 bits: 0x40000001 elements of 4 bytes need 0x100000004 bytes,
    // which 32 bits would cut to 4 and wrongly accept.
    unsigned long long ullNeed = static_cast<unsigned long long>(uiCount) * uiElementSize;
    return !m_bFailed && ullNeed <= Remaining();
}

bool NiBoundedReader::Read(void* pvBuffer, unsigned int uiBytes)
{
    if (m_bFailed || uiBytes > Remaining() || uiBytes > 0x7FFFFFFFu)
    {
        m_bFailed = true;
        return false;
    }
    // An empty read succeeds before the buffer is looked at, so pvBuffer may be null here.
    if (uiBytes == 0)
        return true;
    if (!pvBuffer || !m_pkStream->Read(pvBuffer, static_cast<int>(uiBytes)))
    {
        m_bFailed = true;
        return false;
    }
    return true;
}

bool NiBoundedReader::Skip(unsigned int uiBytes)
{
    if (m_bFailed || uiBytes > Remaining())
    {
        m_bFailed = true;
        return false;
    }
    // The cast cannot go negative, since Remaining never exceeds the largest int.
    if (!m_pkStream->Seek(m_pkStream->Position() + static_cast<int>(uiBytes)))
    {
        m_bFailed = true;
        return false;
    }
    return true;
}

bool NiBoundedReader::ReadUInt8(unsigned char& ucValue)
{
    return Read(&ucValue, 1);
}

bool NiBoundedReader::ReadUInt16(unsigned short& usValue)
{
    unsigned char aucBytes[2];
    if (!Read(aucBytes, 2))
        return false;
    // Low byte first: 0x34 then 0x12 gives 0x1234.
    usValue = static_cast<unsigned short>(aucBytes[0] | (aucBytes[1] << 8));
    return true;
}

bool NiBoundedReader::ReadInt16(short& sValue)
{
    unsigned short usValue;
    if (!ReadUInt16(usValue))
        return false;
    sValue = static_cast<short>(usValue);
    return true;
}

bool NiBoundedReader::ReadUInt32(unsigned int& uiValue)
{
    unsigned char aucBytes[4];
    if (!Read(aucBytes, 4))
        return false;
    uiValue = static_cast<unsigned int>(aucBytes[0]) | (static_cast<unsigned int>(aucBytes[1]) << 8) |
              (static_cast<unsigned int>(aucBytes[2]) << 16) | (static_cast<unsigned int>(aucBytes[3]) << 24);
    return true;
}

bool NiBoundedReader::ReadInt32(int& iValue)
{
    unsigned int uiValue;
    if (!ReadUInt32(uiValue))
        return false;
    iValue = static_cast<int>(uiValue);
    return true;
}

bool NiBoundedReader::ReadFloat(float& fValue)
{
    unsigned int uiBits;
    if (!ReadUInt32(uiBits))
        return false;
    memcpy(&fValue, &uiBits, 4);
    return true;
}

bool NiBoundedReader::ReadFloats(float* pfValues, unsigned int uiCount)
{
    // The whole array is checked up front, so a short input leaves pfValues untouched instead of
    // half filled.
    if (!CanRead(uiCount, 4))
    {
        m_bFailed = true;
        return false;
    }
    for (unsigned int i = 0; i < uiCount; ++i)
        ReadFloat(pfValues[i]);
    return true;
}
