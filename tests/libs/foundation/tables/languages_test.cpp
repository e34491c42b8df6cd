/*
 * Loads tab-separated tables of texts, one column per language, and looks texts up by section and
 * token. The table is checked as a whole on loading: a fault leaves an error message and an empty
 * table, not a partly filled one. After a good load SelectLanguage decides which column GetText
 * answers from. The escape and validity rules that loading relies on are also tested directly
 * through the static functions.
 */
#include <doctest/doctest.h>

#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "tests/libs/foundation/streams/stream_test_files.h"

#include <string>

namespace
{

bool Load(QNVLanguages& aLanguages, const std::string& aText)
{
    // The stream ends with this function, so the texts read later must be held by the table
    // itself.
    QNVMemoryStream stream;
    return aLanguages.LoadFromStream(kvtest::MemoryOf(stream, aText));
}

std::string Text(const QNVLanguages& aLanguages, const char* aSection, const char* aToken)
{
    return aLanguages.GetText(aSection, aToken).c_str();
}

} // namespace

TEST_SUITE("languages")
{
    TEST_CASE("a scrambled language table is switched between two languages")
    {
        const std::string table = "section\ttoken\tEnglish\tDeutsch\r\n"
                                  "MENU\tok\tOK\tJa\r\n"
                                  "menu\tTitle\tMain menu\tHauptmen\xfc\r\n"
                                  "match\tscore\tGoal!\\nScore \\1\tTor!\\nStand \\1\r\n"
                                  "match\tempty\t\tleer\r\n";
        QNVXORFileStream out;
        REQUIRE(out.OpenWrite("languages.dat"));
        REQUIRE(out.Write(table.data(), (int)table.size()));
        // Closed before the same file is opened for reading below.
        out.Close();

        QNVXORFileStream in;
        REQUIRE(in.OpenRead("languages.dat"));
        QNVLanguages languages;
        REQUIRE(languages.LoadFromStream(&in));
        CHECK(languages.ErrorText() == "");
        CHECK_FALSE(languages.HasMessages());
        CHECK(languages.LanguageCount() == 2);
        // The first language column is current after loading, without a call to SelectLanguage.
        CHECK(languages.CurrentLanguage() == 0);

        CHECK(Text(languages, "menu", "OK") == "OK");
        CHECK(Text(languages, "Menu", "TITLE") == "Main menu");
        // The file holds a backslash and a letter or digit; loading turns \n into CR LF and \1
        // into the single byte 1.
        CHECK(Text(languages, "match", "score") == "Goal!\r\nScore \x01");
        CHECK(Text(languages, "match", "empty") == "");
        // GetText answers an empty string for an empty text as well as for a missing token; this
        // call replaces both with the fallback.
        CHECK(languages.GetTextOrDefault("match", "empty", "fallback") == "fallback");
        CHECK(Text(languages, "menu", "missing") == "");
        CHECK(languages.GetTextOrDefault("menu", "missing", "fallback") == "fallback");

        REQUIRE(languages.SelectLanguage("DEUTSCH"));
        CHECK(languages.CurrentLanguage() == 1);
        CHECK(Text(languages, "MENU", "ok") == "Ja");
        CHECK(Text(languages, "menu", "title") == "Hauptmen\xfc");
        CHECK(Text(languages, "match", "score") == "Tor!\r\nStand \x01");
        CHECK(Text(languages, "match", "empty") == "leer");

        // An unknown name is refused and the earlier choice stays in force.
        CHECK_FALSE(languages.SelectLanguage("Francais"));
        CHECK(languages.CurrentLanguage() == 1);
        REQUIRE(languages.SelectLanguage("english"));
        CHECK(Text(languages, "menu", "ok") == "OK");
    }

    TEST_CASE("a bad table fails with its message and leaves the table empty")
    {
        struct Case
        {
            std::string text;
            const char* error;
        };
        // Rows and columns in the messages count from 1 with the header as row 1, so the first
        // record is row 2 and Deutsch is column 4; the column-count message numbers records from 0
        // instead. Duplicates are found without regard to case. In the Deutsch row the quotes keep
        // the tab inside one field, so the text is refused for its tab and not for an extra
        // column.
        const Case cases[] = {
            {"SECTION\tKEY\tEnglish\r\nmenu\tok\tOK\r\n", "Second column must be named TOKEN"},
            {"Sect\tToken\tEnglish\r\n", "First column must be named SECTION"},
            {"Section\tToken\r\nmenu\tok\r\n",
             "Table must contain at least 3 columns SECTION, TOKEN and a language"},
            {"Section\tToken\tEnglish\r\nMENU\tok\tOK\r\nmenu\tOK\tYes\r\n",
             "Duplicate section/token (menu/OK) in row 3"},
            {"Section\tToken\tEnglish\r\nmenu\tok\tOK\r\n\tok\tx\r\n", "Empty section/token in row 3"},
            {"Section\tToken\tEnglish\r\nmenu\t\tx\r\n", "Empty section/token in row 2"},
            {"Section\tToken\tEnglish\r\nmenu\tOK\ta##b\r\n",
             "Invalid string in column 3(English), row 2 (menu/OK)"},
            {"Section\tToken\tEnglish\tDeutsch\r\nmenu\tok\tOK\tJa\r\nmenu\tno\tNo\t\"Nein\tnicht\"\r\n",
             "Invalid string in column 4(Deutsch), row 3 (menu/no)"},
            {"Section\tToken\tEnglish\r\nmenu\tok\r\n",
             "Unexpected (2) number of columns found. 3 expected. At record count 0"},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.text);
            QNVLanguages languages;
            // A good table is loaded first, so the checks below show that a failed load also drops
            // the texts that were there before.
            REQUIRE(Load(languages, "Section\tToken\tEnglish\r\nmenu\tok\tOK\r\n"));
            REQUIRE(Text(languages, "menu", "ok") == "OK");

            CHECK_FALSE(Load(languages, c.text));
            CHECK(languages.ErrorText() == c.error);
            CHECK(languages.CurrentLanguage() == -1);
            CHECK(languages.LanguageCount() == 0);
            CHECK(Text(languages, "menu", "ok") == "");
            CHECK_FALSE(languages.SelectLanguage("English"));
        }

        QNVLanguages languages;
        CHECK_FALSE(languages.LoadFromStream(nullptr));
        CHECK(languages.ErrorText() == "Attempting to load from NULL stream");
        languages.ClearErrors();
        CHECK(languages.ErrorText() == "");
    }

    TEST_CASE("escapes and valid texts")
    {
        struct Case
        {
            const char* written;
            std::string stored;
        };
        // \n gives CR LF, \r vanishes, and the digits 1, 7 and 9 give the byte of that value.
        // Unknown escapes, \0 and a backslash at the end stay as written. A double backslash is no
        // escape of its own: in the row with two backslashes and n, the first is kept and the
        // second joins the n to make the break.
        const Case cases[] = {
            {"Line1\\nLine2", "Line1\r\nLine2"},
            {"a\\rb", "ab"},
            {"bell\\7", "bell\x07"},
            {"\\1\\9", std::string("\x01\x09")},
            {"zero\\0", "zero\\0"},
            {"end\\", "end\\"},
            {"\\\\n", "\\\r\n"},
            {"\\x\\n", "\\x\r\n"},
            {"plain", "plain"},
            {"", ""},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.written);
            CHECK(std::string(QNVLanguages::Unescape(c.written).c_str()) == c.stored);
        }

        CHECK(QNVLanguages::IsValidText(""));
        CHECK(QNVLanguages::IsValidText("# one hash # each"));
        CHECK_FALSE(QNVLanguages::IsValidText("a##b"));
        CHECK_FALSE(QNVLanguages::IsValidText("tab\there"));
        // The explicit length of 10 (3 + 1 + 6) keeps the zero byte inside the string; without it
        // the text would end after "nul".
        CHECK_FALSE(QNVLanguages::IsValidText(QNVString("nul\0inside", 10)));
        // Bytes above 127 are valid, as the umlauts in the tables need.
        CHECK(QNVLanguages::IsValidText("\xe4\xf6\xfc"));
        CHECK(QNVLanguages::MakeKey("menu", "ok") == "menu/ok");
    }
}
