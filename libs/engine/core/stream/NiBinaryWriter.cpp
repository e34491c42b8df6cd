/*
 * Writes numbers as little-endian bytes to a stream. The typed methods all end in Write, whose
 * failure flag stays set, so a caller can write a whole series and check once at the end.
 */
#include "libs/engine/core/stream/NiBinaryWriter.h"

#include "libs/foundation/streams/QNVStream.h"

#include <cstring>

bool NiBinaryWriter::Write(const void* pvBuffer, unsigned int uiBytes)
{
    // The stream takes an int length, so larger counts are refused before the cast could turn them
    // negative.
    if (m_bFailed || !m_pkStream || uiBytes > 0x7FFFFFFFu ||
        !m_pkStream->Write(pvBuffer, static_cast<int>(uiBytes)))
    {
        m_bFailed = true;
        return false;
    }
    return true;
}

bool NiBinaryWriter::WriteUInt8(unsigned char ucValue)
{
    return Write(&ucValue, 1);
}

bool NiBinaryWriter::WriteUInt16(unsigned short usValue)
{
    // Low byte first on any processor: 0x1234 becomes 34 12.
    unsigned char aucBytes[2] = {static_cast<unsigned char>(usValue),
                                 static_cast<unsigned char>(usValue >> 8)};
    return Write(aucBytes, 2);
}

bool NiBinaryWriter::WriteUInt32(unsigned int uiValue)
{
    unsigned char aucBytes[4] = {
        static_cast<unsigned char>(uiValue), static_cast<unsigned char>(uiValue >> 8),
        static_cast<unsigned char>(uiValue >> 16), static_cast<unsigned char>(uiValue >> 24)};
    return Write(aucBytes, 4);
}

bool NiBinaryWriter::WriteFloat(float fValue)
{
    unsigned int uiBits;
    // Copies the bit pattern; a cast would convert the value.
    memcpy(&uiBits, &fValue, 4);
    return WriteUInt32(uiBits);
}

bool NiBinaryWriter::WriteFloats(const float* pfValues, unsigned int uiCount)
{
    // Stops at the first failure; a count of 0 succeeds.
    for (unsigned int i = 0; i < uiCount; ++i)
        if (!WriteFloat(pfValues[i]))
            return false;
    return true;
}
