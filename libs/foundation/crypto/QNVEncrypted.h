// Enciphered resources: "QNVENCRYPTED:" (13 bytes), a pad count p (1 byte, 0..8), then
// a whole number of 8-byte Blowfish blocks (QNVBlowfish byte order). The plain text is
// the deciphered blocks without their last p bytes.
#pragma once

class QNVStream;
class QNVString;

inline constexpr const char kQNVEncryptedMarker[] = "QNVENCRYPTED:";
inline constexpr int kQNVEncryptedMarkerLength = 13;

// Compares the bytes from the stream's position with the marker, then seeks the
// stream to 0 whatever it found.
bool QNVIsEncrypted(QNVStream* aStream);

// Deciphers the whole of aSource (from position 0) into aTarget with the key text.
// False for a missing or shared stream, a wrong marker, a pad count over 8, a cipher
// text that is not whole blocks, or any failed read or write (a truncated source never
// answers true).
bool QNVDecryptStream(const QNVString& aKey, QNVStream* aSource, QNVStream* aTarget);

// The reverse: enciphers the rest of aSource (from its position) into aTarget,
// marker and pad count first.
bool QNVEncryptStream(const QNVString& aKey, QNVStream* aSource, QNVStream* aTarget);
