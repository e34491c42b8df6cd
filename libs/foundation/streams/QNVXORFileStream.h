// QNVXORFileStream: a file stream that scrambles every byte with the fixed 8-byte key
// of QNVScrambleKey.h chosen by the byte's file position: the byte stored at position q
// is the plain byte ^ key[q % 8]. A file written through it reads back from any position.
#pragma once

#include "libs/foundation/streams/QNVFileStream.h"

class QNVXORFileStream : public QNVFileStream
{
public:
    bool Read(void* aBuffer, int aCount) override;
    // Scrambles through a 512-byte scratch buffer; the caller's buffer is not changed.
    bool Write(const void* aBuffer, int aCount) override;

    // Combines aCount bytes with the key as if they started at file position aPosition.
    static void Scramble(unsigned char* aBytes, int aCount, int aPosition);
};
