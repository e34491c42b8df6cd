/*
 * Tests memory, file and scrambled file streams, mostly by writing a computed byte pattern and
 * comparing what comes back. The memory cases pin down capacity growth and bounds, and the file
 * cases look at the bytes on disk through separate raw helpers, so an error made alike in writing
 * and reading still shows. The last cases cover length-prefixed strings and copying between
 * streams, where a failure must leave the target text or the source position as it was.
 */
#include <doctest/doctest.h>

#include "libs/foundation/crypto/QNVBuildKeys.h"
#include "libs/foundation/streams/QNVFileStream.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "tests/libs/foundation/streams/stream_test_files.h"

#include <cstring>

using kvtest::Bytes;

namespace
{

// Gives 1, 8, 15 and so on, wrapping at 256: index 37 gives 260, stored as 4. As 7 is odd, the
// values repeat only after 256 bytes, so data shifted by a few positions or by a 512-byte chunk's
// remainder is noticed.
Bytes Counting(int aCount, int aStart = 0)
{
    Bytes bytes(static_cast<size_t>(aCount));
    for (int i = 0; i < aCount; ++i)
        bytes[i] = static_cast<unsigned char>((aStart + i) * 7 + 1);
    return bytes;
}

} // namespace

TEST_SUITE("stream")
{
    TEST_CASE("a memory stream grows to 64, then by a quarter more than it needs")
    {
        QNVMemoryStream stream;
        const Bytes data = Counting(110);
        REQUIRE(stream.Write(data.data(), 10));
        CHECK(stream.Capacity() == 64);
        CHECK(stream.Size() == 10);
        REQUIRE(stream.Write(data.data() + 10, 100));
        CHECK(stream.Size() == 110);
        // 110 bytes are needed, and a quarter of that is 27 in whole numbers, so 110 + 27 = 137.
        // The first write needed only 10 and got the minimum of 64.
        CHECK(stream.Capacity() == 137);
        CHECK(std::memcmp(stream.Buffer(), data.data(), 110) == 0);

        stream.Clear();
        CHECK(stream.Size() == 0);
        // Clear gives the capacity back too, not just the content.
        CHECK(stream.Capacity() == 0);
        CHECK(stream.Position() == 0);
    }

    TEST_CASE("memory stream seeks and reads stay inside the content")
    {
        QNVMemoryStream stream;
        const Bytes data = Counting(20);
        stream.Write(data.data(), 20);
        unsigned char buffer[32];

        // The position just after the last byte is valid, since that is where appending starts; 21
        // is one too far.
        CHECK(stream.Seek(20));
        CHECK_FALSE(stream.Seek(21));
        CHECK_FALSE(stream.Seek(-1));
        CHECK(stream.Position() == 20);
        CHECK(stream.Read(buffer, 0));       // 0 bytes at the end
        CHECK_FALSE(stream.Read(buffer, 1)); // past the end
        // A null buffer is refused even when no bytes are asked for.
        CHECK_FALSE(stream.Read(nullptr, 0));

        REQUIRE(stream.Seek(15));
        // 15 + 6 passes the 20 bytes held. The read is refused as a whole and does not hand out
        // the five bytes that are there, so the position stays at 15.
        CHECK_FALSE(stream.Read(buffer, 6));
        CHECK(stream.Position() == 15);
        REQUIRE(stream.Read(buffer, 5));
        CHECK(buffer[0] == data[15]);

        // Writing past the end grows the stream; SetSize keeps the position.
        REQUIRE(stream.Seek(18));
        REQUIRE(stream.Write(data.data(), 4));
        CHECK(stream.Size() == 22);
        REQUIRE(stream.SetSize(5));
        // The position may now lie beyond the content, 22 against a size of 5. A later seek is
        // checked against the new size, so 6 is refused.
        CHECK(stream.Position() == 22);
        CHECK_FALSE(stream.Seek(6));
    }

    TEST_CASE("file stream reads, writes and the refusals of each mode")
    {
        const char* path = "stream_plain.bin";
        const Bytes data = Counting(300);
        QNVFileStream out;
        REQUIRE(out.OpenWrite(path));
        CHECK(out.Write(data.data(), 0)); // 0 bytes answers true
        REQUIRE(out.Write(data.data(), 300));
        CHECK(out.Size() == 300); // buffered bytes count
        CHECK(out.Position() == 300);
        REQUIRE(out.SetSize(200));
        CHECK(out.Size() == 200);
        out.Close();
        // A closed stream answers -1 for both, which keeps it distinct from an empty file at
        // position 0.
        CHECK(out.Size() == -1);
        CHECK(out.Position() == -1);

        QNVFileStream in;
        REQUIRE(in.OpenRead(path));
        unsigned char buffer[256];
        // This differs from the memory stream, where reading 0 bytes into a valid buffer succeeds.
        // Code that works with either kind must not ask for 0 bytes and take false as a read
        // error.
        CHECK_FALSE(in.Read(buffer, 0)); // 0 bytes answers false
        CHECK_FALSE(in.Write(data.data(), 1));
        CHECK_FALSE(in.SetSize(10));
        REQUIRE(in.Read(buffer, 200));
        CHECK(std::memcmp(buffer, data.data(), 200) == 0);
        // File seeks are not checked against the size, unlike memory seeks; the error shows at the
        // next read.
        CHECK(in.Seek(1000)); // past the end is accepted
        CHECK_FALSE(in.Read(buffer, 1));
        in.Close();

        // Refusing an existing file leaves it untouched.
        CHECK_FALSE(out.OpenWrite(path, true));
        CHECK_FALSE(out.IsOpen());
        CHECK(kvtest::ReadRawFile(path).size() == 200);
        CHECK_FALSE(in.OpenRead("no_such_file.bin"));
        CHECK(in.Position() == -1);
    }

    TEST_CASE("a failed file read leaves the file where the tracked position says")
    {
        const char* path = "stream_short.bin";
        const Bytes data = Counting(10);
        REQUIRE(kvtest::WriteRawFile(path, data));
        QNVFileStream in;
        REQUIRE(in.OpenRead(path));
        unsigned char buffer[16];
        REQUIRE(in.Seek(5));
        // The short read may move the underlying file to its end, at 10, although the stream still
        // reports 5. The file has to be moved back.
        CHECK_FALSE(in.Read(buffer, 10)); // only 5 remain
        CHECK(in.Position() == 5);
        // A seek to the same position does not move the file, so the next read must
        // still give the bytes at 5, not whatever followed the short read.
        REQUIRE(in.Seek(5));
        REQUIRE(in.Read(buffer, 3));
        CHECK(buffer[0] == data[5]);
        CHECK(buffer[2] == data[7]);
    }

    TEST_CASE("scrambled files store each byte combined with the key byte of its position")
    {
        const char* path = "stream_scrambled.bin";
        const Bytes data = Counting(1030);
        const Bytes original = data;
        {
            // The block ends the stream's life, so the file is closed and complete before it is
            // read raw.
            QNVXORFileStream out;
            REQUIRE(out.OpenWrite(path));
            REQUIRE(out.Write(data.data(), 5));
            // 1030 bytes at position 5: chunks of 512, 512 and 6.
            REQUIRE(out.Write(data.data(), 1030));
            CHECK(out.Position() == 1035);
        }
        CHECK(data == original); // the caller's buffer is not changed

        const Bytes raw = kvtest::ReadRawFile(path);
        REQUIRE(raw.size() == 1035);
        // The positions sit at the edges: 4 and 5 where the first write meets the second, 7 and 8
        // where the key starts over, 516 and 517 where the first chunk of 512 ends, and 1034 for
        // the last byte.
        for (int q : {0, 4, 5, 6, 7, 8, 511, 516, 517, 1034})
        {
            // The second write began at file position 5, so position 517 holds data[512]. Its key
            // byte is 517 % 8 = 5; counting from the start of the chunk would wrongly give 0.
            const unsigned char plain = q < 5 ? data[q] : data[q - 5];
            CAPTURE(q);
            CHECK(raw[q] == (plain ^ kQNVScrambleKey[q % 8]));
        }

        QNVXORFileStream in;
        REQUIRE(in.OpenRead(path));
        Bytes back(1030);
        // Reading starts in the middle of the key, so the stream must derive the key byte from the
        // position and not from the number of bytes read so far.
        REQUIRE(in.Seek(5));
        REQUIRE(in.Read(back.data(), 1030));
        CHECK(back == data);

        // 3 bytes at position 6 use key bytes 6, 7 and 0.
        unsigned char three[3];
        REQUIRE(in.Seek(6));
        REQUIRE(in.Read(three, 3));
        CHECK(three[0] == data[1]);
        CHECK(three[1] == data[2]);
        CHECK(three[2] == data[3]);
        CHECK(static_cast<unsigned char>(raw[8] ^ kQNVScrambleKey[0]) == three[2]);
    }

    TEST_CASE("length-prefixed strings")
    {
        QNVMemoryStream stream;
        REQUIRE(stream.WriteString(QNVString("")));
        // An empty text is stored as its four-byte length alone, with no terminator.
        CHECK(stream.Size() == 4);
        REQUIRE(stream.WriteString(QNVString("kick")));
        // A stored text with a 0 byte inside reads up to it.
        stream.WriteInt(5);
        stream.Write("ab\0cd", 5);

        // Starts with some content, so that reading the empty text has something to replace.
        QNVString text("old");
        REQUIRE(stream.Seek(0));
        REQUIRE(stream.ReadString(text));
        CHECK(text == "");
        REQUIRE(stream.ReadString(text));
        CHECK(text == "kick");
        REQUIRE(stream.ReadString(text));
        CHECK(text == "ab");
        // All five stored bytes are consumed although the text ends at "ab"; otherwise the next
        // item would be read from the wrong place. The total is 4 + 8 + 9 = 21.
        CHECK(stream.Position() == stream.Size());
    }

    TEST_CASE("string lengths from a damaged stream are refused before anything is allocated")
    {
        struct Case
        {
            const char* what;
            int length;
            int bytesFollowing;
        };
        // The length has to be compared with the bytes that remain. Adding 0x7FFFFFFF to the
        // position 4 would overflow an int, and 9 against 8 bytes catches a check that is off by
        // one.
        const Case cases[] = {
            {"negative length", -4, 8},
            {"length far past the end", 0x7FFFFFFF, 8},
            {"length one past the end", 9, 8},
        };
        for (const Case& c : cases)
        {
            INFO(c.what);
            QNVMemoryStream stream;
            stream.WriteInt(c.length);
            const Bytes tail = Counting(c.bytesFollowing);
            stream.Write(tail.data(), c.bytesFollowing);
            stream.Seek(0);
            QNVString text("kept");
            CHECK_FALSE(stream.ReadString(text));
            // The target keeps its old text when the read is refused.
            CHECK(text == "kept");
        }
        QNVMemoryStream empty;
        QNVString text;
        CHECK_FALSE(empty.ReadString(text)); // no length at all
    }

    TEST_CASE("copying between streams puts the source back where it was")
    {
        const Bytes data = Counting(5000);
        QNVMemoryStream source;
        source.Write(data.data(), 5000);
        REQUIRE(source.Seek(10));

        QNVMemoryStream target;
        REQUIRE(target.CopyFrom(&source));
        // Copying starts at the source's current position, so 5000 - 10 = 4990 bytes arrive.
        CHECK(target.Size() == 4990);
        CHECK(source.Position() == 10);
        CHECK(std::memcmp(target.Buffer(), data.data() + 10, 4990) == 0);

        // A count of 0 succeeds even without a source, while CopyFrom needs one to know how much
        // to copy.
        CHECK(target.CopyCount(&source, 0));
        CHECK(target.CopyCount(nullptr, 0));
        CHECK_FALSE(target.CopyFrom(nullptr));
        CHECK_FALSE(target.CopyCount(&source, 4991)); // fewer remain
        CHECK(source.Position() == 10);

        // A failing target still restores the source.
        QNVFileStream closed;
        CHECK_FALSE(closed.CopyCount(&source, 100));
        CHECK(source.Position() == 10);
    }
}
