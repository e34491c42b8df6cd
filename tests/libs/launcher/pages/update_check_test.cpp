/*
 * Runs the launcher's update check against a scripted server on this machine and checks which page
 * it ends on. A case writes settings that name the server's port, builds the launcher and shows
 * it, which starts the check, then pumps messages until the check page is left. Depending on the
 * reply that is the start page, the install page or the result page with a web link or an error
 * code. The server's received frames and update_errors.txt show what was sent and what was
 * reported. The server must listen before the settings are written, since its port is known only
 * then.
 */
#include <doctest/doctest.h>

#include "tests/libs/launcher/LauncherTestSupport.h"

#include "libs/launcher/pages/TFormStart.h"
#include "libs/launcher/pages/TFormUpdateCheck.h"
#include "libs/launcher/pages/TFormUpdateMain.h"
#include "libs/launcher/pages/TFormUpdateResult.h"
#include "libs/launcher/WebLink.h"

#include "libs/update/UpdateVersion.h"

#include "libs/foundation/streams/QNVXORFileStream.h"

#include "tests/libs/launcher/HttpTestPort.h"
#include "tests/peers/peer_server.h"

#include <memory>
#include <string>

TEST_SUITE("launcher")
{
    namespace
    {
    // Port searches start at 47610, 47660 and 47710, further apart than the 40 given to each
    // search, so a test server and a port meant to be silent do not meet.
    const int kFirstPort = 47610;

    // True once the check has ended: the start page, or another update page.
    bool CheckEnded()
    {
        // kNoPage has to be ruled out as well: before the check page is shown the update form is
        // not on that page either, and the wait would end before the check had begun.
        return FormMain->Page() == TFormMain::kStartPage ||
               (FormUpdateMain->Page() != TFormUpdateMain::kCheckPage &&
                FormUpdateMain->Page() != TFormUpdateMain::kNoPage);
    }

    // A launcher whose update server runs aScript (or, without a script, a port
    // where nothing listens), shown and run until the check has ended. The reply is
    // awaited for aReplyTimeoutMs (0: the default); archives come from aHttpPort.
    struct CheckRun
    {
        // The order matters. The port must be known before the settings are written, the settings
        // must be there before the launcher is built, and the reply timeout must be set before
        // Show starts the check.
        CheckRun(const LauncherTestFolder& aFolder, const peer_script* aScript,
                 const std::string& aLanguage = "", int aReplyTimeoutMs = 0, int aHttpPort = 0)
        {
            int port = 0;
            if (aScript)
            {
                server.reset(new peer_server(*aScript));
                port = server->start_in_range(kFirstPort, 40);
                REQUIRE(port != 0);
            }
            else
            {
                // A port that was free a moment ago: nothing listens there.
                peer_server probe{peer_script()};
                // The probe finds a port that can be bound and gives it up again, so a connection
                // to it is refused at once instead of running into a timeout.
                port = probe.start_in_range(kFirstPort + 50, 40);
                REQUIRE(port != 0);
                probe.stop();
            }
            aFolder.Write("m3d_app.ini", UpdateIni(port, aLanguage, "", aHttpPort));
            session.reset(new LauncherSession);
            FormUpdateMain->Flow().SetReplyTimeout(aReplyTimeoutMs);
            session->Show();
            // Only recorded, so that the test case itself decides what a check that does not end
            // means.
            ended = PumpUntil(CheckEnded, 15000);
        }
        // Declared before the session, so it is destroyed after it: the launcher never outlives
        // the server it talks to.
        std::unique_ptr<peer_server> server;
        std::unique_ptr<LauncherSession> session;
        bool ended = false;
    };

    // Message type 1001 is used twice: as the request the server waits for and as the type of the
    // reply it sends back.
    peer_script Replying(const std::string& aReply)
    {
        peer_script script;
        script.on(1001, {peer_step::frame(1001, aReply)});
        return script;
    }
    }

    TEST_CASE("update check: the request, and replies that lead to the start page")
    {
        LauncherTestFolder folder("check_start");
        REQUIRE(WriteVersionNumber(9));
        // An empty list, no list at all, and a list whose records have three and five fields. A
        // usable record has four, so both of these are passed over and the third reply counts as
        // having no updates.
        for (const char* reply : {"error=0;list=;", "error=0;", "error=0;list=1|1|three,2|1|x|1|5;"})
        {
            CAPTURE(std::string(reply));
            peer_script script = Replying(reply);
            CheckRun run(folder, &script, "Region=BE\r\n");
            REQUIRE(run.ended);
            CHECK(FormMain->Page() == TFormMain::kStartPage);
            CHECK(FormMain->CanClose());
            // No idle handler may be left behind once the check is over.
            CHECK(Application->OnIdle == nullptr);
            // One plain request with the installed version and the region.
            REQUIRE(run.server->wait_frames(1, 1000));
            std::vector<peer_frame> frames = run.server->received();
            // A count of exactly one shows that the request was not sent again.
            REQUIRE(frames.size() == 1);
            CHECK(frames[0].type == 1001);
            CHECK(frames[0].text(false) == "version=9;lng=BE;");
            // The client went away after the reply.
            CHECK(run.server->wait_disconnected(1, 3000));
        }
        std::filesystem::remove_all(folder.Path("data"));
    }

    TEST_CASE("update check: installable updates open the install page and block closing")
    {
        // The install page starts downloading at once, from the port the settings name.
        http_peer http;
        // The stalled reply keeps the first download unfinished, so the launcher is still on the
        // install page while it is being checked.
        http.serve("/a.zip", http_reply::stall());
        int httpPort = StartHttpTestPeer(http);
        REQUIRE(httpPort != 0);
        LauncherTestFolder folder("check_install");
        // A record holds version, kind, address and size in kilobytes. Version 6 comes first in
        // the reply, yet version 5 with a.zip must be first in the list, as updates have to be
        // installed in order.
        peer_script script = Replying("error=0;list=6|1|127.0.0.1/b.zip|10,5|1|127.0.0.1/a.zip|20;");
        CheckRun run(folder, &script, "", 0, httpPort);
        REQUIRE(run.ended);
        CHECK(FormUpdateMain->Page() == TFormUpdateMain::kInstallPage);
        CHECK_FALSE(FormMain->CanClose());
        // Closing is refused by the window itself as well, not just reported as unwanted by
        // CanClose.
        CHECK_FALSE(FormMain->Close());
        REQUIRE(FormUpdateMain->List().Count() == 2);
        CHECK(FormUpdateMain->List().At(0)->text == "127.0.0.1/a.zip");
        // The check's version default: no version file gives 1; region = language id.
        REQUIRE(run.server->wait_frames(1, 1000));
        CHECK(run.server->received()[0].text(false) == "version=1;lng=NL;");
        // The first archive in version order is asked for on that port.
        REQUIRE(PumpUntil([&] { return !http.requests().empty(); }, 5000));
        // Searching backwards from position 0 can only match at the start, so this tests the
        // beginning of the request.
        CHECK(http.requests()[0].rfind("GET /a.zip HTTP/1.1\r\n", 0) == 0);
        CHECK(http.requests()[0].find("\r\nHost: 127.0.0.1:" + std::to_string(httpPort) + "\r\n") !=
              std::string::npos);
    }

    TEST_CASE("update check: a web-link entry wins over installable ones")
    {
        LauncherTestFolder folder("check_weblink");
        // The opener stands in for the shell and notes each link it is given, so no browser is
        // started and the links can be compared.
        std::vector<std::string> opened;
        SetWebLinkOpener(
            [&](const QNVString& aLink)
            {
                opened.push_back(aLink.c_str());
                return true;
            });
        {
            // In version order the records are 5 (installable), 6 (C:\x.exe) and 7 (the web
            // address). The link shown is that of version 6, although 7 comes before it in the
            // reply.
            peer_script script = Replying(
                "error=0;list=5|1|127.0.0.1/a.zip|10,7|0|http://example.invalid/get|10,6|0|C:\\x.exe|1;");
            CheckRun run(folder, &script);
            REQUIRE(run.ended);
            CHECK(FormUpdateMain->Page() == TFormUpdateMain::kResultPage);
            CHECK(FormUpdateResult->CurrentView() == TFormUpdateResult::kWebLinkView);
            // The first kind-0 record in version order.
            CHECK(FormUpdateResult->Link() == "C:\\x.exe");
            CHECK(FormUpdateResult->LabelLink->Visible());
            CHECK(FormUpdateResult->LabelLink->Caption() == "C:\\x.exe");
            CHECK_FALSE(FormUpdateResult->LabelWebHelp->Visible());
            CHECK(FormUpdateResult->BtnOk->Caption() == "Close");
            CHECK(FormUpdateMain->StaticTextHeader->Caption() == "Updates - via website!");

            // A link that is no web address is never handed to the shell.
            FormUpdateResult->LabelLinkClick();
            CHECK(opened.empty());

            // Its button ends the launcher without starting the game.
            FormUpdateResult->BtnOkClick();
            CHECK(FormMain->Ended());
            // The page is still the update area, which shows that the button did not pass through
            // the start page.
            CHECK(FormMain->Page() == TFormMain::kUpdateArea);
        }
        // A web address is opened.
        peer_script web = Replying("error=0;list=7|0|https://example.invalid/get|1;");
        // The first launcher was destroyed with the block above, so the forms used here belong to
        // this second run alone.
        CheckRun run(folder, &web);
        REQUIRE(run.ended);
        FormUpdateResult->LabelLinkClick();
        CHECK(opened == std::vector<std::string>{"https://example.invalid/get"});
        // The opener refers to the local list of links, so it must be taken out before that list
        // goes away.
        SetWebLinkOpener(nullptr);
    }

    TEST_CASE("update check: failures reach the result page with their codes")
    {
        struct Case
        {
            const char* name;
            const char* reply; // null: nothing listens; "": no answer; "close": the server closes
            int code;
            const char* text;          // the start of the shown message
            std::string language = ""; // lines added to [LANGUAGE]
        };
        // The codes from 501 to 504 belong to connecting, waiting, losing the connection and
        // sending. A reply whose error is missing or not a number gives 600 and shows -1, while a
        // number sent by the server, such as -7, is passed on as the code. The last row scripts a
        // good reply on purpose: had the overlong request been sent, the check would have ended on
        // the start page instead of with 504.
        const Case cases[] = {
            {"refused", nullptr, 501, "Unable to connect to the update server ( 10061 )."},
            {"no reply in time", "", 502, "No response received from the update server."},
            {"connection lost", "close", 503, "Unexpected loss of the connection with the update sever ("},
            {"error not a number", "error=abc;list=;", 600, "An unexpected error has occurred ( -1 )."},
            {"no error key", "list=1|1|a|1;", 600, "An unexpected error has occurred ( -1 )."},
            {"server code", "error=-7;", -7, "An error occurred with the update server ( -7 )."},
            // A region too long for one message: the request is refused whole, not cut.
            {"request too long", "error=0;list=;", 504, "Unable to send data to the update server.",
             "Region=" + std::string(40000, 'R') + "\r\n"},
        };
        LauncherTestFolder folder("check_errors");
        for (const Case& c : cases)
        {
            CAPTURE(std::string(c.name));
            // The reports are counted per run, so the log of the row before must be gone.
            std::filesystem::remove(folder.Path("update_errors.txt"));
            // An empty reply leaves the script empty: the server accepts the connection and stays
            // silent, and the check gives up after the 700 ms set below.
            peer_script script;
            if (c.reply && std::string(c.reply) == "close")
                script.on(1001, {peer_step::close()});
            else if (c.reply && *c.reply)
                script.on(1001, {peer_step::frame(1001, c.reply)});
            CheckRun run(folder, c.reply ? &script : nullptr, c.language, 700);
            REQUIRE(run.ended);
            CHECK(FormUpdateMain->Page() == TFormUpdateMain::kResultPage);
            CHECK(FormUpdateResult->CurrentView() == TFormUpdateResult::kErrorView);
            CHECK(FormUpdateResult->Code() == c.code);
            std::string shown = FormUpdateResult->Message().c_str();
            // Only the beginning is compared, as a system error number may follow it.
            CHECK(shown.rfind(c.text, 0) == 0);
            CHECK(shown.find("If the problem persists") != std::string::npos);
            CHECK(FormUpdateMain->StaticTextHeader->Caption() == "Updates - failed!");
            CHECK(FormMain->CanClose());
            // One failure report per run, with the code and the message (without the help text).
            std::string log = folder.ReadText("update_errors.txt");
            CHECK(log.find("Error(s) : " + std::to_string(c.code) + "/") != std::string::npos);
            // The first and the last match are at the same place, so there is no second report.
            CHECK(log.find("- UPDATE FAILURE") == log.rfind("- UPDATE FAILURE"));
            CHECK(log.find(c.text) != std::string::npos);
            CHECK(log.find("If the problem persists") == std::string::npos);

            // Its button leads to the start page.
            FormUpdateResult->BtnOkClick();
            CHECK(FormMain->Page() == TFormMain::kStartPage);
            CHECK_FALSE(FormMain->Ended());
        }
    }

    TEST_CASE("update check: an unknown language id without an address ends in 501, even with a local server")
    {
        // The fallback host "0.0.0.0" must not reach the server listening on this machine.
        LauncherTestFolder folder("check_unknown_language");
        // This server would answer with a good reply. If the launcher reached it, the check would
        // end on the start page and the case would fail.
        peer_server server(Replying("error=0;list=;"));
        int port = server.start_in_range(kFirstPort + 100, 40);
        REQUIRE(port != 0);
        // Written by hand, with a port but no server address, so the address has to come from the
        // language id, and XX has none.
        folder.Write("m3d_app.ini",
                     "[LANGUAGE]\r\nID=XX\r\n[UPDATE]\r\nPort=" + std::to_string(port) + "\r\n");
        LauncherSession session;
        FormUpdateMain->Flow().SetReplyTimeout(700);
        session.Show();
        REQUIRE(PumpUntil(CheckEnded, 15000));
        CHECK(FormMain->Settings().update_host == "0.0.0.0");
        CHECK(FormUpdateMain->Page() == TFormUpdateMain::kResultPage);
        CHECK(FormUpdateResult->Code() == 501);
        std::string shown = FormUpdateResult->Message().c_str();
        CHECK(shown.rfind("Unable to connect to the update server ( 10049 ).", 0) == 0);
    }

    TEST_CASE("update check: not enough disk space gives 505, checked before a web link")
    {
        LauncherTestFolder folder("check_disk");
        // Exactly the free kilobytes is not enough.
        UpdateList::SetFreeSpaceQuery(
            [](long long& aBytes)
            {
                // The two records need 100 + 200 = 300 Kb and the query reports exactly 300 * 1024
                // = 307200 bytes, so equality must already fail. The second record is a web link,
                // which would otherwise decide the page.
                aBytes = 300 * 1024LL;
                return true;
            });
        peer_script script = Replying("error=0;list=5|1|127.0.0.1/a.zip|100,6|0|http://example.invalid|200;");
        CheckRun run(folder, &script);
        REQUIRE(run.ended);
        CHECK(FormUpdateMain->Page() == TFormUpdateMain::kResultPage);
        CHECK(FormUpdateResult->Code() == 505);
        std::string shown = FormUpdateResult->Message().c_str();
        CHECK(shown.find("at least 300 Kb available") != std::string::npos);
        // Both records are counted in the report, the web link included.
        CHECK(folder.ReadText("update_errors.txt").find("Found    : 2") != std::string::npos);
    }

    TEST_CASE("update check: cancel while waiting goes to the start page")
    {
        LauncherTestFolder folder("check_cancel");
        // An empty script takes the request and never answers, which keeps the check waiting until
        // it is cancelled. CheckRun cannot be used, since it waits for the end of the check.
        peer_script silent;
        std::unique_ptr<peer_server> server(new peer_server(silent));
        int port = server->start_in_range(kFirstPort, 40);
        REQUIRE(port != 0);
        folder.Write("m3d_app.ini", UpdateIni(port));
        LauncherSession session;
        session.Show();
        CHECK(FormUpdateMain->Page() == TFormUpdateMain::kCheckPage);
        CHECK(FormMain->CanClose());
        // Waits until the request has arrived, so that the cancel falls in the wait for the reply
        // and not in the connecting.
        REQUIRE(PumpUntil([&] { return server->received().size() == 1; }, 5000));
        FormUpdateCheck->BtnCancel->Click();
        CHECK(FormMain->Page() == TFormMain::kStartPage);
        CHECK(Application->OnIdle == nullptr);
        CHECK(server->wait_disconnected(1, 3000));
        // A cancel is the user's choice, not a failure, so nothing may be reported.
        CHECK_FALSE(folder.Exists("update_errors.txt"));
    }

    TEST_CASE("main window: information panel at the first start only, language file texts")
    {
        LauncherTestFolder folder("main_window");
        peer_script script = Replying("error=0;list=;");
        {
            // The settings written here hold no Info value, which makes this a first start. The
            // block ends the launcher before the second one is built.
            CheckRun run(folder, &script);
            REQUIRE(run.ended);
            CHECK(FormMain->ShowInfo());
            CHECK(FormMain->ClientHeight() == TFormMain::kInfoHeight);
            CHECK(FormMain->MemoFirewall->Text().rfind("Kickvale uses an outgoing connection", 0) == 0);
            CHECK(FormMain->Caption() == "Kickvale");
            CHECK(FormMain->LabelVersion->Caption() == "version 2.2");
        }
        // The first start has stored Info=0, the value that hides the panel from then on.
        CHECK(folder.Ini("m3d_app.ini", "SettingsDialog", "Info") == "0");

        // Second start: compact window. A language file replaces some texts; the
        // others keep their defaults.
        const std::string table = "section\ttoken\tNL\r\n"
                                  "updater\tbutton_high\tHoog\r\n"
                                  "updater\tmain_caption\tKickvale NL\r\n";
        {
            // The block closes the file before the launcher is built and reads it.
            QNVXORFileStream out;
            REQUIRE(out.OpenWrite("Kickvale.lng"));
            REQUIRE(out.Write(table.data(), static_cast<int>(table.size())));
        }
        peer_server server(script);
        int port = server.start_in_range(kFirstPort, 40);
        REQUIRE(port != 0);
        folder.Write("m3d_app.ini", UpdateIni(port, "", "[SettingsDialog]\r\nInfo=0\r\n"));
        LauncherSession session;
        session.Show();
        REQUIRE(PumpUntil(CheckEnded, 15000));
        CHECK_FALSE(FormMain->ShowInfo());
        CHECK(FormMain->ClientHeight() == TFormMain::kCompactHeight);
        // The page area moved up over the information panel, and lies on top of it.
        CHECK(FormMain->PanelPages->Top() == TFormMain::kCompactHeight - 160);
        // GetTopWindow gives the child window that is highest in the stacking order, so this
        // proves that the pages cover the panel and not the other way round.
        CHECK(GetTopWindow(FormMain->Handle()) == FormMain->PanelPages->Handle());
        CHECK(FormMain->Caption() == "Kickvale NL");
        CHECK(FormStart->BtnHigh->Caption() == "Hoog");
        // The table has no row for this button, so its default text must remain.
        CHECK(FormStart->BtnLow->Caption() == "Low");
        CHECK_FALSE(folder.Exists("update_errors.txt"));
    }

    TEST_CASE("main window: a damaged language file is logged and the defaults serve")
    {
        LauncherTestFolder folder("main_badlng");
        {
            // The same text twice.
            const std::string table =
                "section\ttoken\tNL\r\nupdater\tbutton_high\tA\r\nupdater\tbutton_high\tB\r\n";
            QNVXORFileStream out;
            REQUIRE(out.OpenWrite("Kickvale.lng"));
            REQUIRE(out.Write(table.data(), static_cast<int>(table.size())));
        }
        peer_script script = Replying("error=0;list=;");
        CheckRun run(folder, &script);
        REQUIRE(run.ended);
        // Neither A nor B is taken: a text given twice makes the whole file unusable, not just the
        // second row.
        CHECK(FormStart->BtnHigh->Caption() == "High");
        CHECK(folder.ReadText("update_errors.txt").rfind("(ERROR) Loading language file:\n -", 0) == 0);
    }
}
