/*
 * Holds a file's bytes and hands them out through a bounds-checked cursor. Relative reads all pass
 * through Take, which either moves the position or marks the cursor failed. Failure sticks until
 * the next Load or Assign, so callers can read many fields and test Failed() once.
 */
#include "libs/engine/core/image/NiImageBytes.h"

#include "libs/engine/core/stream/NiBinaryStream.h"

#include <cstring>

bool NiImageBytes::Load(NiBinaryStream& kFile)
{
    m_kData.clear();
    m_uiPos = 0;
    m_bFailed = false;
    unsigned char aucChunk[65536];
    for (;;)
    {
        const unsigned int uiRead = kFile.Read(aucChunk, sizeof(aucChunk));
        if (uiRead == 0)
            return true;
        // Tested before the chunk is added, so the buffer never exceeds the limit; a file of
        // exactly MAX_FILE_BYTES is accepted.
        if (m_kData.size() + uiRead > MAX_FILE_BYTES)
        {
            m_kData.clear();
            m_bFailed = true;
            return false;
        }
        m_kData.insert(m_kData.end(), aucChunk, aucChunk + uiRead);
    }
}

void NiImageBytes::Assign(const unsigned char* pucData, size_t uiSize)
{
    m_kData.assign(pucData, pucData + uiSize);
    m_uiPos = 0;
    m_bFailed = false;
}

bool NiImageBytes::Take(size_t uiBytes)
{
    // Comparing with Remaining() avoids adding a large count to the position, which could wrap.
    if (m_bFailed || uiBytes > Remaining())
    {
        m_bFailed = true;
        return false;
    }
    m_uiPos += uiBytes;
    return true;
}

bool NiImageBytes::Seek(size_t uiPos)
{
    // The end itself is a valid position, with 0 bytes remaining.
    if (m_bFailed || uiPos > m_kData.size())
    {
        m_bFailed = true;
        return false;
    }
    m_uiPos = uiPos;
    return true;
}

bool NiImageBytes::Skip(size_t uiBytes)
{
    return Take(uiBytes);
}

bool NiImageBytes::Read(void* pvBuffer, size_t uiBytes)
{
    // The pointer is fetched first because Take moves the position.
    const unsigned char* pucFrom = Current();
    if (!Take(uiBytes))
        return false;
    if (uiBytes)
        memcpy(pvBuffer, pucFrom, uiBytes);
    return true;
}

unsigned char NiImageBytes::U8()
{
    const unsigned char* p = Current();
    return Take(1) ? p[0] : 0;
}

unsigned short NiImageBytes::U16()
{
    const unsigned char* p = Current();
    return Take(2) ? static_cast<unsigned short>(p[0] | (p[1] << 8)) : 0;
}

unsigned int NiImageBytes::U32()
{
    const unsigned char* p = Current();
    // The top byte is widened to unsigned before the shift, so values from 0x80 up stay clear of
    // the int sign bit.
    return Take(4) ? (p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned int>(p[3]) << 24)) : 0;
}

unsigned short NiImageBytes::U16BigEndian()
{
    const unsigned char* p = Current();
    return Take(2) ? static_cast<unsigned short>((p[0] << 8) | p[1]) : 0;
}

unsigned int NiImageBytes::U32BigEndian()
{
    const unsigned char* p = Current();
    return Take(4) ? ((static_cast<unsigned int>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]) : 0;
}
