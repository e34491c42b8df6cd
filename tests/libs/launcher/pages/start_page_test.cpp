/*
 * Checks the launcher's start page from the size of the desktop down to the program it starts. The
 * first case tests the plain choices by themselves: desktop class, full-screen box, colour depth
 * and quality level. The cases that press a quality button write a settings file to a test folder,
 * build a launcher with a pretended display mode, call the button's handler and then check what
 * followed: ini values, the registry, the launcher's end, the client's window or its start record.
 * Client windows are looked up across the whole desktop, so a case that starts a client closes it
 * before the next case can meet it.
 */
#include <doctest/doctest.h>

#include "tests/libs/launcher/LauncherTestSupport.h"

#include "libs/launcher/DisplayMode.h"
#include "libs/launcher/GameClient.h"
#include "libs/launcher/LauncherTexts.h"
#include "libs/launcher/QualityChoice.h"
#include "libs/launcher/pages/TFormStart.h"

#include "libs/foundation/platform/QNVRegistryKey.h"
#include "tests/GameClientCopy.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

TEST_SUITE("launcher")
{
    namespace
    {
    const char* const kSoundKey = "Software\\Veltrum\\Kickvale\\Sound";

    // Gives -100 when the key cannot be opened, and hands the same number to ReadInt as its
    // fallback, so a missing setting cannot be taken for 0 or 1.
    int MusicSetting()
    {
        QNVRegistryKey* key = QNVRegistryKey::Open(HKEY_CURRENT_USER, kSoundKey, false);
        int value = key ? key->ReadInt("music_onoff", -100) : -100;
        QNVRegistryKey::Close(key);
        return value;
    }

    // This writes to the current user's registry, not to the test folder, so the value outlives a
    // test case. A case that checks the setting has to set a known value first.
    void SetMusicSetting(int aValue)
    {
        QNVRegistryKey* key = QNVRegistryKey::Open(HKEY_CURRENT_USER, kSoundKey, true);
        // A failed open ends the test case here, before the null key would be used.
        REQUIRE(key);
        key->WriteInt("music_onoff", aValue);
        QNVRegistryKey::Close(key);
    }

    // The stand-in game client as "KickvaleOnline.prg" in the test folder.
    void InstallFakeGame(const LauncherTestFolder& aFolder)
    {
        // A path that starts with a slash is a Unix path. Wine shows the Unix root as drive Z:, so
        // "/build/game" becomes "Z:/build/game", which a Windows program can open.
        std::string source = KV_FAKE_GAME;
        if (!source.empty() && source[0] == '/')
            source = "Z:" + source;
        std::filesystem::copy_file(source, aFolder.Path(kGameProgramFile),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Waits for the stand-in's window, then closes every one (a window left open
    // would be brought forward by the next start).
    void CloseGameWindows()
    {
        // The result is left unchecked: if no window came up in time, the loop below finds nothing
        // and ends at once.
        PumpUntil([] { return FindWindowA(kGameWindowClass, nullptr) != nullptr; }, 15000);
        for (HWND w; (w = FindWindowA(kGameWindowClass, nullptr)) != nullptr;)
        {
            PostMessageA(w, WM_CLOSE, 0, 0);
            // WM_CLOSE is only posted, so the window lives on for a while. Without this wait the
            // next search would find the same window again and post a second close to it.
            PumpUntil([&] { return !IsWindow(w); }, 10000);
        }
    }

    // Counts line ends, not lines: "a\nb" gives 1. A start record therefore counts once its line
    // is complete, not while it is half written.
    int CountLines(const std::string& aText)
    {
        int lines = 0;
        for (char c : aText)
            lines += c == '\n';
        return lines;
    }

    // Starts a program by its command line (its thread handle closed).
    PROCESS_INFORMATION StartCommand(std::string aCommand)
    {
        // CreateProcessA takes a command line it may write to, which is why the command is a
        // string by value and not a reference to the caller's. With no program name given, Windows
        // takes the program from the first part of the line, so callers put a path in quotes. The
        // caller owns hProcess and must close it.
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process = {};
        REQUIRE(CreateProcessA(nullptr, &aCommand[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
        CloseHandle(process.hThread);
        return process;
    }

    // 1280 x 1024 at 32 bits is classed as Large, the class where the full-screen box can be
    // changed and starts unchecked if nothing is stored.
    DisplayMode LargeDesktop()
    {
        DisplayMode mode;
        mode.width = 1280;
        mode.height = 1024;
        mode.bits_per_pixel = 32;
        return mode;
    }

    // The start page with the desktop of aMode and the stored settings aIni.
    struct StartPage
    {
        // The settings file and the display mode are in place before the launcher is built, so
        // whatever it reads while starting belongs to this test. The page is shown directly,
        // without session Show and the update check that goes with it.
        StartPage(const LauncherTestFolder& aFolder, const DisplayMode& aMode, const std::string& aIni)
        {
            aFolder.Write("m3d_app.ini", aIni);
            SetDisplayModeOverride(&aMode);
            session.reset(new LauncherSession);
            RegisterLauncherDefaultTexts(FormMain->Texts());
            FormMain->ShowStartPage();
        }
        // The launcher goes first, while the pretended mode still holds. Left to the member's own
        // destructor, it would go after this body, with the override already lifted.
        ~StartPage()
        {
            session.reset();
            SetDisplayModeOverride(nullptr);
        }
        std::unique_ptr<LauncherSession> session;
    };
    }

    TEST_CASE("desktop classes and the full-screen box")
    {
        struct Mode
        {
            int w, h, bits;
            DesktopKind kind;
        };
        // Large needs more than 1024 x 768 in both directions and at least 16 bits: 1025 x 769 at
        // 16 bits just passes, 1280 x 720 fails on height and 1024 x 1024 on width. Exact is 1024
        // x 768 with enough bits. What is left is Small, including a large screen with 15 bits.
        const Mode modes[] = {
            {1280, 1024, 32, DesktopKind::Large}, {1025, 769, 16, DesktopKind::Large},
            {1280, 1024, 15, DesktopKind::Small}, {1024, 768, 32, DesktopKind::Exact},
            {1024, 768, 16, DesktopKind::Exact},  {1024, 768, 8, DesktopKind::Small},
            {800, 600, 32, DesktopKind::Small},   {1280, 720, 32, DesktopKind::Small},
            {1024, 1024, 32, DesktopKind::Small},
        };
        for (const Mode& m : modes)
        {
            CAPTURE(m.w);
            CAPTURE(m.h);
            CAPTURE(m.bits);
            DisplayMode mode;
            mode.width = m.w;
            mode.height = m.h;
            mode.bits_per_pixel = m.bits;
            CHECK(ClassifyDesktop(true, mode) == m.kind);
            // With false as the first argument the mode does not count: even 1280 x 1024 at 32
            // bits comes out as Small.
            CHECK(ClassifyDesktop(false, mode) == DesktopKind::Small);
        }

        struct Box
        {
            int full;
            DesktopKind desktop;
            bool checked, enabled;
            int full_after;
        };
        // A stored value of -1 means nothing is stored; the desktop then decides, unchecked on
        // Large and checked on Exact. On Small the box is checked and locked whatever is stored,
        // and a stored 0 is turned into 1 while -1 stays -1. The 7 shows that another non-zero
        // value counts as checked and is kept as it is.
        const Box boxes[] = {
            {-1, DesktopKind::Large, false, true, -1}, {-1, DesktopKind::Exact, true, true, -1},
            {-1, DesktopKind::Small, true, false, -1}, {0, DesktopKind::Large, false, true, 0},
            {1, DesktopKind::Exact, true, true, 1},    {0, DesktopKind::Small, true, false, 1},
            {7, DesktopKind::Large, true, true, 7},
        };
        for (const Box& b : boxes)
        {
            CAPTURE(b.full);
            CAPTURE(static_cast<int>(b.desktop));
            // SetupFullScreenBox may change its first argument, so it gets a copy and the table
            // row stays as written.
            int full = b.full;
            FullScreenBox box = SetupFullScreenBox(full, b.desktop);
            CHECK(box.checked == b.checked);
            CHECK(box.enabled == b.enabled);
            CHECK(full == b.full_after);
        }

        // The second argument tells whether the game runs full screen. In a window the depth is 0
        // whatever the quality, and the game keeps the desktop's own depth out of the settings.
        CHECK(QualityDepth(Quality::High, true) == 32);
        CHECK(QualityDepth(Quality::Medium, true) == 32);
        CHECK(QualityDepth(Quality::Low, true) == 16);
        CHECK(QualityDepth(Quality::Low, false) == 0);
        CHECK(QualityLevel(Quality::High) == 2);
        CHECK(QualityLevel(Quality::Low) == 0);
    }

    TEST_CASE("the real display mode is read from the virtual screen")
    {
        DisplayMode mode;
        REQUIRE(QueryDisplayMode(mode));
        CHECK(mode.width > 0);
        CHECK(mode.height > 0);
        CHECK(mode.bits_per_pixel >= 16);
        // When the variable is not set, the case ends after the basic checks above, since the size
        // of an ordinary desktop cannot be known beforehand.
        const char* expected = std::getenv("KV_EXPECT_DESKTOP");
        if (!expected)
            return;
        // Run by run_display_sizes.sh on virtual screens of several sizes: the size
        // must match, and the start page sets up its box from the real desktop.
        std::string size = expected;
        CHECK(std::to_string(mode.width) + "x" + std::to_string(mode.height) == size);
        struct Box
        {
            const char* size;
            bool checked, enabled;
        };
        const Box boxes[] = {{"1280x1024", false, true},
                             {"1024x768", true, true},
                             {"800x600", true, false},
                             {"1280x720", true, false}};
        LauncherTestFolder folder("start_real_desktop");
        // No display override is set here, so the page classifies the same real mode that was read
        // above.
        LauncherSession session;
        FormMain->ShowStartPage();
        // Guards against a size that is missing from the table: the loop would then check nothing
        // and the case would pass without having tested the box.
        bool known = false;
        for (const Box& b : boxes)
        {
            if (size != b.size)
                continue;
            known = true;
            CHECK(FormStart->ChckBxScherm->Checked() == b.checked);
            CHECK(FormStart->ChckBxScherm->Enabled() == b.enabled);
        }
        CHECK(known);
    }

    // Follows one click through all its effects. In the third row 800 x 600 is Small, so the
    // stored Full=0 becomes 1 and the box is checked and locked; Low in full screen then gives
    // depth 16, quality 0 and Full=1. In the first row the box is unchecked with nothing stored,
    // so the depth is 0 and Full still reads as empty.
    TEST_CASE("start page: each quality button writes its settings and starts the game")
    {
        LauncherTestFolder folder("start_buttons");
        InstallFakeGame(folder);

        struct Case
        {
            const char* name;
            int w, h;
            const char* ini_extra; // stored settings
            bool box_checked, box_enabled;
            // A pointer to the click handler, called on FormStart below, so one loop can serve
            // three buttons.
            void (TFormStart::*button)();
            const char *depth, *quality, *full;
            int music; // -100: not written
        };
        const Case cases[] = {
            {"1280x1024, nothing stored, High", 1280, 1024, "", false, true, &TFormStart::BtnHighClick, "0",
             "2", "", -100},
            {"1024x768, nothing stored, Medium", 1024, 768, "", true, true, &TFormStart::BtnMediumClick, "32",
             "1", "1", -100},
            {"800x600, windowed stored, Low", 800, 600, "[SettingsDialog]\r\nFull=0\r\n", true, false,
             &TFormStart::BtnLowClick, "16", "0", "1", 0},
            {"1280x720, nothing stored, High", 1280, 720, "", true, false, &TFormStart::BtnHighClick, "32",
             "2", "1", -100},
            {"1280x1024, windowed stored, Medium", 1280, 1024, "[SettingsDialog]\r\nFull=0\r\n", false, true,
             &TFormStart::BtnMediumClick, "0", "1", "0", -100},
        };
        for (const Case& c : cases)
        {
            CAPTURE(std::string(c.name));
            // Both files are left over from the pass before. An old depth could hide a click that
            // writes nothing, and an old start record would break the count of one start. Removing
            // a file that is not there is no error.
            std::filesystem::remove(folder.Path("xni_app.ini"));
            std::filesystem::remove(folder.Path("game_starts.txt"));
            // Starts from 1 so that both outcomes can be told apart: a row with music 0 must see
            // it changed, and a row with -100 must still find the 1.
            SetMusicSetting(1);
            DisplayMode mode;
            mode.width = c.w;
            mode.height = c.h;
            mode.bits_per_pixel = 32;
            StartPage page(folder, mode, "[LANGUAGE]\r\nID=NL\r\n" + std::string(c.ini_extra));
            CHECK(FormMain->Page() == TFormMain::kStartPage);
            CHECK(FormStart->ChckBxScherm->Checked() == c.box_checked);
            CHECK(FormStart->ChckBxScherm->Enabled() == c.box_enabled);

            (FormStart->*c.button)();
            CHECK(folder.Ini("xni_app.ini", "App", "depth") == c.depth);
            CHECK(folder.Ini("m3d_app.ini", "GRAPHICS", "QUALITY") == c.quality);
            CHECK(folder.Ini("m3d_app.ini", "SettingsDialog", "Full") == c.full);
            CHECK(MusicSetting() == (c.music == -100 ? 1 : c.music));
            CHECK(FormMain->Ended());
            // The game client started once, with one empty argument after its path.
            CHECK(PumpUntil([&] { return CountLines(folder.Read("game_starts.txt")) > 0; }, 30000));
            std::string starts = folder.Read("game_starts.txt");
            // Exactly one line proves that one click did not start the client twice.
            CHECK(CountLines(starts) == 1);
            CHECK(starts.find("KickvaleOnline.prg\" \"\"") != std::string::npos);
            CloseGameWindows();
        }
    }

    TEST_CASE("start page: the Low button starts the real game client in a window")
    {
        LauncherTestFolder folder("start_real_game");
        game_client_copy::copy_game(folder.Root());
        const std::string caption = "Kickvale Online (launcher test)";
        // A caption of its own lets the wait below pick out this client's window and not that of
        // another running client.
        game_client_copy::set_ini(folder.Path("xni_app.ini"), "App", "Name", caption.c_str());
        // A large desktop with nothing stored leaves the full-screen box unchecked: Low then
        // asks for a window (depth 0), the one mode the virtual display can give.
        DisplayMode mode;
        mode.width = 1280;
        mode.height = 1024;
        mode.bits_per_pixel = 32;
        {
            // The launcher is destroyed at the end of this block, before the client's window is
            // awaited, so the client must be able to live on without the program that started it.
            StartPage page(folder, mode, "[LANGUAGE]\r\nID=NL\r\n");
            CHECK_FALSE(FormStart->ChckBxScherm->Checked());
            FormStart->BtnLowClick();
            CHECK(FormMain->Ended());
        }
        CHECK(folder.Ini("xni_app.ini", "App", "depth") == "0");

        HWND window = game_client_copy::wait_client_window(0, caption, 60000);
        REQUIRE(window != nullptr);
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        // The handle is opened before the close is posted. It keeps the process object alive after
        // the client ends, so its exit code can still be read; looking the process up by id
        // afterwards could fail.
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
        REQUIRE(process != nullptr);
        PostMessageA(window, WM_CLOSE, 0, 0);
        CHECK(WaitForSingleObject(process, game_client_copy::CLIENT_EXIT_MS) == WAIT_OBJECT_0);
        // Starts as a value other than 0, so a failed query cannot pass for a clean exit.
        DWORD code = 0xffffffff;
        GetExitCodeProcess(process, &code);
        CHECK(code == 0);
        CloseHandle(process);
    }

    // The README's road against the bot (scripts/run.sh --bot-client): the bot's client runs
    // from a folder of its own; the start page's button still starts the user's client, and
    // the bot's window is put beside it.
    TEST_CASE("start page: beside the bot's real client, the user's client starts and the two stand side by side")
    {
        LauncherTestFolder folder("start_beside_bot");
        game_client_copy::copy_game(folder.Root());
        const std::string caption = "Kickvale Online (launcher test)";
        // The two clients get different captions, because both windows would otherwise match the
        // same search.
        game_client_copy::set_ini(folder.Path("xni_app.ini"), "App", "Name", caption.c_str());
        const std::filesystem::path bot = folder.Root() / "bot-client";
        std::filesystem::create_directories(bot);
        const std::filesystem::path bot_program = game_client_copy::copy_game(bot);
        const std::string bot_caption = "Kickvale Online (bot)";
        game_client_copy::set_ini(bot / "xni_app.ini", "App", "Name", bot_caption.c_str());
        PROCESS_INFORMATION bot_process = {};
        REQUIRE(game_client_copy::start_client(bot_program, "-autoplay", bot_process));
        // The process handle is kept until the closing loop at the end, where it serves to wait
        // for the bot's client.
        CloseHandle(bot_process.hThread);
        HWND bot_window = game_client_copy::wait_client_window(0, bot_caption, 60000);
        REQUIRE(bot_window != nullptr);

        // The run command's placer, started as it starts it: at once, beside the launcher.
        PROCESS_INFORMATION placer = StartCommand(
            "\"" + game_client_copy::host_path(KV_PLACE_WINDOW).string() + "\" \"" + bot_caption + "\" 60");
        {
            StartPage page(folder, LargeDesktop(), "[LANGUAGE]\r\nID=NL\r\n");
            FormStart->BtnLowClick();
            CHECK(FormMain->Ended());
        }
        HWND window = game_client_copy::wait_client_window(0, caption, 60000);
        // CHECK and not REQUIRE: without the user's window the case must still go on to close the
        // bot's client and the placer's handle. The code below allows for a null window for the
        // same reason.
        CHECK(window != nullptr);

        // The move goes through the bot's client, which answers once its own frame is done.
        CHECK(WaitForSingleObject(placer.hProcess, game_client_copy::CLIENT_EXIT_MS) == WAIT_OBJECT_0);
        // Starts as a failure, so that 0 can only come from the placer's own exit code.
        DWORD placed = 1;
        GetExitCodeProcess(placer.hProcess, &placed);
        CloseHandle(placer.hProcess);
        CHECK(placed == 0);
        RECT bot_rect = {};
        GetWindowRect(bot_window, &bot_rect);
        if (window)
        {
            RECT user_rect = {};
            GetWindowRect(window, &user_rect);
            const int width = user_rect.right - user_rect.left;
            CHECK(user_rect.left == 0);
            CHECK(bot_rect.right - bot_rect.left == width);
            // Side by side where the screen is wide enough, else as far right as it goes.
            CHECK(bot_rect.left == (std::min)(static_cast<int>(width), GetSystemMetrics(SM_CXSCREEN) - width));
        }

        HANDLE bot_handle = bot_process.hProcess;
        for (HWND w : {window, bot_window})
        {
            if (!w)
                continue;
            DWORD id = 0;
            GetWindowThreadProcessId(w, &id);
            // The bot's process handle has been held since its start, while the user's client was
            // started by the launcher and has to be opened through its window. Both are closed
            // once, in this loop. If the open fails, the window is still told to close.
            HANDLE process = w == bot_window ? bot_handle : OpenProcess(SYNCHRONIZE, FALSE, id);
            PostMessageA(w, WM_CLOSE, 0, 0);
            if (process)
            {
                CHECK(WaitForSingleObject(process, game_client_copy::CLIENT_EXIT_MS) == WAIT_OBJECT_0);
                CloseHandle(process);
            }
        }
    }

    TEST_CASE("start page: a running game client comes to the front, no second start")
    {
        LauncherTestFolder folder("start_running");
        InstallFakeGame(folder);
        // The running client: the stand-in started directly, under another name.
        std::filesystem::copy_file(folder.Path(kGameProgramFile), folder.Path("running.exe"));
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process = {};
        // It lives until the test closes it: its own end only bounds a test that stops early.
        std::string command = "\"" + folder.Path("running.exe") + "\" 300";
        // Started without the launcher, so the client is already running before the start page
        // exists.
        REQUIRE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
        HWND game = nullptr;
        REQUIRE(PumpUntil([&] { return (game = FindWindowA(kGameWindowClass, nullptr)) != nullptr; }, 30000));
        // The client recorded its own start. With its window up that record is removed, so a file
        // that appears later can only come from a second start.
        std::filesystem::remove(folder.Path("game_starts.txt"));

        DisplayMode mode;
        mode.width = 1280;
        mode.height = 1024;
        mode.bits_per_pixel = 32;
        {
            StartPage page(folder, mode, "");
            // FindWindow also finds hidden windows, so the case waits until the window is visible
            // before it expects it to be brought to the front.
            REQUIRE(PumpUntil([&] { return IsWindowVisible(game) != FALSE; }, 5000));
            FormStart->BtnMediumClick();
            CHECK(FormMain->Ended());
            CHECK(PumpUntil([&] { return GetForegroundWindow() == game; }, 5000));
            // A second copy would record its start within moments.
            CHECK_FALSE(PumpUntil([&] { return folder.Exists("game_starts.txt"); }, 1500));
        }
        PostMessageA(game, WM_CLOSE, 0, 0);
        WaitForSingleObject(process.hProcess, 5000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    TEST_CASE("start page: a game client of another folder is passed over and ours starts")
    {
        // As with scripts/run.sh --bot-client: a second client runs from a folder of its own.
        LauncherTestFolder folder("start_beside_other");
        InstallFakeGame(folder);
        std::filesystem::create_directories(folder.Path("other"));
        std::filesystem::copy_file(folder.Path(kGameProgramFile), folder.Path("other\\" + std::string(kGameProgramFile)));
        // This client has the same file name and window class as ours. Only its folder differs, so
        // the launcher has to look at where a window's program lies, not just at the window.
        PROCESS_INFORMATION process =
            StartCommand("\"" + folder.Path("other\\" + std::string(kGameProgramFile)) + "\" 300");
        HWND other = nullptr;
        REQUIRE(PumpUntil([&] { return (other = FindWindowA(kGameWindowClass, nullptr)) != nullptr; }, 30000));
        // The start is already recorded here, which makes the later count of one line meaningful.
        REQUIRE(folder.Exists("other\\game_starts.txt"));

        {
            StartPage page(folder, LargeDesktop(), "");
            FormStart->BtnMediumClick();
            CHECK(FormMain->Ended());
        }
        // Ours records its start beside itself; the other one saw no second start.
        CHECK(PumpUntil([&] { return folder.Exists("game_starts.txt"); }, 30000));
        CHECK(CountLines(folder.Read("other\\game_starts.txt")) == 1);
        // Both windows are there; closing ours leaves the other one.
        REQUIRE(PumpUntil(
            [&]
            {
                int windows = 0;
                // Walks the top-level windows of this class, each search going on behind the
                // window found last, until none is left.
                for (HWND w = FindWindowA(kGameWindowClass, nullptr); w;
                     w = FindWindowExA(nullptr, w, kGameWindowClass, nullptr))
                    ++windows;
                return windows == 2;
            },
            30000));
        for (HWND w = FindWindowA(kGameWindowClass, nullptr); w; w = FindWindowExA(nullptr, w, kGameWindowClass, nullptr))
            if (w != other)
                PostMessageA(w, WM_CLOSE, 0, 0);
        CHECK(PumpUntil(
            [&]
            {
                // Nothing behind the other window and the other window found first: together they
                // mean it is the last one of its class.
                return FindWindowExA(nullptr, other, kGameWindowClass, nullptr) == nullptr &&
                       FindWindowA(kGameWindowClass, nullptr) == other;
            },
            10000));
        PostMessageA(other, WM_CLOSE, 0, 0);
        WaitForSingleObject(process.hProcess, 5000);
        CloseHandle(process.hProcess);
    }

    TEST_CASE("start page: a game client that does not start is reported and the launcher stays")
    {
        // No client is put in this folder, so the start must fail.
        LauncherTestFolder folder("start_missing");
        DisplayMode mode;
        mode.width = 1024;
        mode.height = 768;
        mode.bits_per_pixel = 32;
        StartPage page(folder, mode, "");
        FormStart->BtnHighClick();
        CHECK_FALSE(FormMain->Ended());
        std::string shown = FormStart->MemoHelp->Text();
        // The text must open the memo. It is compared up to "error ", as the number after it comes
        // from the system.
        CHECK(shown.find("Unable to start the game ( KickvaleOnline.prg, error ") == 0);
        CHECK(folder.Read("update_errors.txt").find("(ERROR) Starting the game:") != std::string::npos);
        // The settings were still written.
        CHECK(folder.Ini("m3d_app.ini", "GRAPHICS", "QUALITY") == "2");

        // After a failed start the launcher is still usable, and Exit is what ends it.
        FormStart->BtnExitClick();
        CHECK(FormMain->Ended());
    }
}
