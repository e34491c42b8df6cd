// Path normalisation is idempotent, and every lookup of a pack entry (Contains, the entry
// stream, QNVOpenFile) finds a name however its separators and blanks are written.
#include <doctest/doctest.h>

#include "libs/foundation/pack/QNVOpenFile.h"
#include "libs/foundation/pack/QNVPackFile.h"
#include "libs/foundation/pack/QNVPackWriter.h"
#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/streams/QNVStream.h"
#include "tests/TestWorkFolder.h"

#include <memory>

TEST_SUITE("pack")
{
    TEST_CASE("normalising twice gives the same as once")
    {
        // Some names mix blanks and separators at the front. Trimming each kind just once would
        // uncover the other, as with a blank, a backslash and another blank before data, and a
        // second call would then change the result again.
        const char* const names[] = {
            "\\\\data\\x.txt", "\\\\\\data", "//data//x.txt", " \\ data\\x.txt", "\\ \\x",
            "a\\\\\\\\b",      " \\",        "\\\\",          "data\\x.txt ",    "\t\\\\a",
        };
        for (const char* name : names)
        {
            INFO(name);
            const QNVString once = QNVNormalizePath(name);
            CHECK(QNVNormalizePath(once) == once);
            CHECK(once.Find("\\\\") < 0);
            // The emptiness test comes first because an empty result has no first character to
            // look at. The extra parentheses are needed, since doctest does not accept || at the
            // top level of a CHECK.
            CHECK((once.IsEmpty() || once[0] != '\\'));
        }
        CHECK(QNVNormalizePath("\\\\data\\x.txt") == "data\\x.txt");
        CHECK(QNVNormalizePath(" \\ data\\x.txt") == "data\\x.txt");
    }

    TEST_CASE("every lookup finds an entry named with a doubled leading backslash")
    {
        QNVPackWriter writer;
        REQUIRE(writer.AddData("data\\x.txt", "abc", 3));
        REQUIRE(writer.AddData("\\\\data\\y.txt", "xyz", 3)); // stored as "data\y.txt"
        // This spelling normalises to the name just added, so it is refused as a duplicate.
        REQUIRE_FALSE(writer.AddData("data\\y.txt", "xyz", 3));
        // false writes the pack unscrambled and must match the flag given to QNVPackFile below.
        REQUIRE(writer.Write("lookup.pack", false));
        QNVPackFile pack(false);
        REQUIRE(pack.Open("lookup.pack"));
        const char* const names[] = {"data\\x.txt", "\\data\\x.txt", "\\\\data\\x.txt", "//DATA/x.txt",
                                     " \\ data\\x.txt "};
        for (const char* name : names)
        {
            INFO(name);
            CHECK(pack.Contains(name));
            // The empty base folder leaves only the pack to search. The caller owns the returned
            // stream, and null means the name was not found.
            std::unique_ptr<QNVStream> stream(QNVOpenFile(name, &pack, "", false));
            REQUIRE(stream != nullptr);
            char bytes[3] = {};
            CHECK(stream->Read(bytes, 3));
            CHECK(bytes[2] == 'c');
        }
        CHECK(pack.EntryName(1) == "data\\y.txt");
        std::unique_ptr<QNVStream> stream(QNVOpenFile("data/y.txt", &pack, "", false));
        CHECK(stream != nullptr);
    }

    TEST_CASE("a loose file under a base folder given as a full path is found")
    {
        TestScratchFolder scratch("full base");
        std::filesystem::create_directories(scratch.Path("data"));
        scratch.Write("data/z.txt", "abc");
        const std::string full = std::filesystem::absolute(scratch.Root()).string();
        // No pack is passed, so only the loose file under the absolute base can satisfy this call.
        std::unique_ptr<QNVStream> stream(QNVOpenFile("data\\z.txt", nullptr, QNVString(full.c_str()), false));
        REQUIRE(stream != nullptr);
        char bytes[3] = {};
        CHECK(stream->Read(bytes, 3));
        CHECK(bytes[0] == 'a');
    }
}
