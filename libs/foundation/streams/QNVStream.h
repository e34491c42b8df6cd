// QNVStream: an abstract byte stream. Every file read and write of the library goes
// through one. No operation throws: each answers false (or -1) on failure.
#pragma once

class QNVString;

class QNVStream
{
public:
    virtual ~QNVStream();

    // Total length in bytes; -1 when nothing is open.
    virtual int Size() const = 0;
    // Current position; -1 when nothing is open.
    virtual int Position() const = 0;
    virtual bool SetSize(int aSize) = 0;
    virtual bool Seek(int aPosition) = 0;
    // True only when exactly aCount bytes were read or written.
    virtual bool Read(void* aBuffer, int aCount) = 0;
    virtual bool Write(const void* aBuffer, int aCount) = 0;

    // Typed operations, little-endian.
    bool ReadInt(int& aValue);
    bool ReadByte(unsigned char& aValue);
    bool WriteInt(int aValue);
    bool WriteByte(unsigned char aValue);

    // A 32-bit length n, then n bytes without terminator. The text read ends at the
    // first 0 byte among them. A length that is negative or larger than what remains
    // in the stream answers false and leaves aText as it was.
    bool ReadString(QNVString& aText);
    bool WriteString(const QNVString& aText);

    // Copies the rest of aSource (from its position to its end) into this stream.
    bool CopyFrom(QNVStream* aSource);
    // Copies aCount bytes of aSource in blocks of 2048; aSource is put back at its
    // position afterwards, on success and failure alike.
    bool CopyCount(QNVStream* aSource, int aCount);
};
