// Small helpers for the tests of the stream readers: raw bytes in and out of files in
// the test's working folder, a little-endian byte builder for fixtures, memory streams
// filled with a fixture, and a stream that stops delivering bytes before its size.
#pragma once

#include "libs/foundation/streams/QNVMemoryStream.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kvtest
{

using Bytes = std::vector<unsigned char>;

inline bool WriteRawFile(const std::string& aPath, const Bytes& aBytes)
{
    FILE* file = fopen(aPath.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = aBytes.empty() || fwrite(aBytes.data(), aBytes.size(), 1, file) == 1;
    return fclose(file) == 0 && ok;
}

inline Bytes ReadRawFile(const std::string& aPath)
{
    Bytes bytes;
    FILE* file = fopen(aPath.c_str(), "rb");
    if (!file)
        return bytes;
    int c;
    while ((c = fgetc(file)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    fclose(file);
    return bytes;
}

inline Bytes BytesOf(const std::string& aText)
{
    return Bytes(aText.begin(), aText.end());
}

// Appends little-endian integers and raw texts.
struct ByteBuilder
{
    Bytes bytes;
    ByteBuilder& Int(int aValue)
    {
        const unsigned v = static_cast<unsigned>(aValue);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    ByteBuilder& Text(const std::string& aText)
    {
        bytes.insert(bytes.end(), aText.begin(), aText.end());
        return *this;
    }
    ByteBuilder& Byte(unsigned char aValue)
    {
        bytes.push_back(aValue);
        return *this;
    }
};

// Fills the stream with the bytes and rewinds it; answers the stream.
inline QNVMemoryStream* MemoryOf(QNVMemoryStream& aStream, const Bytes& aBytes)
{
    aStream.Clear();
    if (!aBytes.empty())
        REQUIRE(aStream.Write(aBytes.data(), static_cast<int>(aBytes.size())));
    REQUIRE(aStream.Seek(0));
    return &aStream;
}

inline QNVMemoryStream* MemoryOf(QNVMemoryStream& aStream, const std::string& aText)
{
    return MemoryOf(aStream, BytesOf(aText));
}

inline std::string Content(const QNVMemoryStream& aStream)
{
    return std::string(reinterpret_cast<const char*>(aStream.Buffer()), static_cast<size_t>(aStream.Size()));
}

// A source whose reads fail after a number of bytes although its size promises more,
// as a file cut short while it is read does.
class ShortSource : public QNVMemoryStream
{
public:
    explicit ShortSource(int aReadable)
        : mReadable(aReadable)
    {
    }
    bool Read(void* aBuffer, int aCount) override
    {
        if (Position() + aCount > mReadable)
            return false;
        return QNVMemoryStream::Read(aBuffer, aCount);
    }

private:
    int mReadable;
};

} // namespace kvtest
