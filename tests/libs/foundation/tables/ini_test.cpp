/*
 * Tests reading, editing and saving ini files whose lines stay in their original order. Most cases
 * build the file in memory through the Ini helper and compare its lines after an edit; the others
 * go through real files in the working folder, plain, scrambled or packed. The empty section name
 * stands for the entries above the first header. Edits are expected to touch as few lines as
 * possible, and a write that would read back differently must leave the text unchanged.
 */
#include <doctest/doctest.h>

#include "libs/foundation/tables/QNVIniFile.h"
#include "libs/foundation/pack/QNVPackFile.h"
#include "libs/foundation/pack/QNVPackWriter.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "tests/libs/foundation/streams/stream_test_files.h"

#include <string>

using kvtest::BytesOf;
using kvtest::ReadRawFile;
using kvtest::WriteRawFile;

namespace
{

// An ini file held in memory, its lines taken from a text.
struct Ini
{
    QNVIniFile file;
    // The text may use LF alone; Text() joins the lines again with CR LF and puts no break after
    // the last one, which is why the expected texts below end without one.
    explicit Ini(const char* aText) { file.Lines().SetText(aText); }
    std::string Text() const { return file.Lines().Text().c_str(); }
};

} // namespace

TEST_SUITE("ini")
{
    TEST_CASE("an edited file is saved with its comments, blank lines and line order intact")
    {
        // LF line breaks, odd spacing, a global part, and comments inside and after sections.
        const char* original = "' settings of the test\n"
                               "Name=Kickvale\n"
                               "\n"
                               "[App]\n"
                               "width   =   800\n"
                               "'  keep this comment\n"
                               "\n"
                               "[Sound]\n"
                               "volume=3\n"
                               "   ; not a comment for this format\n"
                               "' trailing comment\n";
        REQUIRE(WriteRawFile("edit.ini", BytesOf(original)));

        QNVIniFile ini;
        REQUIRE(ini.LoadFromFile("edit.ini"));
        CHECK(ini.WriteString("App", "height", "600"));
        // The section is found without regard to case, and the line is rewritten in place as "key
        // = value" with the key spelled as in this call, so "width   =   800" becomes "WIDTH =
        // 1024".
        CHECK(ini.WriteString("app", "WIDTH", "1024"));
        // A new global entry goes behind the last global entry and before the blank line, so it
        // can't slip into [App].
        CHECK(ini.WriteString("", "Version", "7"));
        // An unknown section is created at the end of the file, behind the trailing comment of
        // [Sound].
        CHECK(ini.WriteString("Video", "depth", "16"));
        REQUIRE(ini.SaveToFile("edit.ini"));

        const std::string expected = "' settings of the test\r\n"
                                     "Name=Kickvale\r\n"
                                     "Version = 7\r\n"
                                     "\r\n"
                                     "[App]\r\n"
                                     "WIDTH = 1024\r\n"
                                     "height = 600\r\n"
                                     "'  keep this comment\r\n"
                                     "\r\n"
                                     "[Sound]\r\n"
                                     "volume=3\r\n"
                                     "   ; not a comment for this format\r\n"
                                     "' trailing comment\r\n"
                                     "[Video]\r\n"
                                     "depth = 16";
        const kvtest::Bytes saved = ReadRawFile("edit.ini");
        CHECK(std::string(saved.begin(), saved.end()) == expected);

        // A second object reads the saved file, so the values come from the disk and not from the
        // lines edited above.
        QNVIniFile again;
        REQUIRE(again.LoadFromFile("edit.ini"));
        CHECK(again.ReadInt("APP", "width", 0) == 1024);
        CHECK(again.ReadInt("app", "Height", 0) == 600);
        CHECK(again.ReadString("", "name", "") == "Kickvale");
        CHECK(again.ReadInt("video", "depth", 0) == 16);
    }

    TEST_CASE("reading entries: case, splitting, headers and defaults")
    {
        Ini ini("top = 1\n"
                "=x\n"
                "[App]\n"
                " key = a = b \n"
                "ratio = 1.5\n"
                "bad = abc\n"
                "empty =\n"
                "[ Spaced ]\n"
                "s = 1\n"
                "[Tail] trailing text\n"
                "t = 2\n"
                "[A]\n"
                "x = first\n"
                "[A]\n"
                "x = second\n"
                "y = 2\n");
        QNVIniFile& f = ini.file;

        CHECK(f.ReadString("app", "KEY", "d") == "a = b");
        CHECK(f.ReadString("", "top", "d") == "1");
        QNVString key, value;
        // The split is at the first '=', and blanks around both halves are dropped; later '='
        // signs belong to the value.
        CHECK(QNVIniFile::SplitLine(" key = a = b ", key, value));
        CHECK(key == "key");
        CHECK(value == "a = b");
        CHECK_FALSE(QNVIniFile::SplitLine("=x", key, value));
        // The key is judged after trimming, so blanks before '=' are no key either.
        CHECK_FALSE(QNVIniFile::SplitLine("   =x", key, value));
        CHECK(f.ReadFloat("App", "ratio", 0.0f) == doctest::Approx(1.5));
        CHECK(f.ReadInt("App", "bad", 7) == 7);
        CHECK(f.ReadInt("App", "missing", 7) == 7);
        // The entry exists but its value is no number, so the integer read falls back to 7, while
        // the string read below answers the empty value and not its default.
        CHECK(f.ReadInt("App", "empty", 7) == 7);
        CHECK(f.ReadString("App", "empty", "d") == "");
        CHECK(f.ReadString("Missing", "key", "d") == "d");

        // Blanks inside the brackets are part of the name; text after ']' is ignored.
        CHECK_FALSE(f.SectionExists("Spaced"));
        CHECK(f.SectionExists(" Spaced "));
        CHECK(f.ReadInt("Tail", "t", 0) == 2);

        // Only the first header of a name counts, and the second one ends its range.
        CHECK(f.ReadString("A", "x", "") == "first");
        CHECK_FALSE(f.KeyExists("A", "y"));

        // The part above the first header answers to the empty name.
        CHECK(f.SectionExists(""));
        CHECK_FALSE(f.SectionExists("Nope"));
    }

    TEST_CASE("settings integers read as the platform's ini object reads them")
    {
        Ini ini("[UPDATE]\r\nPort = $1771\r\nHex=0x10\r\nPlus=+5\r\nBad=12abc\r\nEmpty=\r\nNegative=-7");
        // '$' marks a hexadecimal value here: 1 * 4096 + 7 * 256 + 7 * 16 + 1 = 6001.
        CHECK(ini.file.ReadSettingInteger("UPDATE", "Port", 1) == 6001);
        CHECK(ini.file.ReadSettingInteger("update", "HEX", 1) == 16);
        CHECK(ini.file.ReadSettingInteger("UPDATE", "Negative", 1) == -7);
        // A leading plus, trailing letters, an empty value and a missing key all give the default.
        // The default differs from 5 and 12, so a partly read number would show.
        for (const char* key : {"Plus", "Bad", "Empty", "Missing"})
        {
            CAPTURE(key);
            CHECK(ini.file.ReadSettingInteger("UPDATE", key, 6001) == 6001);
        }
        // The foundation's own reading stays decimal.
        CHECK(ini.file.ReadInt("UPDATE", "Hex", 1) == 1);
    }

    TEST_CASE("a section's range ends before its trailing comments and blank lines")
    {
        Ini ini("[App]\n"
                "width = 800\n"
                "' comment = with equals\n"
                "height = 600\n"
                "' trailing\n"
                "\n"
                "[Next]\n"
                "n = 1");
        int first = -1, end = -1;
        REQUIRE(ini.file.SectionRange("App", first, end));
        CHECK(first == 1);
        CHECK(end == 4);

        // A comment line holding '=' inside the range counts as an entry.
        QNVStringList values;
        REQUIRE(ini.file.ReadSectionValues("App", &values));
        REQUIRE(values.Count() == 3);
        CHECK(values.Key(0) == "800");
        CHECK(values.Key(1) == "with equals");
        CHECK(values.Key(2) == "600");
        CHECK_FALSE(ini.file.ReadSectionValues("App", nullptr));
        CHECK_FALSE(ini.file.ReadSectionValues("Missing", &values));

        // The new entry is inserted at the range's end, index 4, and pushes the trailing comment
        // to index 5. Appending just before [Next] would put it below that comment.
        ini.file.WriteString("App", "depth", "16");
        CHECK(ini.file.Lines().Key(4) == "depth = 16");
        CHECK(ini.file.Lines().Key(5) == "' trailing");
    }

    TEST_CASE("deleting a section keeps its trailing comments")
    {
        Ini ini("g = 1\n"
                "' global comment\n"
                "[Drop]\n"
                "a = 1\n"
                "b = 2\n"
                "' about Keep\n"
                "[Keep]\n"
                "c = 3");
        // The header and its range go; the comment behind the range stays, as it may describe the
        // section that follows.
        CHECK(ini.file.DeleteSection("drop"));
        CHECK(ini.Text() == "g = 1\r\n' global comment\r\n' about Keep\r\n[Keep]\r\nc = 3");
        CHECK_FALSE(ini.file.DeleteSection("Drop"));

        // The global part has no header to remove, so just its entry goes and its trailing comment
        // stays.
        CHECK(ini.file.DeleteSection(""));
        CHECK(ini.Text() == "' global comment\r\n' about Keep\r\n[Keep]\r\nc = 3");
    }

    TEST_CASE("a key, value or section that would not read back as written is refused")
    {
        const char* text = "[App]\nwidth = 800";
        struct Case
        {
            const char* section;
            const char* key;
            const char* value;
        };
        // Each row would change its meaning when read again. A line break in any part makes extra
        // lines, a key starting with '[' after blanks reads as a header, '=' in a key moves the
        // split, a leading quote makes a comment, a blank key is no entry, and ']' ends a section
        // name early.
        const Case refused[] = {
            {"App", "width", "1\r\n[Evil]\r\nx = 1"},
            {"App", "width", "1\nx = 2"},
            {"App", "width", "1\rx = 2"},
            {"App", "a\nb", "1"},
            {"App", "[Evil]", "1"},
            {"App", "  [Evil] x", "1"},
            {"App", "a=b", "1"},
            {"App", "'note", "1"},
            {"App", "   ", "1"},
            {"App", "", "1"},
            {"New]\r\n[Evil", "k", "1"},
            {"New]x", "k", "1"},
            {"New\n", "k", "1"},
        };
        for (const Case& c : refused)
        {
            CAPTURE(c.section);
            CAPTURE(c.key);
            CAPTURE(c.value);
            // A fresh file for each row keeps a wrongly accepted write from spoiling the rows
            // after it.
            Ini ini(text);
            CHECK_FALSE(ini.file.WriteString(c.section, c.key, c.value));
            CHECK(ini.Text() == "[App]\r\nwidth = 800");
        }

        // Brackets and '=' in a value are plain text: one line, read back as written.
        Ini ini(text);
        CHECK(ini.file.WriteString("App", "title", "[Evil] = x"));
        // The header, width and title make three lines; a value taken for a header would show up
        // as a section below.
        CHECK(ini.file.Lines().Count() == 3);
        CHECK(ini.file.ReadString("App", "title", "") == "[Evil] = x");
        CHECK_FALSE(ini.file.SectionExists("Evil"));
    }

    TEST_CASE("Load reads a scrambled loose file or a pack entry")
    {
        const std::string plain = "[App]\r\nwidth = 640";
        QNVXORFileStream out;
        REQUIRE(out.OpenWrite("scrambled.ini"));
        REQUIRE(out.Write(plain.data(), (int)plain.size()));
        // The stream is closed before Load opens the same file for reading.
        out.Close();

        QNVIniFile ini;
        REQUIRE(ini.Load("scrambled.ini", nullptr, "."));
        CHECK(ini.ReadInt("App", "width", 0) == 640);
        CHECK_FALSE(ini.Load("missing.ini", nullptr, "."));

        // A pack entry of that name is used when no loose file exists.
        const std::string packed = "[App]\r\nwidth = 320";
        QNVPackWriter writer;
        // The entry is stored with a backslash and asked for below with a slash; both must name
        // the same entry.
        REQUIRE(writer.AddData("settings\\packed.ini", packed.data(), (int)packed.size()));
        REQUIRE(writer.Write("ini.pak", true));
        QNVPackFile pack(true);
        REQUIRE(pack.Open("ini.pak"));
        REQUIRE(ini.Load("settings/packed.ini", &pack, "."));
        // The answer is 320 and no longer 640, so a new load replaces the lines of the one before.
        CHECK(ini.ReadInt("App", "width", 0) == 320);
        pack.Close();
        CHECK_FALSE(ini.LoadFromFile("missing.ini"));
    }
}
