// NiBoundedReader: the one reader of outside bytes for every engine file reader (scene files,
// images, animation data). It reads little-endian values from a foundation stream, knows how
// many bytes remain, and refuses any read or count that goes past the end: such a read
// delivers nothing, leaves its target unchanged and marks the reader failed for good.
#pragma once

class QNVStream;

class NiBoundedReader
{
public:
    explicit NiBoundedReader(QNVStream* pkStream = nullptr)
        : m_pkStream(pkStream)
        , m_bFailed(false)
    {
    }

    void Attach(QNVStream* pkStream)
    {
        m_pkStream = pkStream;
        m_bFailed = false;
    }
    QNVStream* GetStream() const { return m_pkStream; }

    // Bytes between the position and the end (0 without a stream).
    unsigned int Remaining() const;
    bool Failed() const { return m_bFailed; }
    void MarkFailed() { m_bFailed = true; }

    // True when uiCount elements of uiElementSize bytes each remain (overflow-safe). Readers
    // check counts read from a file with this before they allocate for them.
    bool CanRead(unsigned int uiCount, unsigned int uiElementSize) const;

    bool Read(void* pvBuffer, unsigned int uiBytes);
    bool Skip(unsigned int uiBytes);
    bool ReadUInt8(unsigned char& ucValue);
    bool ReadUInt16(unsigned short& usValue);
    bool ReadInt16(short& sValue);
    bool ReadUInt32(unsigned int& uiValue);
    bool ReadInt32(int& iValue);
    bool ReadFloat(float& fValue);
    bool ReadFloats(float* pfValues, unsigned int uiCount);

private:
    QNVStream* m_pkStream;
    bool m_bFailed;
};
