/*
 * Checks the unpacking of update archives, from the rules for entry names down to the bytes on
 * disk. Archives come from MakeTestZip, some of them altered afterwards or given sizes that lie;
 * Install opens one, unpacks it into the test's own folder and closes the handle. A
 * RecordingTarget takes the callbacks, so a test can compare the returned code, the files and what
 * was reported. Several tests rest on one order of work: names and declared sizes are judged for
 * the whole archive before the first file is written.
 */
#include <doctest/doctest.h>

#include "libs/launcher/install/ArchiveEntryName.h"
#include "tests/libs/launcher/LauncherTestFolder.h"
#include "libs/launcher/install/TUnzip.h"
#include "tests/libs/launcher/TestZip.h"
#include "libs/launcher/install/UpdateArchiveInstall.h"

#include <filesystem>
#include <string>
#include <vector>

TEST_SUITE("launcher install")
{
    namespace
    {
    // Stands in for the script page: records what the unpacking hands over.
    struct RecordingTarget : UpdateArchiveTarget
    {
        // 0 while no update script was met, 1 for one unpacked as a file, 2 for text kept in
        // memory.
        int kind = 0;
        int version = 0;
        std::string text;
        int progressCalls = 0;
        int entries = -1;

        // The unpacker writes the script through the returned pointer, so text must not be resized
        // before it is done. Above 1 MB the answer is nullptr, which the installation reports as
        // unzip_no_memory, and kind keeps its old value.
        char* CreateScriptBuffer(int aVersion, int aSize) override
        {
            if (aSize > 1024 * 1024)
                return nullptr;
            kind = 2;
            version = aVersion;
            text.assign(static_cast<size_t>(aSize), '\0');
            return &text[0];
        }
        void SetScriptFile(int aKind, int aVersion) override
        {
            kind = aKind;
            version = aVersion;
        }
        void InstallProgress(int aPosition, int aCount) override
        {
            // A negative position announces the number of entries. That call is counted as well,
            // so three entries make four calls.
            if (aPosition < 0)
                entries = aCount;
            ++progressCalls;
        }
    };

    // Opens aBytes and unpacks it into the test folder; the reader's code.
    int Install(const LauncherTestFolder& aFolder, const std::string& aBytes, RecordingTarget& aTarget,
                int aVersion = 7)
    {
        TUnzip* zip = UnzipOpenMemory(aBytes.data(), static_cast<int>(aBytes.size()));
        // When MakeTestZip fails it returns an empty string, which gives no handle and so -1 here;
        // a check for 0 or for an unzip error then fails.
        if (zip == nullptr)
            return -1;
        int code = InstallUpdateArchive(zip, aFolder.Path("").c_str(), aVersion, aTarget);
        UnzipClose(zip);
        return code;
    }
    }

    TEST_CASE("entry names: what may be unpacked beside the launcher")
    {
        struct Case
        {
            const char* name;
            bool safe;
        };
        // Many of these follow Windows rules: "C:x.txt" is relative to the current folder of drive
        // C, a colon after a file name opens an alternate stream, trailing dots and spaces are
        // dropped, and device names stay reserved with an extension. "console.txt" merely begins
        // like one, and the dots in "a..b.txt" do not climb.
        const Case cases[] = {
            {"Kickvale.exe", true},
            {"data/", true},
            {"data/menus/a.cml", true},
            {"data\\b.txt", true},
            {"a..b.txt", true},
            {"", false},
            {"../evil.txt", false},
            {"data/../../evil.txt", false},
            {"..", false},
            {"./x", false},
            {"/etc/passwd", false},
            {"\\windows\\x.dll", false},
            {"C:/x.txt", false},
            {"C:x.txt", false},
            {"file.txt:stream", false},
            {"a//b", false},
            {"dir./x", false},
            {"name ", false},
            {"NUL", false},
            {"data/con.txt", false},
            {"lpt1", false},
            {"com9.log", false},
            {"data/COM0.txt", false},
            {"LPT\xB9", false},
            {"console.txt", true},
            {"a?b", false},
            {"tab\there", false},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.name);
            CHECK(IsSafeArchiveEntryName(c.name) == c.safe);
        }
        // Case and the kind of slash make no difference to the comparison, nor does a missing
        // slash at the end of the folder.
        CHECK(IsPathInsideFolder("C:/game/data/a.txt", "C:\\game\\"));
        CHECK(IsPathInsideFolder("c:\\GAME\\x", "C:/game"));
        CHECK_FALSE(IsPathInsideFolder("C:/game/../x.txt", "C:/game/"));
        // Whole folder names must match: "C:/gamer" begins with the text "C:/game" but is another
        // folder.
        CHECK_FALSE(IsPathInsideFolder("C:/gamer/x.txt", "C:/game/"));
        CHECK_FALSE(IsPathInsideFolder("C:/game/", "C:/game/"));
        CHECK(NormaliseArchivePath("C:/a/./b/../c") == "C:\\a\\c");
        // Climbing above the drive's root gives an empty string and not the root, so such a path
        // cannot pass for a valid one.
        CHECK(NormaliseArchivePath("C:/a/../..") == "");
    }

    TEST_CASE("folder entry and files unpack beside the launcher; without the folder entry 512")
    {
        LauncherTestFolder folder("install_basic");
        // 70000 bytes are four blocks of 16384 and a rest of 4464, so full blocks and a partial
        // one both occur.
        std::string payload = TestBytes(70000); // several 16 KB blocks
        RecordingTarget target;
        std::string archive =
            MakeTestZip({TestZipEntry::Folder("maps/"), TestZipEntry::File("maps/a.bin", payload),
                         TestZipEntry::File("top.txt", "top")});
        REQUIRE_FALSE(archive.empty());
        CHECK(Install(folder, archive, target) == 0);
        CHECK(folder.Read("maps/a.bin") == payload);
        CHECK(folder.Read("top.txt") == "top");
        CHECK(target.kind == 0);
        CHECK(target.entries == 3);
        CHECK(target.progressCalls == 4);

        RecordingTarget second;
        std::string noFolder = MakeTestZip({TestZipEntry::File("other/b.txt", "b")});
        // A missing parent folder is not made on demand: the archive has to bring an entry for it,
        // as "maps/" does above, or writing the file fails.
        CHECK(Install(folder, noFolder, second) == unzip_create_failed);
        CHECK_FALSE(folder.Exists("other"));
    }

    TEST_CASE("the update script: text at the top, file at the top, the later of both decides")
    {
        LauncherTestFolder folder("install_script");
        const std::string script = "CreateDir(new)\r\nDeleteFile(old.txt)\r\n";
        {
            RecordingTarget target;
            CHECK(Install(folder, MakeTestZip({TestZipEntry::File("Kickvale.wsc", script)}), target, 12) ==
                  0);
            CHECK(target.kind == 2);
            CHECK(target.version == 12);
            CHECK(target.text == script);
            CHECK_FALSE(folder.Exists("Kickvale.wsc")); // the text stays in memory
        }
        {
            RecordingTarget target;
            CHECK(Install(folder, MakeTestZip({TestZipEntry::File("KICKVALE.WSF", script)}), target, 13) ==
                  0);
            // The .wsf form is written to disk, and only its kind and version reach the target.
            // The name is recognised in upper case too.
            CHECK(target.kind == 1);
            CHECK(target.version == 13);
            CHECK(folder.Read("KICKVALE.WSF") == script);
        }
        {
            // Inside a folder it is an ordinary file.
            RecordingTarget target;
            CHECK(Install(folder,
                          MakeTestZip(
                              {TestZipEntry::Folder("sub/"), TestZipEntry::File("sub/Kickvale.wsc", "x")}),
                          target) == 0);
            CHECK(target.kind == 0);
            CHECK(folder.Read("sub/Kickvale.wsc") == "x");
        }
        {
            RecordingTarget target;
            // Each script entry overwrites what the earlier one set: .wsf before .wsc ends at 2,
            // the reverse order at 1.
            CHECK(Install(folder,
                          MakeTestZip({TestZipEntry::File("Kickvale.wsf", "f"),
                                       TestZipEntry::File("Kickvale.wsc", "t")}),
                          target) == 0);
            CHECK(target.kind == 2);
            RecordingTarget other;
            CHECK(Install(folder,
                          MakeTestZip({TestZipEntry::File("Kickvale.wsc", "t"),
                                       TestZipEntry::File("Kickvale.wsf", "f")}),
                          other) == 0);
            CHECK(other.kind == 1);
        }
    }

    TEST_CASE("a refused entry name anywhere in the archive: nothing is written")
    {
        LauncherTestFolder folder("install_slip");
        const char* const names[] = {"../escaped.txt", "data/../../escaped.txt", "/abs.txt", "C:/drive.txt",
                                     "nul.txt"};
        for (const char* name : names)
        {
            CAPTURE(name);
            RecordingTarget target;
            // The harmless entry stands first: if names were checked only as each entry is
            // reached, first.txt would be on disk before the refusal.
            std::string archive =
                MakeTestZip({TestZipEntry::File("first.txt", "1"), TestZipEntry::File(name, "evil")});
            REQUIRE_FALSE(archive.empty());
            CHECK(Install(folder, archive, target) == unzip_name_refused);
            CHECK_FALSE(folder.Exists("first.txt"));
            CHECK(target.progressCalls == 0);
        }
        CHECK_FALSE(
            std::filesystem::exists(std::filesystem::path(folder.Path("")).parent_path() / "escaped.txt"));
        // The reader itself refuses such a name too, whoever calls it.
        std::string archive = MakeTestZip({TestZipEntry::File("ok.txt", "1")});
        TUnzip* zip = UnzipOpenMemory(archive.data(), static_cast<int>(archive.size()));
        REQUIRE(zip != nullptr);
        UnzipSetBaseFolder(zip, folder.Path("").c_str());
        // The entry's own name is acceptable here; it is the target name given by the caller that
        // is refused.
        CHECK(UnzipExtractToFile(zip, 0, "../ok.txt") == unzip_name_refused);
        UnzipClose(zip);
    }

    TEST_CASE("damaged data: a CRC mismatch is found and the damaged file does not stay")
    {
        LauncherTestFolder folder("install_crc");
        std::string content = "stored content that will be changed in the archive";
        // bad.txt has to be stored: once deflated, its text could not be found in the archive, and
        // a flipped bit might upset the decompression before any CRC is compared.
        std::string archive =
            MakeTestZip({TestZipEntry::File("good.txt", "fine"), TestZipEntry::Stored("bad.txt", content)});
        size_t at = archive.find(content);
        REQUIRE(at != std::string::npos);
        // Position 3 is the r of "stored": 0x72 ^ 0x20 is 0x52, an R. The length stays the same,
        // so no size check can notice the change.
        archive[at + 3] ^= 0x20; // the data changes, its CRC in the headers does not
        RecordingTarget target;
        CHECK(Install(folder, archive, target) == unzip_damaged);
        CHECK(folder.Read("good.txt") == "fine"); // entries before the damaged one stay
        CHECK_FALSE(folder.Exists("bad.txt"));

        // The same for an entry unpacked into memory.
        std::string text = MakeTestZip({TestZipEntry::Stored("Kickvale.wsc", content)});
        text[text.find(content) + 1] ^= 0x01;
        RecordingTarget script;
        CHECK(Install(folder, text, script) == unzip_damaged);
    }

    TEST_CASE("not an archive, empty, truncated: no handle or a read failure")
    {
        CHECK(UnzipOpenMemory("", 0) == nullptr);
        CHECK(UnzipOpenMemory("not a zip at all, just some text", 32) == nullptr);
        std::string archive = MakeTestZip({TestZipEntry::File("a.txt", TestBytes(3000))});
        // A zip archive keeps its central directory at the end, so the front half has lost it and
        // cannot be opened, although its first bytes are intact.
        std::string front = archive.substr(0, archive.size() / 2);
        CHECK(UnzipOpenMemory(front.data(), static_cast<int>(front.size())) == nullptr);

        TUnzipEntryInfo info;
        CHECK(UnzipEntryInfo(nullptr, -1, info) == unzip_null_handle);
        CHECK(UnzipSetBaseFolder(nullptr, "x") == unzip_null_handle);
        CHECK(UnzipExtractToFile(nullptr, 0, "x") == unzip_null_handle);
        CHECK(UnzipExtractToMemory(nullptr, 0, nullptr, 0) == unzip_null_handle);
        CHECK(UnzipClose(nullptr) == unzip_null_handle);
    }

    TEST_CASE("into memory: exactly the entry's length, else damaged")
    {
        std::string archive = MakeTestZip({TestZipEntry::File("a.txt", "twelve bytes")});
        TUnzip* zip = UnzipOpenMemory(archive.data(), static_cast<int>(archive.size()));
        REQUIRE(zip != nullptr);
        TUnzipEntryInfo info;
        // Index -1 asks about the archive as a whole, and info.index then holds the number of
        // entries.
        CHECK(UnzipEntryInfo(zip, -1, info) == 0);
        CHECK(info.index == 1);
        CHECK(UnzipEntryInfo(zip, 0, info) == 0);
        CHECK(info.name == "a.txt");
        CHECK(info.uncompressed_size == 12);
        CHECK(info.time.year == 2020);
        char buffer[32] = {};
        CHECK(UnzipExtractToMemory(zip, 0, buffer, 12) == 0);
        CHECK(std::string(buffer, 12) == "twelve bytes");
        // Too small a length is not answered with a partial copy, and too large a one is refused
        // as well, so callers should take the size from UnzipEntryInfo.
        CHECK(UnzipExtractToMemory(zip, 0, buffer, 5) == unzip_damaged);
        CHECK(UnzipExtractToMemory(zip, 0, buffer, 20) == unzip_damaged);
        CHECK(UnzipEntryInfo(zip, 1, info) == unzip_bad_argument);
        UnzipClose(zip);
    }

    TEST_CASE("declared sizes are bounded before anything is allocated or written")
    {
        LauncherTestFolder folder("install_sizes");
        // One entry claiming 3 GB.
        TestZipEntry huge = TestZipEntry::File("huge.bin", "tiny");
        // 3221225472 bytes are claimed by an entry holding four. The refusal has to come from the
        // declared size alone, before first.txt is written.
        huge.declared_size = 3LL * 1024 * 1024 * 1024;
        RecordingTarget target;
        std::string archive = MakeTestZip({TestZipEntry::File("first.txt", "1"), huge});
        REQUIRE_FALSE(archive.empty());
        CHECK(Install(folder, archive, target) == unzip_too_large);
        CHECK_FALSE(folder.Exists("first.txt"));

        // Three entries of 900 MB each: every one within the entry limit, the sum not.
        std::vector<TestZipEntry> entries;
        for (int i = 0; i < 3; ++i)
        {
            TestZipEntry big = TestZipEntry::File("big" + std::to_string(i) + ".bin", "x");
            // Three times 943718400 is 2831155200, above the signed 32-bit limit of 2147483647, so
            // the sum must not be kept in an int.
            big.declared_size = 900LL * 1024 * 1024;
            entries.push_back(big);
        }
        RecordingTarget sum;
        CHECK(Install(folder, MakeTestZip(entries), sum) == unzip_too_large);
        CHECK_FALSE(folder.Exists("big0.bin"));

        // A script text claiming 200 MB: the script page refuses the buffer (768).
        TestZipEntry script = TestZipEntry::File("Kickvale.wsc", "x");
        // 209715200 bytes pass the archive's own limits but exceed the 1048576 that
        // RecordingTarget grants, so the code comes from its nullptr.
        script.declared_size = 200LL * 1024 * 1024;
        RecordingTarget text;
        CHECK(Install(folder, MakeTestZip({script}), text) == unzip_no_memory);
    }
}
