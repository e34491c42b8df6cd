/*
 * Checks the path helpers, the pack reader and writer, and the choice between loose files and pack
 * entries. Packs are either built byte by byte with RawPack or written by QNVPackWriter, saved in
 * the working folder, and then read through QNVPackFile, QNVVirtualStream or QNVOpenFile.
 * Scrambling covers a whole file, so the flag used for reading a pack must match the one it was
 * written with. An open pack counts the entries in use, and its streams stop working once it is
 * closed or destroyed.
 */
#include <doctest/doctest.h>

#include "libs/foundation/streams/QNVFileStream.h"
#include "libs/foundation/pack/QNVOpenFile.h"
#include "libs/foundation/pack/QNVPackFile.h"
#include "libs/foundation/pack/QNVPackWriter.h"
#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/text/QNVStringList.h"
#include "libs/foundation/pack/QNVVirtualStream.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "tests/libs/foundation/streams/stream_test_files.h"

#include <direct.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using kvtest::ByteBuilder;
using kvtest::Bytes;

namespace
{

// A pack written byte by byte, independent of QNVPackWriter.
Bytes RawPack(const std::vector<std::pair<std::string, std::string>>& aEntries)
{
    // Layout: the magic, the entry count, one record per entry (name length, name, data size),
    // then the data of the entries back to back in the same order. No offsets are stored, so a
    // reader has to add up the sizes.
    ByteBuilder b;
    b.Text("QNVVF").Int(static_cast<int>(aEntries.size()));
    for (const auto& e : aEntries)
        b.Int(static_cast<int>(e.first.size())).Text(e.first).Int(static_cast<int>(e.second.size()));
    for (const auto& e : aEntries)
        b.Text(e.second);
    return b.bytes;
}

// Works on its own copy, so the caller's plain bytes can still be used. The magic and the
// directory are scrambled along with the data.
Bytes Scrambled(Bytes aBytes)
{
    QNVXORFileStream::Scramble(aBytes.data(), static_cast<int>(aBytes.size()), 0);
    return aBytes;
}

std::string ReadAll(QNVStream* aStream)
{
    REQUIRE(aStream != nullptr);
    // Asks for Size() bytes from the current position, so the stream must still be at its start.
    // An empty stream skips the read and gives an empty string. The stream stays with the caller.
    std::string text(static_cast<size_t>(aStream->Size()), '\0');
    if (!text.empty())
        REQUIRE(aStream->Read(&text[0], static_cast<int>(text.size())));
    return text;
}

} // namespace

TEST_SUITE("pack")
{
    TEST_CASE("path normalisation and the path helpers")
    {
        struct Case
        {
            const char* in;
            const char* out;
        };
        // The first row shows the rules together: outer blanks and the leading separator go,
        // slashes become backslashes, and a run of separators shrinks to one.
        const Case normalize[] = {
            {" /data//menus\\\\\\main.cml ", "data\\menus\\main.cml"},
            {"a/b", "a\\b"},
            {"\\a", "a"},
            {"\\\\server\\x\\\\y", "server\\x\\y"}, // a doubled start collapses too
            {"", ""},
        };
        for (const Case& c : normalize)
        {
            INFO(c.in);
            CHECK(QNVNormalizePath(c.in) == c.out);
        }
        CHECK(QNVPathDirectory("file.txt") == "");
        CHECK(QNVPathFileName("file.txt") == "file.txt");
        // The directory keeps its trailing backslash, so directory plus file name gives the path
        // back.
        CHECK(QNVPathDirectory("a\\b\\c.txt") == "a\\b\\");
        CHECK(QNVPathFileName("a\\b\\c.txt") == "c.txt");
        CHECK(QNVAddTrailingBackslash("a\\\\ ") == "a\\");
        // An empty folder becomes a lone backslash, which on Windows means the root of the current
        // drive, so callers that mean "no folder" must test for that first.
        CHECK(QNVAddTrailingBackslash("") == "\\");
        CHECK(QNVStripTrailingBackslashes("a\\b\\\\  ") == "a\\b");
        // Holds only while the path of the running test program contains this name.
        CHECK(QNVModuleFileName().Find("foundation_tests") >= 0);
    }

    TEST_CASE("file listing and existence")
    {
        // The result is ignored because the folder may be left over from an earlier run.
        _mkdir("listing");
        _mkdir("listing\\sub.txt"); // a folder that matches the mask
        REQUIRE(kvtest::WriteRawFile("listing\\one.txt", kvtest::BytesOf("1")));
        REQUIRE(kvtest::WriteRawFile("listing\\two.dat", kvtest::BytesOf("2")));
        QNVStringList list;
        // The folder sub.txt fits the mask too but is not listed, so one name is left, with the
        // listed folder in front of it.
        REQUIRE(QNVListFiles("listing", list, "*.txt"));
        REQUIRE(list.Count() == 1);
        CHECK(list.Key(0) == "listing\\one.txt");
        // A listing that finds nothing returns false.
        CHECK_FALSE(QNVListFiles("listing", list, "*.none"));
        CHECK(QNVFileExists("listing\\one.txt"));
        CHECK_FALSE(QNVFileExists("listing\\sub.txt"));
        CHECK_FALSE(QNVFileExists("listing\\missing.txt"));
    }

    TEST_CASE("entries are found without regard to case at their offsets, plain and scrambled")
    {
        const Bytes raw = RawPack({{"a", "xyz"}, {"B", "pq"}});
        for (bool scrambled : {false, true})
        {
            CAPTURE(scrambled);
            REQUIRE(kvtest::WriteRawFile("two.pack", scrambled ? Scrambled(raw) : raw));
            QNVPackFile pack(scrambled);
            REQUIRE(pack.Open("two.pack"));
            // The magic and the count take 5 + 4 bytes and each record 4 + 1 + 4, so the data
            // starts at 9 + 2 * 9 = 27.
            CHECK(pack.DataStart() == 27);
            CHECK(pack.Contains("A"));
            CHECK_FALSE(pack.Contains("c"));
            int offset = 0;
            int size = 0;
            // Fills in the place of the entry and counts it as open until ReleaseEntry is called,
            // so each successful call needs its release.
            REQUIRE(pack.OpenEntry("b", offset, size));
            // The data of b follows the 3 bytes of a: 27 + 3 = 30.
            CHECK(offset == 30);
            CHECK(size == 2);
            CHECK(pack.OpenEntries() == 1);
            pack.ReleaseEntry();

            QNVVirtualStream entry;
            REQUIRE(entry.Open(&pack, "/A"));
            CHECK(ReadAll(&entry) == "xyz");
            // Opening again moves the same stream to another entry, with no Close in between.
            REQUIRE(entry.Open(&pack, "b"));
            CHECK(ReadAll(&entry) == "pq");
        }
    }

    TEST_CASE("an entry stream reads only inside its entry and never writes")
    {
        REQUIRE(kvtest::WriteRawFile("three.pack", RawPack({{"a", "xyz"}, {"b", "next"}})));
        QNVPackFile pack(false);
        REQUIRE(pack.Open("three.pack"));
        QNVVirtualStream entry;
        CHECK_FALSE(entry.Open(&pack, "missing"));
        CHECK_FALSE(entry.Open(nullptr, "a"));
        REQUIRE(entry.Open(&pack, "a"));
        char buffer[8];
        REQUIRE(entry.Seek(1));
        // From position 1, 3 bytes would end at 4 in an entry of 3. The read is refused as a whole
        // and the position stays where it was.
        CHECK_FALSE(entry.Read(buffer, 3)); // would run into the next entry
        CHECK(entry.Position() == 1);
        // The position just past the last byte is valid, as at the end of a file; one further is
        // not.
        CHECK(entry.Seek(3));
        CHECK_FALSE(entry.Seek(4));
        CHECK_FALSE(entry.Write("q", 1));
        CHECK_FALSE(entry.SetSize(1));
        REQUIRE(entry.Seek(2));
        REQUIRE(entry.Read(buffer, 1));
        CHECK(buffer[0] == 'z');
    }

    TEST_CASE("closing a pack unbinds its entry streams")
    {
        REQUIRE(kvtest::WriteRawFile("close.pack", RawPack({{"a", "xyz"}})));
        // Held by pointer so that the pack can be destroyed below while a stream is still bound to
        // it.
        auto pack = std::make_unique<QNVPackFile>(false);
        REQUIRE(pack->Open("close.pack"));
        QNVVirtualStream first;
        QNVVirtualStream second;
        REQUIRE(first.Open(pack.get(), "a"));
        REQUIRE(second.Open(pack.get(), "a"));
        // The count is per stream, not per entry: both streams have the same entry open.
        CHECK(pack->OpenEntries() == 2);
        first.Close();
        CHECK(pack->OpenEntries() == 1);

        // second is still bound here and gets no Close of its own; closing the pack has to unbind
        // it and bring the count to 0.
        pack->Close();
        char buffer[3];
        CHECK_FALSE(second.IsOpen());
        CHECK_FALSE(second.Read(buffer, 1));
        CHECK(pack->OpenEntries() == 0);

        // A stream that outlives its pack object is detached, not dangling.
        REQUIRE(pack->Open("close.pack"));
        REQUIRE(second.Open(pack.get(), "a"));
        pack.reset();
        CHECK_FALSE(second.Read(buffer, 1));
        // Closing a stream whose pack is already gone must do no harm.
        second.Close();
    }

    TEST_CASE("damaged packs fail to open and leave nothing behind")
    {
        // 32 bytes: 9 for magic and count, 18 for two records, 5 of data. The cuts below are
        // measured against this, so 20 bytes end inside the second record.
        const Bytes good = RawPack({{"a", "xyz"}, {"b", "pq"}});
        struct Case
        {
            const char* what;
            Bytes bytes;
        };
        // Each row breaks one rule of the layout. The two sizes of 0x7FFFFFF0 add up to
        // 0xFFFFFFE0, which is -32 as a signed 32-bit number, so a check of the 32-bit sum alone
        // would let them through. New rows belong at the end, because one is picked by index after
        // the loop.
        const std::vector<Case> cases = {
            {"4 bytes", Bytes(good.begin(), good.begin() + 4)},
            {"magic alone", Bytes(good.begin(), good.begin() + 5)},
            {"wrong magic", ByteBuilder().Text("QNVVG").Int(0).bytes},
            {"negative count", ByteBuilder().Text("QNVVF").Int(-1).bytes},
            {"count larger than the file can hold",
             ByteBuilder().Text("QNVVF").Int(0x7FFFFFFF).Int(1).Text("a").Int(0).bytes},
            {"directory cut short", Bytes(good.begin(), good.begin() + 20)},
            {"negative name length", ByteBuilder().Text("QNVVF").Int(1).Int(-5).Text("abcdefgh").bytes},
            {"name length past the end",
             ByteBuilder().Text("QNVVF").Int(1).Int(0x40000000).Text("abcdefgh").bytes},
            {"negative entry size",
             ByteBuilder().Text("QNVVF").Int(1).Int(1).Text("a").Int(-1).Text("xyz").bytes},
            {"entry size past the end",
             ByteBuilder().Text("QNVVF").Int(1).Int(1).Text("a").Int(4).Text("xyz").bytes},
            {"huge entry size",
             ByteBuilder().Text("QNVVF").Int(1).Int(1).Text("a").Int(0x7FFFFFF0).Text("xyz").bytes},
            {"sizes that overflow together", ByteBuilder()
                                                 .Text("QNVVF")
                                                 .Int(2)
                                                 .Int(1)
                                                 .Text("a")
                                                 .Int(0x7FFFFFF0)
                                                 .Int(1)
                                                 .Text("b")
                                                 .Int(0x7FFFFFF0)
                                                 .Text("xyz")
                                                 .bytes},
            {"data cut short", Bytes(good.begin(), good.end() - 1)},
        };
        for (const Case& c : cases)
        {
            INFO(c.what);
            REQUIRE(kvtest::WriteRawFile("bad.pack", c.bytes));
            QNVPackFile pack(false);
            CHECK_FALSE(pack.Open("bad.pack"));
            // A failed Open leaves the pack closed and empty, even where the directory was
            // complete and only the last data byte was missing.
            CHECK_FALSE(pack.IsOpen());
            CHECK(pack.EntryCount() == 0);
            CHECK_FALSE(pack.Contains("a"));
        }
        // The same damage is caught in a scrambled pack.
        REQUIRE(kvtest::WriteRawFile("bad.pack", Scrambled(cases[9].bytes)));
        // Index 9 is the entry that claims 4 bytes when only 3 follow.
        QNVPackFile scrambled(true);
        CHECK_FALSE(scrambled.Open("bad.pack"));
        // And a good pack opened with the wrong kind fails at the magic.
        REQUIRE(kvtest::WriteRawFile("bad.pack", good));
        CHECK_FALSE(scrambled.Open("bad.pack"));
        CHECK_FALSE(scrambled.Open("no_such.pack"));
    }

    TEST_CASE("a loose file overrides the pack entry until it is deleted")
    {
        // _mkdir creates one level at a time, so the parent comes first.
        _mkdir("game");
        _mkdir("game\\data");
        QNVPackWriter writer;
        // 13 is the length of the text without its terminating null.
        REQUIRE(writer.AddData("data\\a.txt", "from the pack", 13));
        REQUIRE(writer.Write("game\\loose.pack", true));
        QNVPackFile pack(true);
        REQUIRE(pack.Open("game\\loose.pack"));

        // The pack stays scrambled in both rounds. It unscrambles by its own flag, so its entry
        // reads correctly even when the argument is false.
        for (bool scrambled : {false, true})
        {
            CAPTURE(scrambled);
            // The scrambled flag applies to the loose file.
            const Bytes loose = kvtest::BytesOf("loose copy");
            REQUIRE(kvtest::WriteRawFile("game\\data\\a.txt", scrambled ? Scrambled(loose) : loose));
            std::unique_ptr<QNVStream> stream(QNVOpenFile("data/a.txt", &pack, "game", scrambled));
            CHECK(ReadAll(stream.get()) == "loose copy");
            // The type of the stream shows which source was chosen.
            CHECK(dynamic_cast<QNVFileStream*>(stream.get()) != nullptr);
            // The file is closed before it is deleted, since Windows normally refuses to delete a
            // file that is still open.
            stream.reset();

            REQUIRE(remove("game\\data\\a.txt") == 0);
            stream.reset(QNVOpenFile("data/a.txt", &pack, "game", scrambled));
            CHECK(ReadAll(stream.get()) == "from the pack");
            CHECK(dynamic_cast<QNVVirtualStream*>(stream.get()) != nullptr);
        }
        // Neither a missing pack nor an unknown name is an error to the caller beyond the null
        // result.
        CHECK(QNVOpenFile("data/a.txt", nullptr, "game", false) == nullptr);
        CHECK(QNVOpenFile("data/b.txt", &pack, "game", false) == nullptr);
        // With no base folder only the pack is asked.
        std::unique_ptr<QNVStream> fromPack(QNVOpenFile("\\data\\A.TXT", &pack, "", true));
        CHECK(ReadAll(fromPack.get()) == "from the pack");
    }

    TEST_CASE("a name with a drive is read from disk only")
    {
        char cwd[260];
        REQUIRE(_getcwd(cwd, sizeof cwd) != nullptr);
        const std::string absolute = std::string(cwd) + "\\drive.txt";
        // The entry carries the full disk path as its name, so a search of the pack would find it.
        REQUIRE(kvtest::WriteRawFile("drive.pack", RawPack({{absolute, "pack copy"}})));
        QNVPackFile pack(false);
        REQUIRE(pack.Open("drive.pack"));
        // Proves that the entry can be found, so the null below comes from the drive in the name
        // and not from a failed lookup.
        REQUIRE(pack.Contains(absolute.c_str()));

        // Clears a copy left by an earlier run; there may be none, so the result is ignored.
        remove("drive.txt");
        CHECK(QNVOpenFile(absolute.c_str(), &pack, "", false) == nullptr);
        REQUIRE(kvtest::WriteRawFile("drive.txt", kvtest::BytesOf("disk copy")));
        std::unique_ptr<QNVStream> stream(QNVOpenFile(absolute.c_str(), &pack, "", false));
        CHECK(ReadAll(stream.get()) == "disk copy");
    }

    TEST_CASE("the pack writer's packs read back entry for entry")
    {
        REQUIRE(kvtest::WriteRawFile("source.bin", Bytes(3000, 0xA5)));
        QNVPackWriter writer;
        REQUIRE(writer.AddFile("menus/main.cml", "source.bin"));
        // An entry without data is allowed and must read back as an empty stream, not as a missing
        // one.
        REQUIRE(writer.AddData("empty", "", 0));
        REQUIRE(writer.AddData("Tables\\cards.txt", "1\t2", 3));
        CHECK_FALSE(writer.AddData("tables\\CARDS.TXT", "x", 1)); // same name
        // Names with a drive are refused; QNVOpenFile looks for those on disk only.
        CHECK_FALSE(writer.AddData("c:\\x", "x", 1));
        // Nothing is left of this name once blanks and separators are trimmed.
        CHECK_FALSE(writer.AddData(" / ", "x", 1));
        REQUIRE(writer.Write("written.pack", true));

        QNVPackFile pack(true);
        REQUIRE(pack.Open("written.pack"));
        REQUIRE(pack.EntryCount() == 3);
        // Added second but found at index 0: entries come back in name order, not in the order of
        // adding. Letter case does not count, or the capital T of Tables would sort first.
        CHECK(pack.EntryName(0) == "empty");
        CHECK(pack.EntryName(1) == "menus\\main.cml");
        CHECK(pack.EntrySize(1) == 3000);
        std::unique_ptr<QNVStream> cards(QNVOpenFile("tables/cards.txt", &pack, "", true));
        CHECK(ReadAll(cards.get()) == "1\t2");
        std::unique_ptr<QNVStream> empty(QNVOpenFile("empty", &pack, "", true));
        CHECK(ReadAll(empty.get()).empty());
        std::unique_ptr<QNVStream> menu(QNVOpenFile("menus\\main.cml", &pack, "", true));
        CHECK(ReadAll(menu.get()) == std::string(3000, '\xA5'));

        QNVPackWriter missing;
        // AddFile accepts a source that does not exist; the failure shows only in Write.
        REQUIRE(missing.AddFile("x", "no_such_source.bin"));
        CHECK_FALSE(missing.Write("never.pack", false));
    }
}
