/*
 * Drives UpdateFlow through whole update runs on fake connection, download and disk ports, so that
 * no server or real archive is needed. A test queues events in a fake, and flow.Poll() collects
 * them and makes the flow act; the fakes record what the flow asks of them, and Recorder notes
 * what the observers are told. FlowRun joins these parts and adds the usual steps: Reply has to
 * come before Deliver, because it is the server's list that starts a download. From a script page
 * the run goes on through Tick or RunScript, and from a result page through Confirm.
 */
#include <doctest/doctest.h>

#include "libs/launcher/UpdateFlow.h"
#include "libs/launcher/UpdateResultCode.h"

#include "libs/update/RunnerCommandLine.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

TEST_SUITE("launcher update flow")
{
    namespace
    {
    // The update server's connection: records what the flow asked, delivers what the
    // test queued.
    struct FakeCheck : UpdateCheckPort
    {
        // Answer of Connect. False means the attempt was refused on the spot, which the flow shows
        // as 500 without waiting for an event.
        bool accept = true;
        bool sendOk = true;
        std::vector<std::string> calls;
        // Events wait here until the flow's next Collect, so a test can line up several for one
        // Poll.
        std::vector<CheckEvent> queued;

        bool Connect(const QNVString& aHost, int aPort) override
        {
            calls.push_back("connect " + std::string(aHost.c_str()) + ":" + std::to_string(aPort));
            return accept;
        }
        bool SendRequest(const QNVString& aText, int aTimeoutMs) override
        {
            // Text and timeout go into one string, for example "send version=9;lng=BE; 240000", so
            // a test can compare the whole exchange as a list.
            calls.push_back("send " + std::string(aText.c_str()) + " " + std::to_string(aTimeoutMs));
            return sendOk;
        }
        void Disconnect() override { calls.push_back("disconnect"); }
        void Collect(std::vector<CheckEvent>& aEvents) override
        {
            // Appends, so events already in aEvents stay in front. Clearing the queue afterwards
            // makes sure that no event is delivered twice.
            aEvents.insert(aEvents.end(), queued.begin(), queued.end());
            queued.clear();
        }
    };

    struct FakeDownload : UpdateDownloadPort
    {
        bool startOk = true;
        std::vector<std::string> urls;
        int aborts = 0;
        // The flow's own stream, remembered by Start for Deliver and not owned here. It is null
        // until a download has been asked for.
        QNVMemoryStream* target = nullptr;
        std::vector<DownloadEvent> queued;

        bool Start(const QNVString& aUrl, QNVMemoryStream& aTarget) override
        {
            // Recorded before the answer is given, so a refused start shows up in urls as well.
            urls.push_back(aUrl.c_str());
            target = &aTarget;
            return startOk;
        }
        void Abort() override { ++aborts; }
        void Collect(std::vector<DownloadEvent>& aEvents) override
        {
            aEvents.insert(aEvents.end(), queued.begin(), queued.end());
            queued.clear();
        }
        // The whole archive arrives.
        void Deliver(const std::string& aBytes)
        {
            // Deliver before a Start would write through a null pointer, so the test stops here
            // instead.
            REQUIRE(target != nullptr);
            // The bytes have to be in the stream before the flow sees DownloadComplete, because it
            // opens the archive on that event.
            target->Write(aBytes.data(), static_cast<int>(aBytes.size()));
            queued.push_back(DownloadConnected{0});
            int size = static_cast<int>(aBytes.size());
            queued.push_back(DownloadProgress{size, size, 100, 1.0f});
            queued.push_back(DownloadComplete{});
        }
    };

    // The disk: an "archive" is any bytes; the test decides what unpacking does.
    struct FakeDisk : UpdateDiskPort
    {
        // Left empty, unpacking succeeds with code 0. Any other return value is a reader code,
        // which the flow shows as the detail of error 508.
        std::function<int(const std::string& aArchive, int aVersion, UpdateArchiveTarget& aTarget)> unpack;
        bool versionOk = true;
        bool runnerOk = true;
        // Handed out only when runnerOk is false; it then becomes the detail of error 510.
        int runnerError = 0;
        std::vector<std::string> unpacked; // archive bytes, in order
        std::vector<int> versions;         // written version numbers
        std::vector<std::string> runs;     // runner arguments
        std::string open;

        bool OpenArchive(const QNVMemoryStream& aArchive) override
        {
            // The bytes are copied because the flow empties its stream once the archive is dealt
            // with, and unpacked has to keep them.
            open.assign(reinterpret_cast<const char*>(aArchive.Buffer()),
                        static_cast<size_t>(aArchive.Size()));
            // Two letters are enough to pass as an archive: "PK" alone is accepted, "<html>" is
            // refused.
            return open.rfind("PK", 0) == 0;
        }
        int UnpackArchive(int aVersion, UpdateArchiveTarget& aTarget) override
        {
            unpacked.push_back(open);
            // Position -1 is reported before the work and 0 after it, as for an archive with one
            // entry. A failed unpacking reports just the -1.
            aTarget.InstallProgress(-1, 1);
            int code = unpack ? unpack(open, aVersion, aTarget) : 0;
            if (code == 0)
                aTarget.InstallProgress(0, 1);
            return code;
        }
        bool WriteVersion(int aVersion) override
        {
            // A refused write leaves no trace, so versions lists just the numbers that were really
            // recorded.
            if (versionOk)
                versions.push_back(aVersion);
            return versionOk;
        }
        bool StartRunner(const QNVString& aArguments, int& aError) override
        {
            // Noted even if the start fails, so the size of runs counts the attempts.
            runs.push_back(aArguments.c_str());
            aError = runnerOk ? 0 : runnerError;
            return runnerOk;
        }
    };

    // Everything the observers are told, one word each.
    struct Recorder : UpdateFlowObserver
    {
        std::vector<std::string> seen;
        // Runs inside the flow's own progress call, which lets a test call back into the flow
        // while an archive is being unpacked.
        std::function<void()> onUnpack;

        static const char* Name(UpdateStage aStage)
        {
            // There is no default branch, so a compiler that warns about unhandled enumerators can
            // point here when a stage is added. The "?" below is for a value outside the
            // enumeration.
            switch (aStage)
            {
                case UpdateStage::Idle: return "idle";
                case UpdateStage::Checking: return "checking";
                case UpdateStage::Installing: return "installing";
                case UpdateStage::Script: return "script";
                case UpdateStage::Result: return "result";
                case UpdateStage::StartPage: return "start";
                case UpdateStage::Ended: return "ended";
            }
            return "?";
        }
        void StageChanged(UpdateStage aStage) override { seen.push_back(Name(aStage)); }
        void CheckStarted() override { seen.push_back("check-started"); }
        void CheckAnswered() override { seen.push_back("answered"); }
        void DownloadStarted(int aNumber, int aCount) override
        {
            seen.push_back("download " + std::to_string(aNumber) + "/" + std::to_string(aCount));
        }
        void DownloadPercent(int aPercent) override { seen.push_back(std::to_string(aPercent) + "%"); }
        void UnpackStarted() override { seen.push_back("unpack"); }
        void UnpackProgress(int aPosition, int) override
        {
            // The total is ignored. The position is noted as it comes, so the list shows "entry
            // -1" and then "entry 0".
            seen.push_back("entry " + std::to_string(aPosition));
            if (onUnpack)
                onUnpack();
        }
        void NextUpdate() override { seen.push_back("next"); }
        void CountdownChanged(int aSeconds) override
        {
            seen.push_back("countdown " + std::to_string(aSeconds));
        }
        bool Saw(const std::string& aWord) const
        {
            for (const std::string& word : seen)
                if (word == aWord)
                    return true;
            return false;
        }
    };

    // A flow on fake ports, with plenty of free disk space.
    struct FlowRun
    {
        FakeCheck check;
        FakeDownload download;
        FakeDisk disk;
        Recorder recorder;
        // Has to stay below the ports and the recorder: members are built in this order and
        // destroyed in reverse, so whatever the flow refers to outlives it.
        UpdateFlow flow{check, download, disk};

        FlowRun()
        {
            // Done before the flow starts, so the recorder also sees the first change of stage.
            flow.AddObserver(&recorder);
            UpdateServer server;
            server.host = "update.example";
            server.port = 6001;
            // The region travels in the request as "lng=BE;".
            server.region = "BE";
            flow.SetServer(server);
            // The query is static and so shared by all flows. A test that wants a different amount
            // of space has to set its own after the FlowRun is built.
            UpdateList::SetFreeSpaceQuery(
                [](long long& aFree)
                {
                    // 2 to the power of 40 bytes is 1,073,741,824 KB, far more than any list in
                    // these tests asks for.
                    aFree = 1LL << 40;
                    return true;
                });
        }
        // Takes the query back so that it does not leak into other tests. It would also take it
        // from a second FlowRun alive at that moment, which is why the tests keep one at a time.
        ~FlowRun() { UpdateList::SetFreeSpaceQuery(nullptr); }

        // Starts, connects and hands the flow the server's reply.
        void Reply(const std::string& aText)
        {
            // Start opens the connection; the two events queued after it are then handled by a
            // single Poll, which sends the request and reads the reply. The false says that the
            // reply did not time out.
            flow.Start();
            check.queued.push_back(CheckConnected{0});
            check.queued.push_back(CheckReply{aText.c_str(), false});
            flow.Poll();
        }
        void Deliver(const std::string& aArchive)
        {
            download.Deliver(aArchive);
            flow.Poll();
        }
        bool ErrorShown(int aCode, int aDetail) const
        {
            // Stage and view are compared along with the numbers, so a code left in an outcome of
            // another kind does not pass as an error page.
            const UpdateOutcome& outcome = flow.Outcome();
            return flow.Stage() == UpdateStage::Result && outcome.view == UpdateOutcome::kError &&
                   outcome.code == aCode && outcome.detail == aDetail;
        }
    };

    // The arguments as the runner splits its command line (program first).
    std::vector<std::string> RunnerSees(const std::string& aArguments)
    {
        // The splitter expects a whole command line, so a quoted program path is put in front. It
        // comes back as the first element, and the expected lists therefore begin with it.
        std::string line = "\"Z:\\game\\Kickvale.prg\" " + aArguments;
        std::vector<std::string> out;
        for (const QNVString& argument : SplitRunnerArguments(line.c_str()))
            out.push_back(argument.c_str());
        return out;
    }

    // An unpacking that finds the script text aScript.
    std::function<int(const std::string&, int, UpdateArchiveTarget&)> ScriptText(const std::string& aScript)
    {
        // The text is captured by value, because the function is stored in the fake disk and runs
        // in a later Poll, when the argument may be gone.
        return [aScript](const std::string&, int aVersion, UpdateArchiveTarget& aTarget)
        {
            char* buffer = aTarget.CreateScriptBuffer(aVersion, static_cast<int>(aScript.size()));
            // No buffer means that the text was not accepted. Copying into it would write through
            // null, so the failure is returned as a reader code.
            if (buffer == nullptr)
                return 768;
            // Exactly the bytes of the text are copied, with no terminating zero.
            std::memcpy(buffer, aScript.data(), aScript.size());
            return 0;
        };
    }
    }

    TEST_CASE("update flow: the request, and replies that lead to the start page")
    {
        // A usable entry has four fields, as in "3|1|b.zip|10". The third reply has one entry with
        // three fields and one with five, so both are dropped and the list counts as empty, just
        // like a missing one.
        for (const char* reply : {"error=0;list=;", "error=0;", "error=0;list=1|1|three,2|1|x|1|5;"})
        {
            CAPTURE(std::string(reply));
            FlowRun run;
            CHECK_FALSE(run.flow.CanClose()); // not before the run starts
            run.flow.SetInstalledVersion(9);
            run.Reply(reply);
            CHECK(run.flow.Stage() == UpdateStage::StartPage);
            CHECK(run.flow.CanClose());
            // No timeout has been set here, so 240000 ms, four minutes, is the flow's default.
            CHECK(run.check.calls == std::vector<std::string>{"connect update.example:6001",
                                                              "send version=9;lng=BE; 240000", "disconnect"});
            CHECK(run.recorder.seen ==
                  std::vector<std::string>{"checking", "check-started", "answered", "start"});
            CHECK(run.download.urls.empty());
        }
    }

    TEST_CASE("update flow: failures of the check and the codes they show")
    {
        struct Case
        {
            const char* name;
            bool accept;
            bool sendOk;
            std::vector<CheckEvent> events;
            int code;
            int detail;
        };
        // A refused Connect gives 500 with detail -1, while a connection that fails later gives
        // 501 with the system's number. A reply whose error value is missing or is no number gives
        // 600; a number other than 0, such as -7, is shown as the code itself.
        const Case cases[] = {
            {"connect refused", false, true, {}, 500, -1},
            {"connection failed", true, true, {CheckConnected{10061}}, 501, 10061},
            {"not sent", true, false, {CheckConnected{0}}, 504, -1},
            {"lost", true, true, {CheckConnected{0}, CheckLost{10054}}, 503, 10054},
            {"timed out", true, true, {CheckConnected{0}, CheckReply{"", true}}, 502, -1},
            {"error not a number",
             true,
             true,
             {CheckConnected{0}, CheckReply{"error=abc;list=;", false}},
             600,
             -1},
            {"no error key", true, true, {CheckConnected{0}, CheckReply{"list=1|1|a|1;", false}}, 600, -1},
            {"server code", true, true, {CheckConnected{0}, CheckReply{"error=-7;", false}}, -7, -1},
        };
        for (const Case& c : cases)
        {
            CAPTURE(std::string(c.name));
            FlowRun run;
            run.check.accept = c.accept;
            run.check.sendOk = c.sendOk;
            // Differs from the default of 240000, so the request recorded below proves that the
            // setting is used.
            run.flow.SetReplyTimeout(700);
            run.flow.Start();
            run.check.queued = c.events;
            // What follows the failure is not acted on.
            run.check.queued.push_back(CheckReply{"error=0;list=;", false});
            run.flow.Poll();
            CHECK(run.ErrorShown(c.code, c.detail));
            CHECK(run.flow.CanClose());
            CHECK(run.check.calls.back() == "disconnect");
            // Counted as well, so that a second disconnect, for instance on the reply queued after
            // the failure, would be noticed.
            CHECK(std::count(run.check.calls.begin(), run.check.calls.end(), "disconnect") == 1);
            // With 500 and 501 the flow fails before it sends anything, so calls[1] is not a
            // request. The version is 1 because no installed version was set.
            if (c.code != 500 && c.code != 501)
                CHECK(run.check.calls[1] == "send version=1;lng=BE; 700");
            // The result page's button leads to the start page.
            run.flow.Confirm();
            CHECK(run.flow.Stage() == UpdateStage::StartPage);
        }
    }

    TEST_CASE("update flow: disk space is checked first, then a web-link entry wins over archives")
    {
        {
            FlowRun run;
            // Exactly the free kilobytes is not enough.
            UpdateList::SetFreeSpaceQuery(
                [](long long& aBytes)
                {
                    // 300 * 1024 bytes are 300 KB, and the list asks for 100 + 200 = 300. More
                    // than the total has to be free, so this just fails.
                    aBytes = 300 * 1024LL;
                    return true;
                });
            // The second entry is a web link, which would otherwise win; getting 505 shows that
            // the space is checked before it. Its 200 KB count towards the total too.
            run.Reply("error=0;list=5|1|a.zip|100,6|0|http://example.invalid|200;");
            CHECK(run.ErrorShown(505, -1));
            CHECK(run.flow.List().TotalSize() == 300);
        }
        FlowRun run;
        // The versions arrive as 5, 7, 6 and are sorted to 5, 6, 7. The first link in that order
        // belongs to 6, although 7 comes first in the reply and 5 is an archive with a lower
        // number.
        run.Reply("error=0;list=5|1|a.zip|10,7|0|http://example.invalid/get|10,6|0|https://first.invalid|1;");
        CHECK(run.flow.Stage() == UpdateStage::Result);
        CHECK(run.flow.Outcome().view == UpdateOutcome::kWebLink);
        CHECK(run.flow.Outcome().link == "https://first.invalid"); // the first in version order
        CHECK(run.download.urls.empty());                          // nothing is installed
        // Its button ends the launcher without the game.
        run.flow.Confirm();
        CHECK(run.flow.Stage() == UpdateStage::Ended);
    }

    TEST_CASE("update flow: archives installed in version order, each version recorded, success 802")
    {
        FlowRun run;
        // Version 3 is sent before version 2, so a.zip being fetched first proves the sorting.
        run.Reply("error=0;list=3|1|b.zip|10,2|1|a.zip|10;");
        CHECK(run.flow.Stage() == UpdateStage::Installing);
        CHECK_FALSE(run.flow.CanClose());
        CHECK(run.flow.CanCancel());
        REQUIRE(run.download.urls == std::vector<std::string>{"a.zip"});
        CHECK(run.flow.Current()->version == 2);
        // One Poll does it all: it unpacks, records version 2 and starts the download of b.zip.
        run.Deliver("PK first");
        CHECK(run.disk.versions == std::vector<int>{2});
        CHECK(run.flow.InstalledVersion() == 2);
        REQUIRE(run.download.urls == std::vector<std::string>{"a.zip", "b.zip"});
        CHECK(run.flow.Archive().Size() == 0); // emptied for the next one
        run.Deliver("PK second");
        CHECK(run.disk.unpacked == std::vector<std::string>{"PK first", "PK second"});
        CHECK(run.disk.versions == std::vector<int>{2, 3});
        CHECK(run.flow.Stage() == UpdateStage::Result);
        CHECK(run.flow.Outcome().view == UpdateOutcome::kSuccess);
        CHECK(run.flow.Outcome().code == 802);
        CHECK(run.flow.CanClose());
        // Each download shows 0% at its start and 100% twice before the unpacking. "next" stands
        // between the two archives and not after the last one, where "result" follows.
        CHECK(run.recorder.seen ==
              std::vector<std::string>{
                  "checking", "check-started", "answered", "installing", "download 1/2", "0%", "100%", "100%",
                  "unpack",   "entry -1",      "entry 0",  "next",       "download 2/2", "0%", "100%", "100%",
                  "unpack",   "entry -1",      "entry 0",  "result"});
        run.flow.Confirm();
        CHECK(run.flow.Stage() == UpdateStage::StartPage);
    }

    TEST_CASE("update flow: failures while installing and the codes they show")
    {
        struct Case
        {
            const char* name;
            // Runs when the download of version 4 has been started, and has to bring about the
            // failure by itself, including the Poll.
            std::function<void(FlowRun&)> act;
            int code;
            int detail;
        };
        auto events = [](std::vector<DownloadEvent> aEvents)
        {
            // The list is captured by value, since the returned function is kept in the table and
            // called after this lambda has ended.
            return [aEvents](FlowRun& aRun)
            {
                aRun.download.queued = aEvents;
                aRun.flow.Poll();
            };
        };
        // A DownloadFailed with a first value other than 0 is a broken connection, so {3, 0} gives
        // 503 with 3. With 0 in front the second value becomes the detail of 506: 404, or 0 if no
        // response came.
        const Case cases[] = {
            {"connect failed", events({DownloadConnected{10061}}), 501, 10061},
            {"http status", events({DownloadConnected{0}, DownloadFailed{0, 404}}), 506, 404},
            {"closed without response", events({DownloadConnected{0}, DownloadFailed{0, 0}}), 506, 0},
            {"connection broken", events({DownloadConnected{0}, DownloadFailed{3, 0}}), 503, 3},
            {"not an archive", [](FlowRun& aRun) { aRun.Deliver("<html>"); }, 508, 0},
            {"damaged archive",
             [](FlowRun& aRun)
             {
                 // A reader code passes through unchanged: 1792 here is the detail expected with
                 // 508.
                 aRun.disk.unpack = [](const std::string&, int, UpdateArchiveTarget&) { return 1792; };
                 aRun.Deliver("PK");
             },
             508, 1792},
            {"script text too large",
             [](FlowRun& aRun)
             {
                 // One byte over the limit has to be refused with a null buffer, which this
                 // function turns into 768. If a buffer were handed out it would return 0 and no
                 // error would be shown.
                 aRun.disk.unpack = [](const std::string&, int aVersion, UpdateArchiveTarget& aTarget)
                 { return aTarget.CreateScriptBuffer(aVersion, UpdateFlow::kMaxScriptText + 1) ? 0 : 768; };
                 aRun.Deliver("PK");
             },
             508, 768},
            {"version not written",
             [](FlowRun& aRun)
             {
                 // The unpacking itself succeeds; failing to record the version is enough to stop
                 // the run with 511 before b.zip is fetched.
                 aRun.disk.versionOk = false;
                 aRun.Deliver("PK");
             },
             511, -1},
        };
        for (const Case& c : cases)
        {
            CAPTURE(std::string(c.name));
            FlowRun run;
            // Two entries, so that a flow that carried on after the failure would give itself away
            // with a second url.
            run.Reply("error=0;list=4|1|a.zip|1,5|1|b.zip|1;");
            c.act(run);
            CHECK(run.ErrorShown(c.code, c.detail));
            CHECK(run.flow.CanClose());
            CHECK(run.flow.Current()->version == 4); // the failure report names the record
            CHECK(run.flow.Archive().Size() == 0);
            // No further update is fetched, whatever arrives later.
            run.download.queued.push_back(DownloadComplete{});
            run.flow.Poll();
            CHECK(run.download.urls.size() == 1);
            CHECK(run.disk.versions.empty());
            // Still the starting value: a failed update must not count as installed, or the next
            // check would ask for updates after it.
            CHECK(run.flow.InstalledVersion() == 1);
            CHECK(run.flow.Script().kind == UpdateScript::kNone);
        }
        FlowRun refused;
        refused.download.startOk = false;
        refused.Reply("error=0;list=4|1|a.zip|1;");
        // No event is needed: the refusal already comes in the Poll inside Reply, where the flow
        // tries to start its first download.
        CHECK(refused.ErrorShown(500, -1));
    }

    TEST_CASE("update flow: cancel while checking, while downloading, and not while unpacking")
    {
        {
            FlowRun run;
            run.flow.Start();
            run.flow.Cancel();
            CHECK(run.flow.Stage() == UpdateStage::StartPage);
            CHECK(run.check.calls.back() == "disconnect");
            // A reply that was on its way changes nothing.
            run.check.queued.push_back(CheckReply{"error=0;list=1|1|a.zip|1;", false});
            run.flow.Poll();
            CHECK(run.flow.Stage() == UpdateStage::StartPage);
        }
        {
            FlowRun run;
            run.Reply("error=0;list=4|1|a.zip|1;");
            run.flow.Cancel();
            CHECK(run.download.aborts == 1);
            CHECK(run.flow.Stage() == UpdateStage::Result);
            CHECK(run.flow.Outcome().view == UpdateOutcome::kCancelled);
            CHECK(run.flow.CanClose());
            // The end of the connection that follows is not acted on.
            run.download.queued.push_back(DownloadEnded{});
            run.download.queued.push_back(DownloadFailed{0, 200});
            run.flow.Poll();
            CHECK(run.flow.Outcome().view == UpdateOutcome::kCancelled);
            // Its button ends the launcher without the game.
            run.flow.Confirm();
            CHECK(run.flow.Stage() == UpdateStage::Ended);
        }
        FlowRun run;
        run.Reply("error=0;list=4|1|a.zip|1;");
        // The callback runs during the Poll inside Deliver, while the flow is unpacking. It holds
        // run by reference, which is fine because run outlives that call.
        run.recorder.onUnpack = [&run]
        {
            CHECK_FALSE(run.flow.CanCancel());
            run.flow.Cancel();
        };
        run.Deliver("PK");
        // No abort and a normal success show that the Cancel made during the unpacking was ignored
        // and not merely put off.
        CHECK(run.download.aborts == 0);
        CHECK(run.flow.Outcome().view == UpdateOutcome::kSuccess);
    }

    TEST_CASE("update flow: a script stops at the script page; the countdown hands it over once")
    {
        FlowRun run;
        // The lines end in CR LF and in a bare LF, and the runner still has to get three clean
        // arguments. "new dir" holds a space, which must not split its line in two.
        run.disk.unpack =
            ScriptText("CreateDir(new dir)\r\nDeleteFile(old.txt)\nWriteIniValue(m3d_app.ini,A,B,C)\r\n");
        run.Reply("error=0;list=12|1|a.zip|1,13|1|b.zip|1;");
        run.Deliver("PK");
        CHECK(run.flow.Stage() == UpdateStage::Script);
        CHECK_FALSE(run.flow.CanClose());
        CHECK(run.flow.Script().kind == UpdateScript::kText);
        CHECK(run.flow.Script().version == 12);
        // The line ends count: 18 + 2 for the first line, 19 + 1 for the second and 32 + 2 for the
        // third.
        CHECK(run.flow.Script().Size() == 74);
        CHECK(run.disk.versions.empty()); // the runner records it after the script
        // b.zip of version 13 is not fetched, because the script ends this run of the launcher.
        CHECK(run.download.urls.size() == 1);
        CHECK(run.flow.Countdown() == 8);
        CHECK(run.recorder.seen.back() == "countdown 8");

        // Seven ticks take the countdown from 8 to 1 without starting anything; the eighth, below,
        // starts the runner.
        for (int i = 0; i < 7; ++i)
            run.flow.Tick();
        CHECK(run.disk.runs.empty());
        CHECK(run.recorder.seen.back() == "countdown 1");
        run.flow.Tick();
        REQUIRE(run.disk.runs.size() == 1);
        // After the program and the access argument come "-c" for script text, the version for the
        // runner to record, and one argument per script line.
        CHECK(RunnerSees(run.disk.runs[0]) ==
              std::vector<std::string>{"Z:\\game\\Kickvale.prg", RunnerAccessArgument(), "-c", "12",
                                       "CreateDir(new dir)", "DeleteFile(old.txt)",
                                       "WriteIniValue(m3d_app.ini,A,B,C)"});
        CHECK(run.flow.Stage() == UpdateStage::Ended);
        // Neither the button nor a later tick starts it again.
        run.flow.RunScript();
        run.flow.Tick();
        CHECK(run.disk.runs.size() == 1);
    }

    TEST_CASE("update flow: the script file goes with -f at the button; a runner that does not start is 510")
    {
        auto scriptFile = [](const std::string&, int aVersion, UpdateArchiveTarget& aTarget)
        {
            // Hands over no text, just the kind and the version. The command line therefore names
            // the script file after "-f" instead of carrying the lines.
            aTarget.SetScriptFile(UpdateScript::kFile, aVersion);
            return 0;
        };
        {
            FlowRun run;
            run.disk.unpack = scriptFile;
            run.Reply("error=0;list=5|1|a.zip|1;");
            run.Deliver("PK");
            REQUIRE(run.flow.Stage() == UpdateStage::Script);
            // The button does not wait for the countdown, which still stands at its start.
            run.flow.RunScript();
            REQUIRE(run.disk.runs.size() == 1);
            CHECK(RunnerSees(run.disk.runs[0]) == std::vector<std::string>{"Z:\\game\\Kickvale.prg",
                                                                           RunnerAccessArgument(), "-f", "5",
                                                                           "Kickvale.wsf"});
            CHECK(run.flow.Stage() == UpdateStage::Ended);
            // Nine ticks are one more than the countdown of 8, so a countdown left running after
            // the button would start a second runner.
            for (int i = 0; i < 9; ++i)
                run.flow.Tick();
            CHECK(run.disk.runs.size() == 1);
        }
        FlowRun run;
        run.disk.unpack = scriptFile;
        run.disk.runnerOk = false;
        run.disk.runnerError = 2;
        run.Reply("error=0;list=5|1|a.zip|1;");
        run.Deliver("PK");
        run.flow.RunScript();
        // The runner's own error number, 2, becomes the detail of 510.
        CHECK(run.ErrorShown(510, 2));
        CHECK(run.flow.CanClose());
        // The script is dropped on failure, so nothing is left that a later call could hand over.
        CHECK(run.flow.Script().kind == UpdateScript::kNone);
        run.flow.Confirm();
        CHECK(run.flow.Stage() == UpdateStage::StartPage);
    }
}
