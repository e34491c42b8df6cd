/*
 * XORs file data with a repeating key on its way through QNVFileStream. The key byte depends on
 * the position in the file, not on the call, so data written in one piece can be read back in
 * others, or after a seek. XOR undoes itself, so Read and Write share Scramble.
 */
#include "foundation/streams/QNVXORFileStream.h"

#include "foundation/crypto/QNVBuildKeys.h"

#include <cstdint>
#include <cstring>

void QNVXORFileStream::Scramble(unsigned char* aBytes, int aCount, int aPosition)
{
    // The key rotated so that its first byte belongs to aPosition, as one 8-byte word.
    unsigned char rotated[kQNVScrambleKeySize];
    // With an 8-byte key and aPosition 10, the rotation starts at key byte 2.
    for (int i = 0; i < kQNVScrambleKeySize; ++i)
        rotated[i] = kQNVScrambleKey[(static_cast<unsigned>(aPosition) + i) % kQNVScrambleKeySize];
    uint64_t word;
    memcpy(&word, rotated, sizeof word);

    int i = 0;
    for (; i + 8 <= aCount; i += 8)
    {
        // memcpy allows aBytes to have any alignment, which a cast to uint64_t* would not.
        uint64_t data;
        memcpy(&data, aBytes + i, sizeof data);
        data ^= word;
        memcpy(aBytes + i, &data, sizeof data);
    }
    // Up to 7 bytes are left; i goes on from a multiple of 8, so the key stays in step.
    for (; i < aCount; ++i)
        aBytes[i] ^= rotated[i % kQNVScrambleKeySize];
}

bool QNVXORFileStream::Read(void* aBuffer, int aCount)
{
    // The base Read advances mPosition, so the start is saved before it.
    const int start = mPosition;
    if (!QNVFileStream::Read(aBuffer, aCount))
        return false;
    Scramble(static_cast<unsigned char*>(aBuffer), aCount, start);
    return true;
}

bool QNVXORFileStream::Write(const void* aBuffer, int aCount)
{
    if (aCount <= 0 || !aBuffer)
        return QNVFileStream::Write(aBuffer, aCount);
    const unsigned char* data = static_cast<const unsigned char*>(aBuffer);
    unsigned char scratch[512];
    for (int done = 0; done < aCount;)
    {
        // The caller's data is const, so it is scrambled in a copy: 1200 bytes go out as 512, 512
        // and 176. The base Write advances mPosition, which gives the next chunk its key offset.
        const int chunk = aCount - done > 512 ? 512 : aCount - done;
        memcpy(scratch, data + done, static_cast<size_t>(chunk));
        Scramble(scratch, chunk, mPosition);
        if (!QNVFileStream::Write(scratch, chunk))
            return false;
        done += chunk;
    }
    return true;
}
