/*
 * Tests a Blowfish cipher from the bottom up: single blocks, then buffers, then whole streams that
 * carry a marker, a pad count and enciphered blocks. The hex helpers turn printed vectors into
 * words, while the little-endian helper builds the same words as a resource stores them, so one
 * known vector serves the block, buffer and stream tests. The last cases cover a patcher that
 * overwrites bytes of a resource at given offsets and can also decipher with a key it holds.
 * Streams carry a current position, and several checks depend on where the previous call left it.
 */
#include <doctest/doctest.h>

#include "libs/foundation/crypto/QNVBlowfish.h"
#include "libs/foundation/crypto/QNVBuildKeys.h"
#include "libs/foundation/crypto/QNVEncrypted.h"
#include "libs/foundation/streams/QNVFileStream.h"
#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/crypto/QNVResourcePatcher.h"
#include "libs/foundation/text/QNVString.h"
#include "tests/libs/foundation/streams/stream_test_files.h"

#include <cstring>
#include <string>
#include <vector>

using kvtest::ByteBuilder;
using kvtest::Bytes;
using kvtest::Content;
using kvtest::MemoryOf;
using kvtest::ShortSource;

namespace
{

// Reads two digits at a time, so "4EF9" gives the bytes 4E and F9. A single digit left at the end
// is dropped, because the loop needs both characters of a pair.
Bytes Hex(const char* aHex)
{
    Bytes bytes;
    for (const char* p = aHex; p[0] && p[1]; p += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(p, 2), nullptr, 16)));
    return bytes;
}

// The bytes 01 23 45 67 give 0x01234567. Four bytes must exist from aAt on, as nothing checks the
// range.
uint32_t Word(const Bytes& aBytes, int aAt) // big-endian, as the published vectors print them
{
    return static_cast<uint32_t>(aBytes[aAt]) << 24 | static_cast<uint32_t>(aBytes[aAt + 1]) << 16 |
           static_cast<uint32_t>(aBytes[aAt + 2]) << 8 | aBytes[aAt + 3];
}

// Appends the lowest byte first: 0x424C4F57 becomes 57 4F 4C 42, which reads "WOLB" as text.
void PutLE(Bytes& aBytes, uint32_t aValue)
{
    for (int i = 0; i < 4; ++i)
        aBytes.push_back(static_cast<unsigned char>(aValue >> (8 * i)));
}

// The published "BLOWFISH" vector, stored as a resource in this format's byte order:
// the words go to the file little-endian, so the plain bytes are those of the words.
const uint32_t kVectorPlain[2] = {0x424C4F57, 0x46495348};
const uint32_t kVectorCipher[2] = {0x324ED0FE, 0xF413A203};
const char* const kVectorKey = "abcdefghijklmnopqrstuvwxyz";

// Builds the smallest resource with content, 22 bytes: a marker of 13 characters, the pad count at
// index 13 and one block of 8 bytes. aPad is written as given, even when it is out of range, so
// that tests can build bad headers too.
Bytes VectorResource(unsigned char aPad)
{
    Bytes bytes = ByteBuilder().Text("QNVENCRYPTED:").Byte(aPad).bytes;
    PutLE(bytes, kVectorCipher[0]);
    PutLE(bytes, kVectorCipher[1]);
    return bytes;
}

} // namespace

TEST_SUITE("cipher")
{
    TEST_CASE("published Blowfish vectors encipher and decipher")
    {
        struct Vector
        {
            const char* key; // hex bytes
            const char* plain;
            const char* cipher;
        };
        const Vector vectors[] = {
            {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
            {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
            {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
            {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
            {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
            {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        };
        for (const Vector& v : vectors)
        {
            INFO(v.key);
            INFO(v.plain);
            const Bytes key = Hex(v.key);
            const Bytes plain = Hex(v.plain);
            const Bytes cipher = Hex(v.cipher);
            QNVBlowfish blowfish;
            // The length is passed explicitly because a key may contain zero bytes, as the first
            // one does, and a C string would end there.
            blowfish.SetKey(key.data(), static_cast<int>(key.size()));
            uint32_t left = Word(plain, 0);
            uint32_t right = Word(plain, 4);
            blowfish.EncryptBlock(left, right);
            CHECK(left == Word(cipher, 0));
            CHECK(right == Word(cipher, 4));
            // The block functions work in place, so this deciphers the words that EncryptBlock has
            // just left in left and right.
            blowfish.DecryptBlock(left, right);
            CHECK(left == Word(plain, 0));
            CHECK(right == Word(plain, 4));
        }

        QNVBlowfish text;
        text.SetKey(QNVString(kVectorKey));
        uint32_t left = kVectorPlain[0];
        uint32_t right = kVectorPlain[1];
        text.EncryptBlock(left, right);
        CHECK(left == kVectorCipher[0]);
        CHECK(right == kVectorCipher[1]);
    }

    TEST_CASE("key length rules: 56 bytes at most, an empty key leaves the tables unkeyed")
    {
        const std::string longKey(60, 'k');
        QNVBlowfish full;
        QNVBlowfish cut;
        full.SetKey(QNVString(longKey.c_str()));
        cut.SetKey(QNVString(longKey.substr(0, 56).c_str()));
        uint32_t a[2] = {1, 2};
        uint32_t b[2] = {1, 2};
        full.EncryptBlock(a[0], a[1]);
        cut.EncryptBlock(b[0], b[1]);
        CHECK(a[0] == b[0]);
        CHECK(a[1] == b[1]);

        QNVBlowfish unkeyed;
        QNVBlowfish empty;
        empty.SetKey(QNVString(""));
        uint32_t c[2] = {1, 2};
        uint32_t d[2] = {1, 2};
        unkeyed.EncryptBlock(c[0], c[1]);
        empty.EncryptBlock(d[0], d[1]);
        CHECK(c[0] == d[0]);
        CHECK(c[1] == d[1]);
        // Without this check a SetKey that ignored its argument would pass everything above, since
        // keyed and unkeyed results would then agree.
        CHECK_FALSE((c[0] == a[0] && c[1] == a[1]));
    }

    TEST_CASE("buffers are deciphered block by block with little-endian words")
    {
        Bytes block;
        PutLE(block, kVectorCipher[0]);
        PutLE(block, kVectorCipher[1]);
        Bytes twice = block;
        twice.insert(twice.end(), block.begin(), block.end()); // no chaining: equal blocks stay equal

        QNVBlowfish blowfish;
        blowfish.SetKey(QNVString(kVectorKey));
        // 16 bytes are two blocks, deciphered in place.
        REQUIRE(blowfish.DecryptBuffer(twice.data(), 16));
        Bytes plain;
        PutLE(plain, kVectorPlain[0]);
        PutLE(plain, kVectorPlain[1]);
        CHECK(Bytes(twice.begin(), twice.begin() + 8) == plain);
        CHECK(Bytes(twice.begin() + 8, twice.end()) == plain);
        // 12 bytes are one and a half blocks, so the call is refused. The next two checks also
        // need the refused call to leave the first block alone: had it been deciphered again,
        // enciphering it once would not bring back the stored cipher bytes.
        CHECK_FALSE(blowfish.DecryptBuffer(twice.data(), 12));
        REQUIRE(blowfish.EncryptBuffer(twice.data(), 8));
        CHECK(Bytes(twice.begin(), twice.begin() + 8) == block);
    }

    TEST_CASE("an enciphered resource deciphers to its known plain text")
    {
        // Plain bytes of the vector: the little-endian bytes of 0x424C4F57 0x46495348.
        QNVMemoryStream source;
        QNVMemoryStream target;
        // MemoryOf fills source and hands it on as the argument, so the same stream object can be
        // loaded again for the next resource.
        REQUIRE(QNVDecryptStream(kVectorKey, MemoryOf(source, VectorResource(0)), &target));
        CHECK(Content(target) == "WOLBHSIF");
        target.Clear();
        // The pad count says how many bytes to drop from the end of the plain text: 8 - 3 leaves
        // the five bytes "WOLBH".
        REQUIRE(QNVDecryptStream(kVectorKey, MemoryOf(source, VectorResource(3)), &target));
        CHECK(Content(target) == "WOLBH");
        target.Clear();
        // A count of 8 drops the whole block and is still accepted, although enciphering writes
        // counts from 0 to 7. The limit lies just above it: 9 is refused further down.
        REQUIRE(QNVDecryptStream(kVectorKey, MemoryOf(source, VectorResource(8)), &target));
        CHECK(Content(target).empty());
    }

    TEST_CASE("resources of the build key round-trip across chunk boundaries")
    {
        for (int length : {0, 1, 8, 1023, 1024, 2048, 2049, 2055, 2056, 5000})
        {
            CAPTURE(length);
            Bytes plain(static_cast<size_t>(length));
            // As 13 is odd, the pattern runs through 256 different bytes before it repeats, so
            // neighbouring blocks differ and a mix-up between them shows.
            for (int i = 0; i < length; ++i)
                plain[i] = static_cast<unsigned char>(i * 13 + 5);
            QNVMemoryStream source;
            QNVMemoryStream enciphered;
            QNVMemoryStream back;
            REQUIRE(QNVEncryptStream(kQNVBlowfishKey, MemoryOf(source, plain), &enciphered));
            // The content is rounded up to whole blocks behind the 14 header bytes: length 1 gives
            // 14 + 8 = 22, length 1023 gives 14 + 1024 = 1038, and length 0 gives the header
            // alone.
            CHECK(enciphered.Size() == 14 + (length + 7) / 8 * 8);
            // The outer % 8 turns a pad of 8 into 0 for lengths that already fill their blocks.
            // For 2049 the remainder is 1, so the pad is 7; for 5000 it is 0.
            CHECK(enciphered.Buffer()[13] == (8 - length % 8) % 8);
            // The marker is compared from the current position, so the stream has to be rewound
            // after writing. QNVIsEncrypted then leaves it at 0 again, where deciphering starts.
            enciphered.Seek(0);
            CHECK(QNVIsEncrypted(&enciphered));
            REQUIRE(QNVDecryptStream(kQNVBlowfishKey, &enciphered, &back));
            CHECK(back.Size() == length);
            // Length 0 skips memcmp, which must not be given a null pointer even for zero bytes;
            // the data of an empty vector may be null.
            CHECK(
                (length == 0 || std::memcmp(back.Buffer(), plain.data(), static_cast<size_t>(length)) == 0));
        }
    }

    TEST_CASE("damaged or truncated resources never report success")
    {
        const Bytes good = VectorResource(0);
        Bytes wrongMarker = good;
        wrongMarker[0] = 'q';
        Bytes padNine = good;
        padNine[13] = 9;
        Bytes fifteen = ByteBuilder().Text("QNVENCRYPTED:").Byte(0).bytes;
        fifteen.resize(14 + 15, 0);
        struct Case
        {
            const char* what;
            Bytes bytes;
        };
        // The 13 bytes hold the full marker but no pad count. The last case keeps 19 of 22 bytes,
        // which leaves 5 cipher bytes.
        const std::vector<Case> cases = {
            {"13 bytes", Bytes(good.begin(), good.begin() + 13)},
            {"wrong marker", wrongMarker},
            {"pad count 9", padNine},
            {"15 cipher bytes", fifteen},
            {"cut inside a block", Bytes(good.begin(), good.end() - 3)},
        };
        for (const Case& c : cases)
        {
            INFO(c.what);
            QNVMemoryStream source;
            QNVMemoryStream target;
            CHECK_FALSE(QNVDecryptStream(kVectorKey, MemoryOf(source, c.bytes), &target));
        }

        // A file truncated on disk: its length is no whole number of blocks.
        Bytes longer = ByteBuilder().Text("QNVENCRYPTED:").Byte(0).bytes;
        // 2056 cipher bytes are 257 whole blocks, so the untouched buffer has a valid length.
        // Cutting 5 bytes for the file leaves 2051, which does not divide by 8.
        longer.resize(14 + 2056, 0x5A);
        REQUIRE(kvtest::WriteRawFile("truncated.enc", Bytes(longer.begin(), longer.end() - 5)));
        QNVFileStream file;
        REQUIRE(file.OpenRead("truncated.enc"));
        QNVMemoryStream target;
        CHECK_FALSE(QNVDecryptStream(kVectorKey, &file, &target));

        // A source whose reads stop early in the first, middle or last chunk.
        for (int readable : {20, 14 + 1500, 14 + 2050})
        {
            CAPTURE(readable);
            // Behind the header these limits leave 6, 1500 and 2050 of the 2056 cipher bytes. The
            // buffer itself has a valid length, so the failure has to come from the short read.
            ShortSource shortSource(readable);
            MemoryOf(shortSource, longer);
            QNVMemoryStream out;
            CHECK_FALSE(QNVDecryptStream(kVectorKey, &shortSource, &out));
        }

        // One stream cannot be both source and target, even when its content is a valid resource.
        QNVMemoryStream same;
        MemoryOf(same, good);
        CHECK_FALSE(QNVDecryptStream(kVectorKey, &same, &same));
        CHECK_FALSE(QNVDecryptStream(kVectorKey, nullptr, &target));

        // A target that cannot be written.
        QNVFileStream closed;
        // The source is valid here and closed was never opened, so success would mean that a
        // failed write went unnoticed.
        QNVMemoryStream source;
        CHECK_FALSE(QNVDecryptStream(kVectorKey, MemoryOf(source, good), &closed));
    }

    TEST_CASE("the marker test rewinds the stream whatever it finds")
    {
        QNVMemoryStream stream;
        MemoryOf(stream, VectorResource(0));
        stream.Seek(5);
        CHECK_FALSE(QNVIsEncrypted(&stream)); // compares from the current position
        CHECK(stream.Position() == 0);
        CHECK(QNVIsEncrypted(&stream));
        CHECK(stream.Position() == 0);
        // Six bytes are fewer than the marker needs, so here the comparison runs out of data, and
        // the rewind must still happen.
        MemoryOf(stream, kvtest::BytesOf("QNVENC"));
        stream.Seek(2);
        CHECK_FALSE(QNVIsEncrypted(&stream));
        CHECK(stream.Position() == 0);
        CHECK_FALSE(QNVIsEncrypted(nullptr));
    }

    TEST_CASE("patches are written in order until one does not fit")
    {
        QNVResourcePatcher patcher;
        REQUIRE(patcher.AddPatch("cards.dat", "AB", 2, 0));
        // Offset 100 lies outside the 50-byte resource used below. AddPatch accepts it because it
        // knows no resource size; the misfit shows when the patches are applied.
        REQUIRE(patcher.AddPatch("cards.dat", "CD", 2, 100));
        CHECK_FALSE(patcher.AddPatch("cards.dat", "EF", 2, -1));
        CHECK_FALSE(patcher.AddPatch("cards.dat", "EF", -2, 0));
        CHECK(patcher.HasPatches("cards.dat"));
        CHECK_FALSE(patcher.HasPatches("other.dat"));

        QNVMemoryStream resource;
        MemoryOf(resource, Bytes(50, '.'));
        // A position other than 0 makes it visible that ApplyPatches puts the stream back where it
        // was, even when it fails.
        resource.Seek(7);
        CHECK_FALSE(patcher.ApplyPatches("cards.dat", &resource));
        CHECK(Content(resource) == "AB" + std::string(48, '.')); // the first stays applied
        CHECK(resource.Size() == 50);
        CHECK(resource.Position() == 7);
        CHECK_FALSE(patcher.ApplyPatches("other.dat", &resource));
        CHECK_FALSE(patcher.ApplyPatches("cards.dat", nullptr));

        // Records made by hand with negative values are refused, not written.
        QNVPatchRecord negative{const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>("zz")), 2,
                                -2};
        // Two bytes at offset 48 end exactly at 50, the last place where they fit without making
        // the resource longer.
        QNVPatchRecord fits{const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>("yy")), 2, 48};
        QNVList list;
        list.Add(&fits);
        list.Add(&negative);
        // The list is worked through in order, so "yy" is already written when the negative record
        // stops the run. A false result therefore does not mean an unchanged resource.
        CHECK_FALSE(QNVResourcePatcher::ApplyPatchList(&list, &resource));
        CHECK(Content(resource) == "AB" + std::string(46, '.') + "yy");
    }

    TEST_CASE("the patcher deciphers with its own key")
    {
        QNVResourcePatcher patcher;
        CHECK(patcher.Key().IsEmpty());
        patcher.SetKey(kVectorKey);
        QNVMemoryStream source;
        QNVMemoryStream target;
        MemoryOf(source, VectorResource(0));
        // The marker test comes before Decrypt on the same stream, so it must leave the stream
        // where Decrypt can read the marker again.
        CHECK(patcher.IsEncrypted(&source));
        REQUIRE(patcher.Decrypt(&source, &target));
        CHECK(Content(target) == "WOLBHSIF");
    }
}
