/*
 * Checks the texts and paths the client builds when it fails or starts: crash and start-up failure
 * messages by region, the folder and name of a crash dump, and the full path of a file beside the
 * program. The cases only call functions and compare strings, so no crash has to happen. Most walk
 * a table and CAPTURE the row's input, so a failed check tells which region or program path it
 * came from.
 */
#include "libs/client/startup/xni_crash_texts.h"
#include "libs/client/startup/xni_program_files.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

TEST_CASE("crash messages: language and caption by region")
{
    // Accented letters are written as single bytes, \xe9 for e acute, so a text held as UTF-8
    // would not match. Region 42 must still produce a message, in English.
    const struct
    {
        int region;
        const char* caption;
        const char* phrase;
    } crashes[] = {
        {0, "Fatal Error (P83)", "An error has occured in Kickvale Online"},
        {1, "Fatale Fout (P83)", "Er is helaas een fout opgetreden"},
        {3, "Fatale Fout (P83)", "Er is helaas een fout opgetreden"},
        {2, "Erreur (P83)", "d\xe9sagr\xe9ments occasionn\xe9s"},
        {4, "Erreur (P83)", "\xe9lectronique \xe0 l'adresse"},
        {5, "Errore (P83)", "Si \xe8 verificato un errore"},
        {6, "Erreur (P83)", "Wir entschuldigen uns f\xfcr"},
        {7, "Fatal Error (P83)", "Click OK to exit the application."},
        {42, "Fatal Error (P83)", "Click OK to exit the application."},
    };
    for (const auto& c : crashes)
    {
        CAPTURE(c.region);
        xni_message_text message = xni_crash_message(c.region);
        CHECK(std::string(message.caption) == c.caption);
        CHECK(Has(message.text, c.phrase));
        CHECK(Has(message.text, "@"));
    }

    // Only the ending is compared, since the text before it varies. Regions 5 and 6 have crash
    // texts of their own but get the English ending here.
    const struct
    {
        int region;
        const char* caption;
        const char* end;
    } failures[] = {
        {0, "Fatal Error (P83)", ".\r\n\r\nClick OK to exit the application.\r\n"},
        {3, "Fatale Fout (P83)", ".\r\n\r\nKlik nu op OK om het programma te verlaten.\r\n"},
        {4, "Erreur (P83)", "example\r\n\r\nCliquez maintenant sur OK pour quitter le programme..\r\n"},
        {5, "Fatal Error (P83)", ".\r\n\r\nClick OK to exit the application.\r\n"},
        {6, "Fatal Error (P83)", ".\r\n\r\nClick OK to exit the application.\r\n"},
    };
    for (const auto& c : failures)
    {
        CAPTURE(c.region);
        xni_message_text message = xni_init_failure_message(c.region);
        CHECK(std::string(message.caption) == c.caption);
        const std::string end = c.end;
        // The subtraction below is unsigned: a text shorter than the ending would wrap to a huge
        // position and make compare throw.
        REQUIRE(message.text.size() > end.size());
        CHECK(message.text.compare(message.text.size() - end.size(), end.size(), end) == 0);
    }
}

TEST_CASE("crash dump: file name from the local time in the program's Log folder")
{
    CHECK(xni_crash_dump_folder("C:\\Games\\Kickvale\\KickvaleOnline.prg") == "C:\\Games\\Kickvale\\Log");
    // With no folder in the program path the result is relative, without a leading separator.
    CHECK(xni_crash_dump_folder("KickvaleOnline.prg") == "Log");
    // Single digits are padded to two: 3, 7, 9, 5, 1 become 0307-090501, so names sort by time.
    CHECK(xni_crash_dump_path("C:\\Games\\Log", 2026, 3, 7, 9, 5, 1) ==
          "C:\\Games\\Log\\KVL-P83-20260307-090501.dmp");
}

TEST_CASE("program files: named by their full path in the program's folder")
{
    const struct
    {
        const char* program;
        const char* path;
    } cases[] = {
        {"C:\\Games\\Kickvale\\KickvaleOnline.prg", "C:\\Games\\Kickvale\\Kickvale.exe"},
        {"/opt/kickvale/KickvaleOnline.prg", "/opt/kickvale/Kickvale.exe"},
        {"KickvaleOnline.prg", "Kickvale.exe"},
    };
    for (const auto& c : cases)
    {
        CAPTURE(c.program);
        CHECK(xni_program_folder_file(c.program, "Kickvale.exe") == c.path);
    }
    const std::string launcher = xni_launcher_path();
    CHECK(launcher.size() > std::string("Kickvale.exe").size()); // never the bare name
    // 12 is the length of "Kickvale.exe".
    CHECK(launcher.compare(launcher.size() - 12, 12, "Kickvale.exe") == 0);
}
