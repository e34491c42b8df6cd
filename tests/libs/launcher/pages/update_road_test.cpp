/*
 * Drives the launcher's update from the first version check to the result, script or start page,
 * against local peers. The earlier tests run the launcher's forms inside the test process:
 * InstallRun starts a peer that answers the check with a fixed list, writes both ports to the ini
 * file and pumps messages until a wanted page is reached. The later ones start the real programs
 * in a test folder, follow them through their windows and compare what the peers were asked with
 * the files left on disk. In both, the peers must be listening before the ini file is written,
 * because their ports are chosen at start, and the ini file must exist before a launcher starts.
 */
#include <doctest/doctest.h>

#include "tests/libs/launcher/LauncherTestSupport.h"
#include "libs/launcher/pages/TFormUpdateInstall.h"
#include "libs/launcher/pages/TFormUpdateMain.h"
#include "libs/launcher/pages/TFormUpdateResult.h"
#include "libs/launcher/pages/TFormUpdateScript.h"
#include "libs/launcher/install/TUnzip.h"
#include "tests/libs/launcher/TestZip.h"
#include "libs/update/UpdateProtocol.h"
#include "libs/update/UpdateVersion.h"
#include "tests/libs/launcher/HttpTestPort.h"
#include "tests/peers/peer_server.h"
#include "tests/GameClientCopy.h"

#include "libs/foundation/platform/QNVRegistryKey.h"

#include <windows.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

TEST_SUITE("launcher update road")
{
    namespace
    {
    // InstallRun and RoadServers both search 40 ports from here for their update server; a result
    // of 0 means that none was obtained and ends the test.
    const int kRoadFirstPort = 47700;

    // An in-process launcher whose update server lists aList; its archives come from
    // aHttpPort.
    struct InstallRun
    {
        InstallRun(const char* aName, int aHttpPort, const std::string& aList)
            : folder(aName)
        {
            // Reports 2^40 bytes free, so that the outcome does not depend on how full the disk of
            // the test machine is.
            UpdateList::SetFreeSpaceQuery(
                [](long long& aFree)
                {
                    aFree = 1LL << 40;
                    return true;
                });
            peer_script script;
            script.on(1001, {peer_step::frame(1001, "error=0;list=" + aList + ";")});
            server.reset(new peer_server(script));
            int port = server->start_in_range(kRoadFirstPort, 40);
            REQUIRE(port != 0);
            folder.Write("m3d_app.ini", UpdateIni(port, "", "", aHttpPort));
        }
        // Shows the launcher; true once the check has opened the install page (or the
        // run has gone past it).
        bool Start(int aTimeoutMs = 15000)
        {
            // The comparison with >= relies on the page constants rising along the road. A quick
            // download may have left the install page before the condition is first looked at, and
            // an equality test would then wait until the timeout.
            session.reset(new LauncherSession);
            session->Show();
            return PumpUntil([] { return FormUpdateMain->Page() >= TFormUpdateMain::kInstallPage; },
                             aTimeoutMs);
        }
        // Shows the launcher unless Start did, and runs until the result or the script
        // page.
        bool Run(int aTimeoutMs = 15000)
        {
            // After Start the same session must go on; a second one would begin the check again
            // and drop whatever the test has hooked into the first.
            if (!session)
            {
                session.reset(new LauncherSession);
                session->Show();
            }
            // The script page counts as an end too, since its constant is not below kResultPage. A
            // true result therefore does not tell which of the two was reached, and tests that
            // care check Page() themselves.
            return PumpUntil([] { return FormUpdateMain->Page() >= TFormUpdateMain::kResultPage; },
                             aTimeoutMs);
        }
        // The order of these members matters: they are destroyed from the last to the first, so
        // the launcher goes before the server it talks to and the folder it works in.
        LauncherTestFolder folder;
        std::unique_ptr<peer_server> server;
        std::unique_ptr<LauncherSession> session;
    };

    // Requests for paths below aPrefix.
    int CountRequests(http_peer& aServer, const std::string& aPrefix)
    {
        // rfind with position 0 can match only at the start of the request, which makes it a
        // prefix test. "/road/" counts "GET /road/a.zip" and "GET /road/b.zip" alike; a full path
        // would also count longer paths that begin with it.
        int count = 0;
        for (const std::string& request : aServer.requests())
            count += request.rfind("GET " + aPrefix, 0) == 0 ? 1 : 0;
        return count;
    }

    const char* const kInstallKey = "Software\\Veltrum\\Kickvale\\Install";

    // The installed version as the registry holds it (-100 when absent).
    int RegistryVersion()
    {
        // A key that does not open and a value that is missing both give -100, a number no list in
        // these tests uses as a version.
        QNVRegistryKey* key = QNVRegistryKey::Open(HKEY_CURRENT_USER, kInstallKey, false);
        int value = key ? key->ReadInt("version", -100) : -100;
        QNVRegistryKey::Close(key);
        return value;
    }

    void SetRegistryVersion(int aValue)
    {
        QNVRegistryKey* key = QNVRegistryKey::Open(HKEY_CURRENT_USER, kInstallKey, true);
        REQUIRE(key);
        key->WriteInt("version", aValue);
        QNVRegistryKey::Close(key);
    }

    // An empty result means that the archive could not be built. Stopping here keeps that from
    // looking like a launcher error later; the failure table serves its empty body directly
    // instead.
    std::string Archive(const std::vector<TestZipEntry>& aEntries)
    {
        std::string bytes = MakeTestZip(aEntries);
        REQUIRE_FALSE(bytes.empty());
        return bytes;
    }
    }

    TEST_CASE("two archives without a script: both unpacked, the version recorded, success 802")
    {
        http_peer http;
        http.serve("/road/a.zip", http_reply::ok(Archive({TestZipEntry::Folder("data/"),
                                                          TestZipEntry::File("data/a.txt", "first")}),
                                                 40));
        http.serve("/road/b.zip",
                   http_reply::ok(Archive({TestZipEntry::File("b.txt", TestBytes(100000))}), 11));
        int httpPort = StartHttpTestPeer(http);
        REQUIRE(httpPort != 0);
        InstallRun run("road_two", httpPort,
                       "2|1|127.0.0.1/road/a.zip|10,3|1|http://127.0.0.1/road/b.zip|10");
        // Starting from 0 makes the 3 found afterwards proof of this run, not a value left in the
        // registry by an earlier one.
        SetRegistryVersion(0);
        REQUIRE(run.Run());
        CHECK(FormUpdateMain->Page() == TFormUpdateMain::kResultPage);
        CHECK(FormUpdateResult->CurrentView() == TFormUpdateResult::kSuccessView);
        CHECK(FormUpdateResult->Code() == 802);
        CHECK(run.folder.Read("data/a.txt") == "first");
        CHECK(run.folder.Read("b.txt") == TestBytes(100000));
        // The version is kept in three places that must agree after a success: the number read
        // back by ReadVersionNumber, the registry value and the one the main form holds.
        CHECK(ReadVersionNumber() == 3);
        CHECK(RegistryVersion() == 3);
        CHECK(FormUpdateMain->Version() == 3);
        CHECK(FormMain->CanClose());
        CHECK(CountRequests(http, "/road/") == 2);
    }

    // The first archive unpacks well and only the recording of version 2 fails. The road has to
    // stop there, because going on to version 3 would leave the folder further ahead of the
    // recorded number.
    TEST_CASE("a version number that cannot be written: 511, and no further update is fetched")
    {
        http_peer http;
        http.serve("/version/a.zip", http_reply::ok(Archive({TestZipEntry::File("a.txt", "first")})));
        http.serve("/version/b.zip", http_reply::ok(Archive({TestZipEntry::File("b.txt", "second")})));
        int httpPort = StartHttpTestPeer(http);
        REQUIRE(httpPort != 0);
        InstallRun run("road_version", httpPort,
                       "2|1|127.0.0.1/version/a.zip|1,3|1|127.0.0.1/version/b.zip|1");
        // A folder where the version file belongs: it can be neither read nor written.
        std::filesystem::create_directories(run.folder.Path("data/version.dat"));
        REQUIRE(run.Run());
        CHECK(FormUpdateResult->CurrentView() == TFormUpdateResult::kErrorView);
        CHECK(FormUpdateResult->Code() == 511);
        CHECK(FormUpdateResult->Detail() == -1);
        CHECK(std::string(FormUpdateResult->Message().c_str())
                  .rfind("Unable to update the version number.", 0) == 0);
        // Still the number from before the update, although the files of version 2 are already in
        // the folder: the form's version moves only together with a successful recording.
        CHECK(FormUpdateMain->Version() == 1);
        CHECK(FormMain->CanClose());
        // The first archive stays unpacked; the second is never asked for.
        CHECK(run.folder.Read("a.txt") == "first");
        // Once the first download's connection has ended, nothing else was asked for.
        CHECK(PumpUntil([&] { return http.finished() >= 1; }, 5000));
        // Handles what the ended connection may have queued. Without this, a wrongly started
        // second download could still be waiting in the queue when the requests are counted.
        Application->ProcessMessages();
        CHECK(CountRequests(http, "/version/") == 1);
        CHECK_FALSE(run.folder.Exists("b.txt"));
    }

    // The script belongs to version 4 and the list goes on to version 5, whose archive is not
    // served. The single request counted below shows that a script ends the downloads even when
    // more records follow.
    TEST_CASE("an archive with a script text stops at the script page; its button hands it over once")
    {
        http_peer http;
        const std::string script = "CreateDir(made)\r\n";
        http.serve("/road/s.zip", http_reply::ok(Archive({TestZipEntry::File("Kickvale.wsc", script)})));
        int httpPort = StartHttpTestPeer(http);
        REQUIRE(httpPort != 0);
        InstallRun run("road_script_page", httpPort,
                       "4|1|127.0.0.1/road/s.zip|1,5|1|127.0.0.1/road/never.zip|1");
        REQUIRE(run.Start());
        std::vector<std::string> starts;
        // The hook must be set between Start and the handover: before Start there is no form to
        // set it on, and after the handover it would come too late. It collects the arguments and
        // reports success, so the test needs no runner program in its folder.
        FormUpdateMain->Disk().OnStartRunner = [&](const QNVString& aArguments, int& aError)
        {
            starts.push_back(aArguments.c_str());
            aError = 0;
            return true;
        };
        REQUIRE(run.Run());
        CHECK(FormUpdateMain->Page() == TFormUpdateMain::kScriptPage);
        const UpdateScript& held = FormUpdateMain->Flow().Script();
        CHECK(held.kind == UpdateScript::kText);
        CHECK(held.version == 4);
        // The size includes the line end: 15 characters of "CreateDir(made)" plus CR and LF make
        // 17.
        CHECK(held.Size() == static_cast<int>(script.size()));
        CHECK_FALSE(FormMain->CanClose());
        CHECK(ReadVersionNumber() == 1); // the runner records it after the script
        CHECK(CountRequests(http, "/road/") == 1);
        CHECK(std::string(FormUpdateScript->LabelAutoClose->Caption()).find('8') != std::string::npos);
        CHECK(FormUpdateScript->TimerWait->Enabled());

        FormUpdateScript->BtnOkClick();
        REQUIRE(starts.size() == 1);
        // The text follows -c and the version, in quotes. The closing quote comes right after the
        // bracket, so the final CR and LF that were held are not passed on.
        CHECK(starts[0].find(" -c 4 \"CreateDir(made)\"") != std::string::npos);
        CHECK(FormMain->Ended());
        CHECK_FALSE(FormUpdateScript->TimerWait->Enabled());
        // A timer tick after the button does not start it a second time.
        for (int i = 0; i < 9; ++i)
            FormUpdateScript->TimerWaitTimer();
        CHECK(starts.size() == 1);
    }

    // Unlike the text script, "Kickvale.wsf" is unpacked into the folder as a file. No start hook
    // is set here, so the launcher really tries to start the runner and gets a real error from the
    // platform.
    TEST_CASE("a script file whose runner does not start is error 510, and the launcher stays")
    {
        http_peer http;
        http.serve("/road/f.zip",
                   http_reply::ok(Archive({TestZipEntry::File("Kickvale.wsf", "CreateDir(made)\r\n")})));
        int httpPort = StartHttpTestPeer(http);
        REQUIRE(httpPort != 0);
        // The folder holds no "Kickvale.prg".
        InstallRun run("road_no_runner", httpPort, "5|1|127.0.0.1/road/f.zip|1");
        REQUIRE(run.Run());
        REQUIRE(FormUpdateMain->Page() == TFormUpdateMain::kScriptPage);
        CHECK(run.folder.Exists("Kickvale.wsf"));
        // The countdown reaches 0 and hands the file over.
        for (int i = 0; i < 8; ++i)
            FormUpdateScript->TimerWaitTimer();
        CHECK_FALSE(FormMain->Ended());
        CHECK(FormUpdateMain->Page() == TFormUpdateMain::kResultPage);
        CHECK(FormUpdateResult->CurrentView() == TFormUpdateResult::kErrorView);
        CHECK(FormUpdateResult->Code() == 510);
        CHECK(FormUpdateResult->Detail() != 0); // the platform's reason
        CHECK(FormMain->CanClose());
        CHECK(run.folder.Read("update_errors.txt").find("Error(s) : 510/") != std::string::npos);
        CHECK(run.folder.Read("update_errors.txt").find("Mode     : 0") != std::string::npos);
    }

    // Each case has its own path on one shared HTTP peer and gets a new InstallRun, so a failed
    // launcher does not carry its state into the next case. The code tells the kind of failure and
    // the detail narrows it down, as with 506 and the HTTP status 404, or 508 and the unzip
    // result.
    TEST_CASE("failures of the install page and the codes they show")
    {
        std::string good = Archive({TestZipEntry::File("fine.txt", "fine")});
        std::string corrupt = Archive({TestZipEntry::Stored("damaged.txt", "some stored bytes to damage")});
        // Flips one bit in the third character: 'm' (0x6D) becomes '-' (0x2D), giving "so-e
        // stored". The entry is stored uncompressed, so its text can be found in the archive, and
        // since no length changes, only the checksum over the content gives the damage away.
        corrupt[corrupt.find("some stored") + 2] ^= 0x40;
        // The harmless entry comes first on purpose. Its absence after the run shows that a
        // refused name costs the whole archive and not just the entries from that name on.
        std::string slip =
            Archive({TestZipEntry::File("innocent.txt", "x"), TestZipEntry::File("../outside.txt", "x")});

        struct Case
        {
            const char* name;
            http_reply reply;
            int code;
            int detail;
        };
        // "truncated" announces the full length but sends 10 bytes, so it fails as a download with
        // 503. "empty" and "not-a-zip" arrive complete and fail only at unpacking, with 508 and no
        // unzip detail.
        const Case cases[] = {
            {"missing", http_reply::status(404, "Content-Length: 3", "nah"), 506, 404},
            {"silent-close", http_reply::close_only(), 506, 0},
            {"truncated", http_reply::cut_short(good.substr(0, 10), good.size()), 503, 3},
            {"corrupt", http_reply::ok(corrupt), 508, unzip_damaged},
            {"slip", http_reply::ok(slip), 508, unzip_name_refused},
            {"empty", http_reply::ok(""), 508, 0},
            {"not-a-zip", http_reply::ok("<html>surprise</html>"), 508, 0},
        };
        http_peer http;
        for (const Case& c : cases)
            http.serve(std::string("/fail/") + c.name, c.reply);
        int httpPort = StartHttpTestPeer(http);
        REQUIRE(httpPort != 0);
        for (const Case& c : cases)
        {
            std::string name = c.name;
            CAPTURE(name);
            InstallRun run("road_failure", httpPort, std::string("9|1|127.0.0.1/fail/") + c.name + "|1");
            REQUIRE(run.Run());
            CHECK(FormUpdateResult->CurrentView() == TFormUpdateResult::kErrorView);
            CHECK(FormUpdateResult->Code() == c.code);
            CHECK(FormUpdateResult->Detail() == c.detail);
            // No failure may move the version: a launcher that recorded 9 here would not be
            // offered the missing update again.
            CHECK(ReadVersionNumber() == 1);
            CHECK(FormMain->CanClose());
            std::string report = run.folder.ReadText("update_errors.txt");
            CHECK(report.find("Error(s) : " + std::to_string(c.code)) != std::string::npos);
            // The report names both ports and the record being installed.
            CHECK(report.find("Port(s)  : " + std::to_string(run.server->port()) + "/" +
                              std::to_string(httpPort) + "\n") != std::string::npos);
            CHECK(report.find("File     : 127.0.0.1/fail/" + name + "\n") != std::string::npos);
            CHECK_FALSE(run.folder.Exists("innocent.txt"));
            CHECK_FALSE(run.folder.Exists("damaged.txt"));
        }
        // The place the "../outside.txt" entry of the slip case would reach if its name were
        // followed out of the test folder.
        CHECK_FALSE(std::filesystem::exists("scratch/outside.txt"));
    }

    // The first part sits in a block of its own, so its launcher, server and folder are gone
    // before the second InstallRun sets up its own.
    TEST_CASE("no server on the download port: 501; cancel during a download: the cancelled view")
    {
        {
            int idle = FreeHttpTestPort();
            REQUIRE(idle != 0);
            InstallRun run("road_refused", idle, "9|1|127.0.0.1/x.zip|1");
            REQUIRE(run.Run());
            CHECK(FormUpdateResult->Code() == 501);
            CHECK(FormUpdateResult->Detail() != 0);
        }
        http_peer http;
        // The stalled reply keeps the download open, which gives the closing checks and the cancel
        // button a running transfer to act on.
        http.serve("/slow.zip", http_reply::stall());
        int httpPort = StartHttpTestPeer(http);
        REQUIRE(httpPort != 0);
        InstallRun run("road_cancel", httpPort, "9|1|127.0.0.1/slow.zip|1");
        REQUIRE(run.Start());
        CHECK_FALSE(FormMain->CanClose()); // no closing while downloading
        CHECK_FALSE(FormMain->Close());
        // Waits until the peer has the request. Cancelling earlier could hit the launcher before
        // its download has reached the server, which is a different case.
        REQUIRE(PumpUntil([&] { return CountRequests(http, "/slow.zip") == 1; }, 5000));
        CHECK(FormUpdateInstall->BtnCancel->Enabled());
        FormUpdateInstall->BtnCancelClick();
        // Checked without pumping messages in between: the click itself must switch the view, not
        // a later event of the connection.
        CHECK(FormUpdateResult->CurrentView() == TFormUpdateResult::kCancelledView);
        // The end of the connection that follows changes nothing.
        CHECK(PumpUntil([&] { return http.finished() >= 1; }, 5000));
        Application->ProcessMessages();
        CHECK(FormUpdateResult->CurrentView() == TFormUpdateResult::kCancelledView);
        CHECK(FormMain->CanClose());
        FormUpdateResult->BtnOkClick();
        CHECK(FormMain->Ended());
    }

    // The whole road with the real programs: the launcher checks, downloads and unpacks
    // two archives, hands the second one's script to the runner, which runs it, records
    // the version and starts the launcher again; that one finds nothing to update and
    // shows its start page.
    namespace
    {
    // Carries the result out of the EnumWindows callback, which receives its address as the
    // LPARAM. Both fields are set together, so main is non-null exactly when startPage is true.
    struct WindowSearch
    {
        HWND main = nullptr;
        bool startPage = false;
    };

    // Looks for the visible "High" button, which stands for the start page here; the visibility
    // test keeps a button on a hidden page from counting. Returning FALSE ends the enumeration at
    // the first match. The flag is written only on a match, so the caller must set it to false
    // first.
    BOOL CALLBACK FindVisibleButton(HWND aWindow, LPARAM aParam)
    {
        char text[64] = {};
        char kind[32] = {};
        GetClassNameA(aWindow, kind, sizeof(kind));
        GetWindowTextA(aWindow, text, sizeof(text));
        if (IsWindowVisible(aWindow) && lstrcmpiA(kind, "Button") == 0 && lstrcmpA(text, "High") == 0)
        {
            *reinterpret_cast<bool*>(aParam) = true;
            return FALSE;
        }
        return TRUE;
    }

    // The title alone is not enough, since a launcher still on another page can carry it too. The
    // window is accepted only when its children include the visible start page button; otherwise
    // the enumeration goes on to the next window.
    BOOL CALLBACK FindLauncher(HWND aWindow, LPARAM aParam)
    {
        WindowSearch* search = reinterpret_cast<WindowSearch*>(aParam);
        char text[64] = {};
        GetWindowTextA(aWindow, text, sizeof(text));
        if (IsWindowVisible(aWindow) && lstrcmpA(text, "Kickvale") == 0)
        {
            bool start = false;
            EnumChildWindows(aWindow, FindVisibleButton, reinterpret_cast<LPARAM>(&start));
            if (start)
            {
                search->main = aWindow;
                search->startPage = true;
                return FALSE;
            }
        }
        return TRUE;
    }

    void CopyProgram(const LauncherTestFolder& aFolder, const char* aName)
    {
        std::filesystem::copy_file(std::filesystem::path(KV_GAME_DIR) / aName, aFolder.Path(aName),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // A launcher at version 1 is offered the two archives; once at version 3, nothing.
    struct RoadServers
    {
        // MakeScript runs while the object is still being built. That works because its handler
        // only captures this, and the members it uses are declared before server and so exist
        // already. The handler keeps this pointer, so the object has to stay where it was created.
        RoadServers(const std::string& aFirst, const std::string& aSecond)
            : server(MakeScript())
        {
            http.serve("/road/first.zip", http_reply::ok(aFirst, 30));
            http.serve("/road/second.zip", http_reply::ok(aSecond, 17));
            httpPort = StartHttpTestPeer(http);
            REQUIRE(httpPort != 0);
            port = server.start_in_range(kRoadFirstPort, 40, 120000);
            REQUIRE(port != 0);
        }
        peer_script MakeScript()
        {
            peer_script script;
            script.on_call(kUpdateCheckMessage,
                           [this](const peer_frame& aFrame)
                           {
                               std::string text = aFrame.text();
                               {
                                   // The handler may run on a thread of the server while the test
                                   // reads the list through Asked. The lock covers just the
                                   // insertion and is released before the answer is built.
                                   std::lock_guard<std::mutex> guard(askedLock);
                                   asked.push_back(text);
                               }
                               // The semicolon is part of the match, so a version such as 10 is
                               // not taken for 1. A launcher that reports 3 falls through to the
                               // empty list, which lets it go on to its start page.
                               if (text.find("version=1;") != std::string::npos)
                                   return peer_steps{peer_step::frame(kUpdateCheckMessage,
                                                                      "error=0;list=2|1|127.0.0.1/road/first.zip|10,"
                                                                      "3|1|127.0.0.1/road/second.zip|10;")};
                               return peer_steps{peer_step::frame(kUpdateCheckMessage, "error=0;list=;")};
                           });
            return script;
        }
        // Hands out a copy made under the lock, so the caller can go through it while further
        // checks arrive.
        std::vector<std::string> Asked()
        {
            std::lock_guard<std::mutex> guard(askedLock);
            return asked;
        }
        // Requests for each archive so far.
        int Fetched(const char* aPath)
        {
            int count = 0;
            for (const std::string& request : http.requests())
                count += request.rfind(std::string("GET ") + aPath + " ", 0) == 0 ? 1 : 0;
            return count;
        }
        // http, asked and askedLock must stay above server: they are then built before its handler
        // can be called and destroyed after the server has gone.
        http_peer http;
        int httpPort = 0;
        std::vector<std::string> asked;
        std::mutex askedLock;
        peer_server server;
        int port = 0;
    };

    // Starts the launcher of the folder and waits until the launcher the runner starts again
    // shows its start page; then closes it. True when the start page was reached.
    bool WalkRoad(const LauncherTestFolder& aFolder)
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process = {};
        std::string program = aFolder.Path("Kickvale.exe");
        // CreateProcessA takes the command line as a writable, null-terminated buffer, which a
        // const string's c_str() is not.
        std::vector<char> line(program.begin(), program.end());
        line.push_back('\0');
        REQUIRE(CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               aFolder.Path("").c_str(), &startup, &process));
        CloseHandle(process.hThread);
        // The first launcher ends once it has handed the script over (8 s countdown).
        CHECK(WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0);
        CloseHandle(process.hProcess);

        // The runner runs the script, counts down 8 s and starts the launcher again.
        WindowSearch search;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end)
        {
            // Cleared on each round because FindLauncher only fills the fields in on a match and
            // does not reset them.
            search = WindowSearch();
            EnumWindows(FindLauncher, reinterpret_cast<LPARAM>(&search));
            // An error report means the start page will not come, so the loop ends at once instead
            // of using up its 60 seconds; the function then returns false unless the page was
            // found in the same round.
            if (search.startPage || aFolder.Exists("update_errors.txt"))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (search.main)
        {
            DWORD pid = 0;
            GetWindowThreadProcessId(search.main, &pid);
            // The handle is opened before the close message is posted: once the process has ended,
            // its id may no longer lead to it. Waiting for the exit matters because the next walk,
            // or the removal of the folder, needs the program file to be free.
            HANDLE again = OpenProcess(SYNCHRONIZE, FALSE, pid);
            PostMessageA(search.main, WM_CLOSE, 0, 0);
            if (again)
            {
                CHECK(WaitForSingleObject(again, 20000) == WAIT_OBJECT_0);
                CloseHandle(again);
            }
        }
        return search.startPage;
    }

    // The name of the aScript entry decides how the launcher hands the script over; aMode just
    // labels failure messages. The script travels in the second archive, because a script ends the
    // downloads and would keep a later archive from being fetched.
    void RunRoad(const char* aName, const TestZipEntry& aScript, const char* aMode)
    {
        LauncherTestFolder folder(aName);
        REQUIRE(std::filesystem::exists(std::filesystem::path(KV_GAME_DIR) / "Kickvale.prg"));
        CopyProgram(folder, "Kickvale.exe");
        CopyProgram(folder, "Kickvale.prg");
        RoadServers servers(Archive({TestZipEntry::Folder("maps/"), TestZipEntry::File("maps/m1.txt", "map one")}),
                            Archive({TestZipEntry::File("notes.txt", "second"), aScript}));
        folder.Write("m3d_app.ini", UpdateIni(servers.port, "", "", servers.httpPort));

        CAPTURE(aMode);
        CHECK(WalkRoad(folder));
        const std::vector<std::string> asked = servers.Asked();
        // One check comes from each launcher: the first reports 1, the restarted one 3. The count
        // is required before indexing, as a road that broke off early leaves fewer entries.
        REQUIRE(asked.size() == 2);
        CHECK(asked[0].find("version=1;") == 0);
        CHECK(asked[1].find("version=3;") == 0);
        // Each archive fetched once.
        CHECK(servers.Fetched("/road/first.zip") == 1);
        CHECK(servers.Fetched("/road/second.zip") == 1);
        CHECK(folder.Read("maps/m1.txt") == "map one");
        CHECK(folder.Read("notes.txt") == "second");
        CHECK(std::filesystem::is_directory(folder.Path("made"))); // the script ran
        // Only the key is looked for, since the two callers write different values, "text" and
        // "file".
        CHECK(folder.Read("flag.ini").find("mode=") != std::string::npos);
        CHECK(ReadVersionNumber() == 3); // written by the runner
        CHECK_FALSE(folder.Exists("update_errors.txt"));
    }

    // Binary mode keeps the archive's bytes as they are; text mode on Windows would turn CR LF
    // pairs into LF and stop at a 0x1A byte. A file that cannot be opened gives an empty string.
    std::string ReadBytes(const std::filesystem::path& aFile)
    {
        std::ifstream in(aFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    }

    TEST_CASE("the whole road: script text handed over with -c")
    {
        RunRoad("road_text",
                TestZipEntry::File("Kickvale.wsc",
                                   "CreateDir(made)\r\nWriteIniValue(flag.ini,road,mode,text)\r\n"),
                "-c");
    }

    TEST_CASE("the whole road: script file handed over with -f")
    {
        RunRoad("road_file",
                TestZipEntry::File("Kickvale.wsf",
                                   "CreateDir(made)\r\nWriteIniValue(flag.ini,road,mode,file)\r\n"),
                "-f");
    }

    // Without its version file the launcher reports version 1 again, so the server offers both
    // archives once more. This shows that the same update can be installed over its own results.
    TEST_CASE("the whole road with the run command's demo update, replayed after the version file is deleted")
    {
        LauncherTestFolder folder("road_demo");
        CopyProgram(folder, "Kickvale.exe");
        CopyProgram(folder, "Kickvale.prg");
        const std::filesystem::path demo = game_client_copy::host_path(KV_DEMO_UPDATE_DIR);
        RoadServers servers(ReadBytes(demo / "update2.zip"), ReadBytes(demo / "update3.zip"));
        REQUIRE(servers.http.requests().empty());
        folder.Write("m3d_app.ini", UpdateIni(servers.port, "", "", servers.httpPort));
        for (int run = 1; run <= 3; ++run)
        {
            CAPTURE(run);
            if (run > 1)
                REQUIRE(std::filesystem::remove(folder.Path("data/version.dat")));
            // Required, not just checked: the next round removes the version file, which a broken
            // walk might not have written.
            REQUIRE(WalkRoad(folder));
            CHECK_FALSE(folder.Exists("update_errors.txt"));
            CHECK(std::filesystem::is_directory(folder.Path("demo/script-ran")));
            CHECK(folder.Ini("demo/demo.ini", "Demo", "Installed") == "3");
            CHECK(ReadVersionNumber() == 3);
            // The peers live through all rounds, so the counts add up: the second archive has been
            // fetched once after run 1 and three times after run 3.
            CHECK(servers.Fetched("/road/second.zip") == run);
        }
        // Two checks per round, one before the update and one after the restart, make 6 for three
        // rounds.
        CHECK(servers.Asked().size() == 6);
    }
}
