/*
 * Puts the key between the caller and the plain file stream. Read fetches the stored bytes and
 * then unscrambles them in place; the same XOR serves both directions, since applying it twice
 * gives the plain byte back.
 */
#include "libs/foundation/streams/QNVXORFileStream.h"

#include "libs/foundation/streams/QNVScramble.h"

#include <cstring>

void QNVXORFileStream::Scramble(unsigned char* aBytes, int aCount, int aPosition)
{
    QNVScrambleBytes(aBytes, aCount, aPosition);
}

bool QNVXORFileStream::Read(void* aBuffer, int aCount)
{
    // The base Read advances mPosition, but the key must start where the data did.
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
        const int chunk = aCount - done > 512 ? 512 : aCount - done;
        memcpy(scratch, data + done, static_cast<size_t>(chunk));
        // Each base Write moves mPosition on, so every chunk meets the key at its own file
        // position.
        Scramble(scratch, chunk, mPosition);
        if (!QNVFileStream::Write(scratch, chunk))
            return false;
        done += chunk;
    }
    return true;
}
