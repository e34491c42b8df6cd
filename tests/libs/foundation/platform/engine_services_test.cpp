/*
 * Exercises small engine services one at a time: splitting a path into fixed character arrays and
 * merging it back, an intrusive list, a caseless compare, a file test and a message box. The path
 * cases edit the split parts directly between construction and Merge, so they cover what Merge
 * adds as well as what the constructor found. The file and message box cases each set up a
 * LogTestFolder first and then work with relative file names.
 */
#include <doctest/doctest.h>

#include "libs/foundation/system/NiIntrusiveList.h"
#include "libs/foundation/paths/NiPathSplit.h"
#include "libs/foundation/platform/NiSystem.h"
#include "tests/libs/foundation/log/log_test_folder.h"
#include "libs/foundation/log/NiMessageBox.h"

#include <cstring>
#include <string>

TEST_SUITE("logging")
{
    TEST_CASE("path split: drive, directory, file name and extension")
    {
        struct Case
        {
            const char* path;
            const char* drive;
            const char* dir;
            const char* fname;
            const char* ext;
        };
        // Each row must also merge back to exactly the input, so the parts keep their own
        // punctuation: the colon stays with the drive, the trailing separator with the directory
        // and the dot with the extension. The last dot of the name counts, so "a.b.nif" gives
        // "a.b" and ".nif", while a dot in a folder name, as in "dir.d\file", starts no extension.
        const Case cases[] = {
            {"d:\\data\\x.nif", "d:", "\\data\\", "x", ".nif"},
            {"C:/scene/tex/wood.tga", "C:", "/scene/tex/", "wood", ".tga"},
            {"models\\a.b.nif", "", "models\\", "a.b", ".nif"},
            {"readme", "", "", "readme", ""},
            {"dir.d\\file", "", "dir.d\\", "file", ""},
            {"e:name.ext", "e:", "", "name", ".ext"},
            {"", "", "", "", ""},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.path);
            NiPathSplit split(c.path);
            CHECK(std::string(split.m_acDrive) == c.drive);
            CHECK(std::string(split.m_acDir) == c.dir);
            CHECK(std::string(split.m_acFName) == c.fname);
            CHECK(std::string(split.m_acExt) == c.ext);
            // The constructor leaves the sub-directory empty; it takes part in a merge once a
            // caller fills it in.
            CHECK(split.m_acSubDir[0] == 0);
            char merged[260];
            split.Merge(merged);
            CHECK(std::string(merged) == c.path);
        }
    }

    TEST_CASE("path merge: separators, dots and the sub-directory")
    {
        char merged[260];
        NiPathSplit split("d:\\data\\x.nif");
        split.m_acFName[0] = 0;
        split.m_acExt[0] = 0;
        split.Merge(merged);
        CHECK(std::string(merged) == "d:\\data\\");

        NiPathSplit scene("scene\\x.nif");
        // The directory lacks its separator and the extension its dot, so Merge has to add both.
        // "tex\" already ends in a separator and must not get a second one.
        std::strcpy(scene.m_acDir, "scene");
        std::strcpy(scene.m_acSubDir, "tex\\");
        std::strcpy(scene.m_acExt, "dds");
        scene.Merge(merged);
        CHECK(std::string(merged) == "scene\\tex\\x.dds");

        NiPathSplit plain("x");
        std::strcpy(plain.m_acDir, "base");
        plain.Merge(merged);
        CHECK(std::string(merged) == "base\\x");
    }

    TEST_CASE("paths over the engine's limit are rejected, never overflow")
    {
        // 3 + 250 + 6 characters make 259, which with the terminator exactly fills the 260-byte
        // buffer.
        std::string longest = "c:\\" + std::string(250, 'd') + "\\f.nif"; // 259 characters
        REQUIRE(longest.size() == 259);
        NiPathSplit fits(longest.c_str());
        char merged[260];
        fits.Merge(merged);
        CHECK(std::string(merged) == longest);

        // This path has 3 + 300 + 1 + 300 + 4 = 608 characters. Its parts are left empty rather
        // than shortened, so merging them gives an empty text.
        std::string tooLong = "c:\\" + std::string(300, 'd') + "\\" + std::string(300, 'f') + ".nif";
        NiPathSplit rejected(tooLong.c_str());
        CHECK(rejected.m_acDir[0] == 0);
        CHECK(rejected.m_acFName[0] == 0);
        rejected.Merge(merged);
        CHECK(merged[0] == 0);

        // Parts that only together pass the limit merge to nothing rather than a cut path.
        NiPathSplit parts("x.nif");
        // 200 + 100 characters of folders, "x" and ".nif" come to at least 305, although no single
        // part is that long. Merge therefore has to check the total.
        std::memset(parts.m_acDir, 'd', 200);
        parts.m_acDir[200] = 0;
        std::memset(parts.m_acSubDir, 's', 100);
        parts.m_acSubDir[100] = 0;
        parts.Merge(merged);
        CHECK(merged[0] == 0);
    }

    TEST_CASE("intrusive list: push at the front, unlink first, middle and last")
    {
        // The nodes are plain locals linked by address, so they must outlive their time in the
        // list.
        NiIntrusiveList list;
        NiIntrusiveNode a, b, c;
        CHECK(list.GetHead() == nullptr);
        list.PushFront(&a);
        list.PushFront(&b);
        list.PushFront(&c); // c b a
        CHECK(list.GetHead() == &c);
        CHECK(c.m_pkPrev == nullptr);
        CHECK(c.m_pkNext == &b);
        CHECK(a.m_pkPrev == &b);

        list.Unlink(&b); // middle: neighbours joined
        CHECK(c.m_pkNext == &a);
        CHECK(a.m_pkPrev == &c);
        list.Unlink(&c); // first: successor becomes first
        CHECK(list.GetHead() == &a);
        CHECK(a.m_pkPrev == nullptr);
        list.Unlink(&a);
        CHECK(list.GetHead() == nullptr);
    }

    TEST_CASE("engine compare, file test and path limit")
    {
        CHECK(NiStricmp("NIF", "nif") == 0);
        CHECK(NiStricmp(".Tga", ".TGA") == 0);
        CHECK(NiStricmp("abc", "abd") < 0);
        CHECK(NiStricmp("abd", "ABC") > 0);
        // A text that is a prefix of the other sorts before it.
        CHECK(NiStricmp("ab", "abc") < 0);
        CHECK(NiMaxPath() == 260u);

        LogTestFolder folder("logging_services");
        // The result is not a truth value: 0 means the file is there and -1 that it is missing.
        CHECK(NiFileExists("exists.txt", 0) == -1);
        FILE* file = std::fopen("exists.txt", "wb");
        REQUIRE(file != nullptr);
        std::fclose(file);
        CHECK(NiFileExists("exists.txt", 0) == 0);
        std::remove("exists.txt");
    }

    TEST_CASE("a message box in an unattended run answers OK and goes to the error log")
    {
        LogTestFolder folder("logging_box");
        // The value 1 is IDOK, returned here with nobody to press the button.
        CHECK(NiMessageBox("could not start the renderer", "Error") == 1);
        // The file is read straight after the call, so the entry must have reached the disk by the
        // time the box returns. Searching for the two texts leaves the rest of the entry's layout
        // free.
        std::string log = ReadWholeFile("xni_error.txt");
        CHECK(log.find("\"Error\"") != std::string::npos);
        CHECK(log.find("could not start the renderer") != std::string::npos);
    }
}
