// NiBinaryWriter: little-endian typed writes to a foundation stream, the counterpart of
// NiBoundedReader. A failed write marks the writer failed for good.
#pragma once

class QNVStream;

class NiBinaryWriter
{
public:
    explicit NiBinaryWriter(QNVStream* pkStream = nullptr)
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
    bool Failed() const { return m_bFailed; }

    bool Write(const void* pvBuffer, unsigned int uiBytes);
    bool WriteUInt8(unsigned char ucValue);
    bool WriteUInt16(unsigned short usValue);
    bool WriteUInt32(unsigned int uiValue);
    bool WriteInt32(int iValue) { return WriteUInt32(static_cast<unsigned int>(iValue)); }
    bool WriteFloat(float fValue);
    bool WriteFloats(const float* pfValues, unsigned int uiCount);

private:
    QNVStream* m_pkStream;
    bool m_bFailed;
};
