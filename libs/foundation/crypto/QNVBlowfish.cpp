/*
 * Turns a key into the cipher's working tables and uses them to encipher or decipher 8-byte
 * blocks. SetKey fills mP and mS; the block methods only read them, and F does the table lookups
 * for both directions. The buffer methods convert bytes to words, run the block method and store
 * the result in place. A key must be set before the data it is meant for, and the same one is
 * needed to decipher.
 */
#include "libs/foundation/crypto/QNVBlowfish.h"

#include "libs/foundation/crypto/QNVBlowfishTables.h"
#include "libs/foundation/text/QNVString.h"

#include <cstring>

namespace
{

const int kMaxKeyBytes = 56;

// Building the word from single bytes gives the same value on any machine and needs no aligned
// address.
uint32_t LoadLE(const unsigned char* aBytes)
{
    return static_cast<uint32_t>(aBytes[0]) | static_cast<uint32_t>(aBytes[1]) << 8 |
           static_cast<uint32_t>(aBytes[2]) << 16 | static_cast<uint32_t>(aBytes[3]) << 24;
}

void StoreLE(unsigned char* aBytes, uint32_t aValue)
{
    aBytes[0] = static_cast<unsigned char>(aValue);
    aBytes[1] = static_cast<unsigned char>(aValue >> 8);
    aBytes[2] = static_cast<unsigned char>(aValue >> 16);
    aBytes[3] = static_cast<unsigned char>(aValue >> 24);
}

} // namespace

QNVBlowfish::QNVBlowfish()
{
    SetKey(nullptr, 0);
}

void QNVBlowfish::SetKey(const unsigned char* aKey, int aLength)
{
    // Starting from the constant tables again makes the result depend on the new key alone, not on
    // one set earlier.
    memcpy(mP, kQNVBlowfishInitP, sizeof mP);
    memcpy(mS, kQNVBlowfishInitS, sizeof mS);
    if (!aKey || aLength <= 0)
        return; // unkeyed tables
    if (aLength > kMaxKeyBytes)
        aLength = kMaxKeyBytes;

    int k = 0;
    for (int i = 0; i < 18; ++i)
    {
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b)
        {
            // Key bytes are packed high byte first, unlike the data words, and repeat as needed:
            // the key "abc" gives "abca", "bcab", "cabc" and so on.
            word = word << 8 | aKey[k];
            k = (k + 1) % aLength;
        }
        mP[i] ^= word;
    }

    uint32_t left = 0;
    uint32_t right = 0;
    for (int i = 0; i < 18; i += 2)
    {
        // Each result is the input of the next call and goes into the tables that call uses, so
        // the order is fixed: first the 9 pairs of mP, then the 128 pairs of each box.
        EncryptBlock(left, right);
        mP[i] = left;
        mP[i + 1] = right;
    }
    for (int box = 0; box < 4; ++box)
    {
        for (int i = 0; i < 256; i += 2)
        {
            EncryptBlock(left, right);
            mS[box][i] = left;
            mS[box][i + 1] = right;
        }
    }
}

void QNVBlowfish::SetKey(const QNVString& aKey)
{
    SetKey(reinterpret_cast<const unsigned char*>(aKey.c_str()), aKey.Length());
}

uint32_t QNVBlowfish::F(uint32_t aValue) const
{
    // The additions wrap at 32 bits, which the cipher relies on.
    return ((mS[0][aValue >> 24] + mS[1][(aValue >> 16) & 0xFF]) ^ mS[2][(aValue >> 8) & 0xFF]) +
           mS[3][aValue & 0xFF];
}

void QNVBlowfish::EncryptBlock(uint32_t& aLeft, uint32_t& aRight) const
{
    uint32_t left = aLeft;
    uint32_t right = aRight;
    // One pass does two rounds with the halves in exchanged roles, which saves swapping them after
    // each round. The crossed assignment at the end puts them in their output order.
    for (int i = 0; i < 16; i += 2)
    {
        left ^= mP[i];
        right ^= F(left);
        right ^= mP[i + 1];
        left ^= F(right);
    }
    left ^= mP[16];
    right ^= mP[17];
    aLeft = right;
    aRight = left;
}

void QNVBlowfish::DecryptBlock(uint32_t& aLeft, uint32_t& aRight) const
{
    uint32_t left = aLeft;
    uint32_t right = aRight;
    // The same steps with mP read backwards, from 17 down to 0, undo EncryptBlock; F itself needs
    // no inverse.
    for (int i = 17; i > 1; i -= 2)
    {
        left ^= mP[i];
        right ^= F(left);
        right ^= mP[i - 1];
        left ^= F(right);
    }
    left ^= mP[1];
    right ^= mP[0];
    aLeft = right;
    aRight = left;
}

bool QNVBlowfish::EncryptBuffer(unsigned char* aBuffer, int aLength) const
{
    // Checked before the first block, so a refused buffer is left unchanged. A length of 0
    // succeeds, even with a null buffer.
    if (aLength < 0 || aLength % 8 != 0 || (aLength > 0 && !aBuffer))
        return false;
    for (int at = 0; at < aLength; at += 8)
    {
        uint32_t left = LoadLE(aBuffer + at);
        uint32_t right = LoadLE(aBuffer + at + 4);
        EncryptBlock(left, right);
        StoreLE(aBuffer + at, left);
        StoreLE(aBuffer + at + 4, right);
    }
    return true;
}

bool QNVBlowfish::DecryptBuffer(unsigned char* aBuffer, int aLength) const
{
    if (aLength < 0 || aLength % 8 != 0 || (aLength > 0 && !aBuffer))
        return false;
    for (int at = 0; at < aLength; at += 8)
    {
        uint32_t left = LoadLE(aBuffer + at);
        uint32_t right = LoadLE(aBuffer + at + 4);
        DecryptBlock(left, right);
        StoreLE(aBuffer + at, left);
        StoreLE(aBuffer + at + 4, right);
    }
    return true;
}
