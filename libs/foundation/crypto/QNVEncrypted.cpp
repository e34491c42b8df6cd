/*
 * Wraps a stream's content in a marked, enciphered form and unwraps it again. Both directions work
 * through a 1024-byte buffer and handle the pad in the last chunk. The target is written as the
 * work goes on, so after a failure it may hold part of the output. Neither direction seeks the
 * target.
 */
#include "libs/foundation/crypto/QNVEncrypted.h"

#include "libs/foundation/crypto/QNVBlowfish.h"
#include "libs/foundation/streams/QNVStream.h"
#include "libs/foundation/text/QNVString.h"

#include <cstring>

namespace
{

// Must stay a multiple of 8, so that chunks before the last are whole blocks.
const int kChunk = 1024;
const int kHeaderLength = kQNVEncryptedMarkerLength + 1; // marker and pad count
const int kMaxPad = 8;

} // namespace

bool QNVIsEncrypted(QNVStream* aStream)
{
    if (!aStream)
        return false;
    int matched = 0;
    while (matched < kQNVEncryptedMarkerLength)
    {
        unsigned char byte = 0;
        // A stream that ends early counts as not enciphered.
        if (!aStream->ReadByte(byte) || byte != static_cast<unsigned char>(kQNVEncryptedMarker[matched]))
            break;
        ++matched;
    }
    aStream->Seek(0);
    return matched == kQNVEncryptedMarkerLength;
}

bool QNVDecryptStream(const QNVString& aKey, QNVStream* aSource, QNVStream* aTarget)
{
    if (!aSource || !aTarget || aSource == aTarget)
        return false;
    QNVBlowfish cipher;
    cipher.SetKey(aKey);

    const int size = aSource->Size();
    // At least the marker and the pad count must be there. A source of exactly 14 bytes has no
    // blocks and deciphers to nothing.
    if (!aSource->Seek(0) || size <= kQNVEncryptedMarkerLength)
        return false;
    char marker[kQNVEncryptedMarkerLength];
    if (!aSource->Read(marker, kQNVEncryptedMarkerLength) ||
        memcmp(marker, kQNVEncryptedMarker, kQNVEncryptedMarkerLength) != 0)
        return false;
    unsigned char pad = 0;
    if (!aSource->ReadByte(pad) || pad > kMaxPad)
        return false;
    const int cipherLength = size - kHeaderLength;
    if (cipherLength % 8 != 0)
        return false;

    // Whole chunks first, then the last one (1..1024 bytes) without its pad. Every read
    // and write is checked, so a source shorter than its size said fails.
    unsigned char buffer[kChunk];
    int left = cipherLength;
    while (left > 0)
    {
        const int chunk = left > kChunk ? kChunk : left;
        if (!aSource->Read(buffer, chunk) || !cipher.DecryptBuffer(buffer, chunk))
            return false;
        left -= chunk;
        // The last chunk has at least 8 bytes and the pad at most 8, so this can't go below 0.
        // With 16 cipher bytes and a pad of 3, 13 are kept.
        const int keep = left == 0 ? chunk - pad : chunk;
        if (keep > 0 && !aTarget->Write(buffer, keep))
            return false;
    }
    return true;
}

bool QNVEncryptStream(const QNVString& aKey, QNVStream* aSource, QNVStream* aTarget)
{
    if (!aSource || !aTarget || aSource == aTarget)
        return false;
    const int size = aSource->Size();
    const int start = aSource->Position();
    if (size < 0 || start < 0 || start > size)
        return false;
    QNVBlowfish cipher;
    cipher.SetKey(aKey);

    const int plainLength = size - start;
    // A length of 13 needs 3 more bytes; a length of 16 gives 0 thanks to the outer remainder, not
    // a whole extra block.
    const int pad = (8 - plainLength % 8) % 8;
    if (!aTarget->Write(kQNVEncryptedMarker, kQNVEncryptedMarkerLength) ||
        !aTarget->WriteByte(static_cast<unsigned char>(pad)))
        return false;

    unsigned char buffer[kChunk];
    int left = plainLength;
    while (left > 0)
    {
        const int chunk = left > kChunk ? kChunk : left;
        if (!aSource->Read(buffer, chunk))
            return false;
        left -= chunk;
        int blocks = chunk;
        if (left == 0 && pad > 0)
        {
            // A pad is needed only when the last chunk is not a multiple of 8, so it is shorter
            // than the buffer and the pad still fits.
            memset(buffer + chunk, 0, static_cast<size_t>(pad));
            blocks += pad;
        }
        if (!cipher.EncryptBuffer(buffer, blocks) || !aTarget->Write(buffer, blocks))
            return false;
    }
    return true;
}
