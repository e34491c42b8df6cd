/*
 * Checks three guards of the shared update code: language texts are formatted only if they match
 * the values given, the version number falls back to 1 when its file is missing or cut short, and
 * links that are not web addresses are refused. The version case works on a "data" folder in the
 * current directory and deletes it before and after, so its steps must stay in order.
 */
#include <doctest/doctest.h>

#include "libs/update/UpdateProgram.h"
#include "libs/update/UpdateTextFormat.h"
#include "libs/update/UpdateVersion.h"

#include <filesystem>
#include <string>

TEST_SUITE("patchrunner")
{
    TEST_CASE("language texts are formatted only when their conversions fit the values")
    {
        struct FormatCase
        {
            const char* text;
            const char* expected;
        };
        // Values given: the int 5, then the text "C:".
        const FormatCase cases[] = {
            {"( %d )", "( 5 )"},
            {"%d on drive %s", "5 on drive C:"},
            {"100%% done %i", "100% done 5"},
            {"no values", "no values"},
            {"", ""},
            {"%s first", "%s first"},
            {"%d %s %d", "%d %s %d"},
            {"%n%d", "%n%d"},
            {"%x", "%x"},
            {"%08d", "%08d"},
            {"trailing %", "trailing %"},
        };
        for (const FormatCase& c : cases)
        {
            std::string text = c.text;
            CAPTURE(text);
            // "ds" names the types of the values that follow, an int and then a text. "%s first"
            // wants a text where the int stands and "%d %s %d" wants a third value, so both come
            // back unchanged instead of reading a wrong argument. "%08d" would suit the int but is
            // left alone too.
            CHECK(FormatUpdateText(c.text, "ds", 5, "C:") == c.expected);
        }
    }

    TEST_CASE("the installed version is 1 without a version file")
    {
        std::error_code error;
        std::filesystem::remove_all("data", error);
        CHECK(ReadVersionNumber() == 1);
        // Without the data folder the file cannot be written.
        CHECK_FALSE(WriteVersionNumber(3));
        std::filesystem::create_directories("data");
        CHECK(WriteVersionNumber(3));
        CHECK(ReadVersionNumber() == 3);
        // A file cut short holds no number.
        std::filesystem::resize_file("data/version.dat", 2);
        CHECK(ReadVersionNumber() == 1);
        std::filesystem::remove_all("data", error);
    }

    TEST_CASE("only web addresses are handed to the shell")
    {
        // Refused addresses only: an accepted one would be opened for real during the test run.
        const char* refused[] = {"",
                                 "C:\\Windows\\notepad.exe",
                                 "file:///C:/x.txt",
                                 "Kickvale.exe",
                                 "mailto:someone",
                                 " javascript:x"};
        for (const char* address : refused)
        {
            std::string text = address;
            CAPTURE(text);
            CHECK_FALSE(UpdateOpenWebLink(address));
        }
    }
}
