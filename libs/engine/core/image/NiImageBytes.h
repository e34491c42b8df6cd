// NiImageBytes: a whole image file in memory with a read position. The image readers take the
// file in one piece and read every header field and pixel through this cursor, which refuses
// any read past the end (the read delivers nothing and the cursor stays failed).
#pragma once

#include <cstddef>
#include <vector>

class NiBinaryStream;

class NiImageBytes
{
public:
    enum
    {
        MAX_FILE_BYTES = 128u * 1024u * 1024u
    };

    // Reads the rest of the stream; false when it is longer than MAX_FILE_BYTES.
    bool Load(NiBinaryStream& kFile);
    void Assign(const unsigned char* pucData, size_t uiSize);

    size_t Size() const { return m_kData.size(); }
    size_t Position() const { return m_uiPos; }
    size_t Remaining() const { return m_kData.size() - m_uiPos; }
    bool Failed() const { return m_bFailed; }
    const unsigned char* Data() const { return m_kData.data(); }
    // The bytes at the position; valid for Remaining() bytes.
    const unsigned char* Current() const { return m_kData.data() + m_uiPos; }

    bool Seek(size_t uiPos);
    bool Skip(size_t uiBytes);
    bool Read(void* pvBuffer, size_t uiBytes);
    unsigned char U8();
    unsigned short U16();
    unsigned int U32();
    unsigned short U16BigEndian();
    unsigned int U32BigEndian();

private:
    bool Take(size_t uiBytes);

    std::vector<unsigned char> m_kData;
    size_t m_uiPos = 0;
    bool m_bFailed = false;
};
