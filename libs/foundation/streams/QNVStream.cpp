/*
 * Builds the typed and bulk operations on the virtual Read, Write, Seek, Size and Position, so
 * they work alike over any stream class. Integers are put together byte by byte, which makes the
 * stored form independent of the machine's byte order. Strings are an integer length followed by
 * their bytes, and copying moves data through a fixed block on the stack.
 */
#include "libs/foundation/streams/QNVStream.h"

#include "libs/foundation/text/QNVString.h"

#include <cstring>
#include <vector>

QNVStream::~QNVStream() = default;

bool QNVStream::ReadInt(int& aValue)
{
    unsigned char bytes[4];
    if (!Read(bytes, 4))
        return false;
    // The bytes are widened to unsigned first, so the shift by 24 never reaches a sign bit. Bytes
    // 2C 01 00 00 give 300.
    aValue = static_cast<int>(static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8 |
                              static_cast<unsigned>(bytes[2]) << 16 | static_cast<unsigned>(bytes[3]) << 24);
    return true;
}

bool QNVStream::ReadByte(unsigned char& aValue)
{
    return Read(&aValue, 1);
}

bool QNVStream::WriteInt(int aValue)
{
    const unsigned v = static_cast<unsigned>(aValue);
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return Write(bytes, 4);
}

bool QNVStream::WriteByte(unsigned char aValue)
{
    return Write(&aValue, 1);
}

bool QNVStream::ReadString(QNVString& aText)
{
    int length = 0;
    if (!ReadInt(length) || length < 0)
        return false;
    if (length == 0)
    {
        aText = "";
        return true;
    }
    // The length comes from the file: never allocate more than the stream still holds.
    const int size = Size();
    const int position = Position();
    if (size < 0 || position < 0 || length > size - position)
        return false;
    std::vector<char> bytes(static_cast<size_t>(length));
    if (!Read(bytes.data(), length))
    {
        aText.SetLength(length);
        return false;
    }
    aText = QNVString(bytes.data(), static_cast<int>(strnlen(bytes.data(), bytes.size())));
    return true;
}

bool QNVStream::WriteString(const QNVString& aText)
{
    const int length = aText.Length();
    if (!WriteInt(length))
        return false;
    // An empty text is stored as its length alone, which ReadString answers without a further
    // read.
    return length == 0 || Write(aText.c_str(), length);
}

bool QNVStream::CopyFrom(QNVStream* aSource)
{
    if (!aSource)
        return false;
    return CopyCount(aSource, aSource->Size() - aSource->Position());
}

bool QNVStream::CopyCount(QNVStream* aSource, int aCount)
{
    if (aCount == 0)
        return true;
    if (!aSource || aCount < 0)
        return false;
    const int start = aSource->Position();
    // Checked before the first block, so a source that is too short causes no partial write.
    if (start < 0 || aSource->Size() - start < aCount)
        return false;

    enum
    {
        kBlock = 2048
    };
    unsigned char buffer[kBlock];
    bool ok = true;
    int left = aCount;
    while (ok && left > 0)
    {
        // A count of 5000 goes in blocks of 2048, 2048 and 904.
        const int chunk = left > kBlock ? kBlock : left;
        ok = aSource->Read(buffer, chunk) && Write(buffer, chunk);
        left -= chunk;
    }
    aSource->Seek(start);
    return ok;
}
