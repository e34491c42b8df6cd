// The input of the game server's session target: records, each one frame a client sends
// to one of the server's roles (or the end of that client's connection):
//   1 byte   role (low two bits: 0 account and club, 1 free-play lobby, 2 trade lobby,
//            3 friends) and, in its top bit, "the connection ends" (no frame follows)
//   1 byte   connection (low two bits: four clients a role)
//   2 bytes  frame type, little-endian, signed (the relay's in-match ids are negative)
//   2 bytes  body length, little-endian (cut to what is left)
//   ...      the body as sent (a log-in's text scrambled, as the client sends it)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

const int fuzz_session_roles = 4;
const int fuzz_session_clients = 4;

struct fuzz_session_record
{
    int role = 0;
    int connection = 0;
    bool ends = false;
    int type = 0;
    std::string body;
};

// The record at aAt (moved past it); false at the end of the input.
inline bool FuzzSessionNext(const uint8_t* aData, size_t aSize, size_t& aAt, fuzz_session_record& aOut)
{
    if (aSize - aAt < 2)
        return false;
    aOut.role = aData[aAt] & 3;
    aOut.ends = (aData[aAt] & 0x80) != 0;
    aOut.connection = aData[aAt + 1] & 3;
    aAt += 2;
    aOut.type = 0;
    aOut.body.clear();
    if (aOut.ends)
        return true;
    if (aSize - aAt < 4)
        return false;
    aOut.type = static_cast<int16_t>(aData[aAt] | (aData[aAt + 1] << 8));
    size_t length = static_cast<size_t>(aData[aAt + 2] | (aData[aAt + 3] << 8));
    aAt += 4;
    if (length > aSize - aAt)
        length = aSize - aAt;
    aOut.body.assign(reinterpret_cast<const char*>(aData + aAt), length);
    aAt += length;
    return true;
}

// One record as bytes (for the seeds).
inline std::string FuzzSessionRecord(int aRole, int aConnection, int aType, const std::string& aBody)
{
    std::string out;
    out += static_cast<char>(aRole);
    out += static_cast<char>(aConnection);
    out += static_cast<char>(aType & 0xFF);
    out += static_cast<char>((aType >> 8) & 0xFF);
    out += static_cast<char>(aBody.size() & 0xFF);
    out += static_cast<char>((aBody.size() >> 8) & 0xFF);
    return out + aBody;
}

inline std::string FuzzSessionEnd(int aRole, int aConnection)
{
    return std::string{static_cast<char>(0x80 | aRole), static_cast<char>(aConnection)};
}
