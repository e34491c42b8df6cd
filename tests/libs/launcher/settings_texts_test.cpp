/*
 * Checks three parts of the launcher that deal in text: the settings read from an ini file, the
 * messages made from error codes, and the failure report written to a text file. The settings and
 * report cases work on real files in a LauncherTestFolder, which writes the input or reads the
 * result back around the function under test. The message case needs no file, but its text table
 * has to be filled before a message is asked for. In the report case the order counts, because the
 * second report is checked against the file content the first one left.
 */
#include <doctest/doctest.h>

#include "tests/libs/launcher/LauncherTestFolder.h"

#include "libs/launcher/LauncherSettings.h"
#include "libs/launcher/LauncherTexts.h"
#include "libs/launcher/UpdateInfo.h"
#include "libs/launcher/UpdateResultText.h"

#include "libs/update/UpdateTexts.h"

#include <string>

TEST_SUITE("launcher")
{
    // doctest runs this body once per SUBCASE, so the folder and the path are set up again before
    // each of them. The first subcase relies on the folder holding no m3d_app.ini at that point.
    TEST_CASE("settings: defaults, language groups, region and update server")
    {
        LauncherTestFolder folder("settings");
        const std::string ini = folder.Path("m3d_app.ini");

        SUBCASE("no file: everything by default, the NL host")
        {
            LauncherSettings s = ReadLauncherSettings(ini.c_str());
            CHECK(s.show_info);
            CHECK(s.language_id == "NL");
            CHECK(s.region == "NL");
            CHECK(s.update_host == DefaultUpdateHost("NL"));
            CHECK(s.update_host != "0.0.0.0");
            CHECK(s.update_port == 6001);
            CHECK(s.download_port == 6019);
        }
        SUBCASE("language groups share hosts, any letter case; other ids reach nothing")
        {
            // Pairs an id with the id whose host it has to share. Comparing two results keeps the
            // real host names out of the test.
            struct Case
            {
                const char* id;
                const char* same_as;
            };
            // The rows cover two groups (BENL with NL, BEFR with FR) and mixed letter case. For ES
            // both strings are the same, so there the second check in the loop is the one that
            // tells something.
            const Case cases[] = {{"BENL", "NL"}, {"benl", "NL"}, {"nl", "NL"},
                                  {"BEFR", "FR"}, {"befr", "FR"}, {"de", "DE"},
                                  {"Gb", "GB"},   {"it", "IT"},   {"ES", "ES"}};
            for (const Case& c : cases)
            {
                CAPTURE(c.id);
                CHECK(DefaultUpdateHost(c.id) == DefaultUpdateHost(c.same_as));
                CHECK(DefaultUpdateHost(c.id) != "0.0.0.0");
            }
            // "NLX" begins with a known id, so a lookup that matched by prefix would fail here.
            // The empty id has to end up without a server as well.
            for (const char* id : {"ENG", "XX", "", "NLX"})
            {
                CAPTURE(id);
                CHECK(DefaultUpdateHost(id) == "0.0.0.0");
            }
        }
        SUBCASE("values from the file; region falls back to the language id")
        {
            folder.Write("m3d_app.ini", "[SettingsDialog]\r\nInfo=0\r\n[LANGUAGE]\r\nID=ENG\r\n"
                                        "[UPDATE]\r\nPort=7123\r\n");
            LauncherSettings s = ReadLauncherSettings(ini.c_str());
            CHECK_FALSE(s.show_info);
            CHECK(s.language_id == "ENG");
            CHECK(s.region == "ENG");
            CHECK(s.update_host == "0.0.0.0");
            CHECK(s.update_port == 7123);

            // Region and Adress are now given, and both win over what ID=DE would supply by
            // itself.
            folder.Write("m3d_app.ini",
                         "[LANGUAGE]\r\nID=DE\r\nRegion=AT\r\n[UPDATE]\r\nAdress=updates.example\r\n");
            s = ReadLauncherSettings(ini.c_str());
            CHECK(s.region == "AT");
            CHECK(s.update_host == "updates.example");

            // Either port: a usable number replaces the default, anything else keeps it.
            for (const char* value : {"47801", "0", "70000", "-3", "abc"})
            {
                CAPTURE(value);
                // Of these values just 47801 lies within 1 to 65535: 0 and -3 are below, 70000 is
                // above and "abc" is no number. 47801 is also above 32767, so a port squeezed into
                // a signed 16-bit value would be noticed.
                const bool usable = std::string(value) == "47801";
                // The file must hold just this one key on each pass. A usable port left over from
                // the pass before would be read where the default is expected.
                folder.Write("m3d_app.ini", std::string("[UPDATE]\r\nHttpPort=") + value + "\r\n");
                s = ReadLauncherSettings(ini.c_str());
                CHECK(s.download_port == (usable ? 47801 : 6019));
                folder.Write("m3d_app.ini", std::string("[UPDATE]\r\nPort=") + value + "\r\n");
                s = ReadLauncherSettings(ini.c_str());
                CHECK(s.update_port == (usable ? 47801 : 6001));
            }
        }
        SUBCASE("ClearInfoSetting writes Info=0 and keeps the rest")
        {
            // Info starts as 1 so that the change to 0 can be seen, and the LANGUAGE section is
            // there to prove that the other keys survive.
            folder.Write("m3d_app.ini", "[LANGUAGE]\r\nID=FR\r\n[SettingsDialog]\r\nInfo=1\r\n");
            ClearInfoSetting(ini.c_str());
            CHECK(folder.Ini("m3d_app.ini", "SettingsDialog", "Info") == "0");
            CHECK(folder.Ini("m3d_app.ini", "LANGUAGE", "ID") == "FR");
        }
    }

    TEST_CASE("error messages by code, with their values")
    {
        UpdateTexts texts;
        RegisterLauncherDefaultTexts(texts);
        // Fixes the drive and the needed kilobytes for all calls, so a check names just the code
        // and the detail. The result is copied into a std::string at once and does not depend on
        // how long the returned object lives.
        auto message = [&](int aCode, int aDetail)
        { return std::string(UpdateErrorMessage(texts, aCode, aDetail, "C:", 4096).c_str()); };
        CHECK(message(500, -1) ==
              "Unable to connect to the update server ( -1 ). Check your internet connection "
              "and/or your firewall settings.");
        CHECK(message(501, 10061).find("( 10061 )") != std::string::npos);
        // rfind with position 0 can match at the start only, so this is a "begins with" test.
        CHECK(message(502, -1).rfind("No response received", 0) == 0);
        CHECK(message(503, 3) == "Unexpected loss of the connection with the update sever ( 3 ).");
        CHECK(message(504, -1).rfind("Unable to send data", 0) == 0);
        CHECK(message(505, -1) == "There is not enough diskspace available on drive C: to install the needed "
                                  "updates. Make sure there is at least 4096 Kb available.");
        CHECK(message(506, 404).find("downloading ( 404 )") != std::string::npos);
        // Archive errors: the main text, and a second sentence for some reader codes.
        CHECK(message(508, 768) == "An error occurred during installation ( 768 ).");
        // For 508 the detail chooses the second sentence: 768 adds none, 512 adds the one about
        // writing to the drive, and 2048 the one about damaged data.
        CHECK(message(508, 512) ==
              "An error occurred during installation ( 512 ). Unable to write/read data to "
              "drive C: . Make sure you have write permissions.");
        CHECK(message(508, 2048) ==
              "An error occurred during installation ( 2048 ). The data has been damaged "
              "during downloading.");
        CHECK(message(510, 0) == "Unable to perform the needed maintenace (script) ( 0 ).");
        CHECK(message(511, -1).find("drive C:.") != std::string::npos);
        CHECK(message(600, -1) == "An unexpected error has occurred ( -1 ).");
        // Codes without a text of their own (507, and whatever the server sends).
        for (int code : {507, -7, 12, 999})
        {
            CAPTURE(code);
            // The number shown is the code itself and not the detail: 507 with detail -1 gives "(
            // 507 )".
            CHECK(message(code, -1) == "An error occurred with the update server ( " + std::to_string(code) +
                                           " ). It might be to busy or there are technical problems with the "
                                           "server.");
        }
        // The closing text holds real line breaks (CR LF, as the edit box shows them).
        CHECK(std::string(texts.GetText(kLauncherSection, "error_extra").c_str())
                  .rfind("\r\n\r\nIf the problem", 0) == 0);
    }

    TEST_CASE("failure report: its lines, with and without a current record")
    {
        LauncherTestFolder folder("report");
        UpdateReportInfo info;
        info.host = "127.0.0.1";
        info.port = 6001;
        info.download_port = 6019;
        info.installed_version = 4;
        info.record_count = 2;
        info.script_kind = 2;
        info.script_size = 77;
        // info.current has not been set, and the report then leaves out the FILE INFORMATION
        // section.
        WriteFailureReport(501, 10061, info, "the message");
        std::string first = folder.ReadText("update_errors.txt");
        CHECK(first.find("- UPDATE FAILURE ( ") != std::string::npos);
        CHECK(
            first.find("Error(s) : 501/10061\n\nVersion  : 2.2\nAdress   : 127.0.0.1\nPort(s)  : 6001/6019\n"
                       "Message  : 1001\n\n") != std::string::npos);
        CHECK(first.find("Version  : 4\nFound    : 2\n\n") != std::string::npos);
        CHECK(first.find("FILE INFORMATION") == std::string::npos);
        CHECK(first.find("Mode     : 2\nSize     : 77\n\n") != std::string::npos);
        // The expected ending is 15 characters long, 11 of text and 4 line feeds. In a shorter
        // report size() - 15 would wrap round and substr would throw.
        CHECK(first.size() >= 15);
        CHECK(first.substr(first.size() - 15) == "the message\n\n\n\n");
        // The whole report, line for line; only the date ("dd-mm-yyyy") varies.
        size_t open = first.find("( ");
        // The first "( " stands in the heading, just before the date. The test has to stop if it
        // is not found, since npos + 2 wraps round to 1 and would cut out the wrong characters.
        REQUIRE(open != std::string::npos);
        std::string date = first.substr(open + 2, 10);
        CHECK(date.size() == 10);
        for (size_t i = 0; i < date.size(); ++i)
            CHECK((i == 2 || i == 5 ? date[i] == '-' : (date[i] >= '0' && date[i] <= '9')));
        // The date is taken from the report and not from the clock, so a run across midnight
        // cannot fail here.
        CHECK(first ==
              "-------------------------------------------------------------------------------\n"
              "- UPDATE FAILURE ( " +
                  date +
                  " ) -----------------------------------------------\n"
                  "-------------------------------------------------------------------------------\n\n"
                  "Error(s) : 501/10061\n\n"
                  "Version  : 2.2\n"
                  "Adress   : 127.0.0.1\n"
                  "Port(s)  : 6001/6019\n"
                  "Message  : 1001\n\n"
                  "- UPDATE INFORMATION ----------------------------------------------------------\n\n"
                  "Version  : 4\n"
                  "Found    : 2\n\n"
                  "- SCRIPT INFORMATION ----------------------------------------------------------\n\n"
                  "Mode     : 2\n"
                  "Size     : 77\n\n"
                  "- ERROR MESSAGE ---------------------------------------------------------------\n\n"
                  "the message\n\n\n\n");

        UpdateInfo record;
        record.version = 5;
        record.kind = 1;
        record.text = "127.0.0.1/u5.zip";
        record.size = 300;
        // info keeps just the address, so record has to live until the report is written.
        info.current = &record;
        WriteFailureReport(506, 404, info, "second");
        std::string both = folder.ReadText("update_errors.txt");
        CHECK(both.rfind(first, 0) == 0); // appended
        // The file section has to sit between the update and the script section. The other fields
        // of info are unchanged, which is why Found is still 2.
        CHECK(both.find("Found    : 2\n\n"
                        "- FILE INFORMATION ------------------------------------------------------------\n\n"
                        "File     : 127.0.0.1/u5.zip\nID       : 5\nType     : 1\nSize     : 300\n\n"
                        "- SCRIPT INFORMATION") != std::string::npos);
    }
}
