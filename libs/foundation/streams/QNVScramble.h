// Scrambling of data files with the key of QNVScrambleKey.h: the byte stored at file position
// q is the plain byte ^ key[q % 8]. Plain code without a platform call, so that build-machine
// tools scramble the files they write the same way.
#pragma once

#include "libs/foundation/streams/QNVScrambleKey.h"

#include <cstdint>
#include <cstring>

// Combines aCount bytes with the key as if they started at file position aPosition.
inline void QNVScrambleBytes(unsigned char* aBytes, int aCount, int aPosition)
{
    // The key rotated so that its first byte belongs to aPosition, as one 8-byte word.
    unsigned char rotated[kQNVScrambleKeySize];
    for (int i = 0; i < kQNVScrambleKeySize; ++i)
        rotated[i] = kQNVScrambleKey[(static_cast<unsigned>(aPosition) + i) % kQNVScrambleKeySize];
    uint64_t word;
    std::memcpy(&word, rotated, sizeof word);

    int i = 0;
    for (; i + 8 <= aCount; i += 8)
    {
        uint64_t data;
        std::memcpy(&data, aBytes + i, sizeof data);
        data ^= word;
        std::memcpy(aBytes + i, &data, sizeof data);
    }
    for (; i < aCount; ++i)
        aBytes[i] ^= rotated[i % kQNVScrambleKeySize];
}
