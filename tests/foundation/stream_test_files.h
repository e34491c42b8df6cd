// Small file helpers for the stream, pack and cipher tests: raw bytes in and out of
// files in the test's working folder, and a little-endian byte builder for fixtures.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kvtest {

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

}  // namespace kvtest
