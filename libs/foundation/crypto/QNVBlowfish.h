// QNVBlowfish: the published Blowfish block cipher (16 rounds, P-array and S-boxes
// initialised from the standard constant tables before each key schedule).
// Byte buffers are handled block by block (no chaining); the 8 bytes of a block are
// two 32-bit words in little-endian order, the first four forming the left half.
#pragma once

#include <cstdint>

class QNVString;

class QNVBlowfish
{
public:
    QNVBlowfish(); // unkeyed: the standard tables

    // Loads the standard tables and mixes in at most the first 56 key bytes; an empty
    // key leaves the tables unkeyed.
    void SetKey(const unsigned char* aKey, int aLength);
    void SetKey(const QNVString& aKey);

    void EncryptBlock(uint32_t& aLeft, uint32_t& aRight) const;
    void DecryptBlock(uint32_t& aLeft, uint32_t& aRight) const;

    // In place; false unless aLength is a non-negative multiple of 8.
    bool EncryptBuffer(unsigned char* aBuffer, int aLength) const;
    bool DecryptBuffer(unsigned char* aBuffer, int aLength) const;

private:
    uint32_t F(uint32_t aValue) const;

    uint32_t mP[18];
    uint32_t mS[4][256];
};
