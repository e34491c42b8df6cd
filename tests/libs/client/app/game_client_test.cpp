// The game client itself, started from a copy of the game folder's files it reads at start.
// Each run has a caption of its own: the caption names the client's single-instance mutex, so
// clients of other tests running at the same time are never taken for a first instance.
#include "libs/client/app/m3d_startup_screen.h"
#include "libs/client/startup/xni_crash_guard.h"
#include "tests/GameClientCopy.h"
#include "tests/TestWorkFolder.h"
#include "tests/screen/window_picture.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace game_client_copy;

namespace
{
// A started client: its process and, once open, its main window.
struct client_run
{
    PROCESS_INFORMATION process = {};
    HWND window = nullptr;
};

// The game copied into the scratch folder under the caption; the program's path.
std::filesystem::path prepare(const TestScratchFolder& folder, const std::string& caption)
{
    const std::filesystem::path program = copy_game(folder.Root());
    set_ini(folder.Path("xni_app.ini"), "App", "Name", caption.c_str());
    return program;
}

// Starts the program in its folder (unattended, as the test main runs); false when it does
// not start.
bool start(const std::filesystem::path& program, const std::string& arguments, client_run& run)
{
    return start_client(program, arguments, run.process);
}

// Starts the program and waits for its window.
bool open(const std::filesystem::path& program, const std::string& caption, client_run& run)
{
    if (!start(program, "", run))
        return false;
    run.window = wait_client_window(run.process.dwProcessId, caption, 60000);
    return run.window != nullptr;
}

// Closes the window (when open) and waits for the end; the exit code.
DWORD finish(client_run& run, DWORD wait_ms = game_client_copy::CLIENT_EXIT_MS)
{
    if (run.window)
        PostMessageA(run.window, WM_CLOSE, 0, 0);
    DWORD code = 0xffffffff;
    if (WaitForSingleObject(run.process.hProcess, wait_ms) != WAIT_OBJECT_0)
        TerminateProcess(run.process.hProcess, 99);
    GetExitCodeProcess(run.process.hProcess, &code);
    CloseHandle(run.process.hThread);
    CloseHandle(run.process.hProcess);
    return code;
}

// Starts the program, waits for its window, closes it; the exit code.
DWORD open_and_close(const std::filesystem::path& program, const std::string& caption)
{
    client_run run;
    CHECK(open(program, caption, run));
    return finish(run);
}

// Where the pointer shows in a picture near a place (its hot spot, in a part of the screen
// where the menus draw no white): the box of its white pixels; false when there are none.
bool pointer_box(const WindowPicture& picture, POINT hot_spot, RECT& box)
{
    const PicturePixel white = {255, 255, 255};
    box = {picture.Width(), picture.Height(), -1, -1};
    const int left = std::max<int>(0, hot_spot.x - 8), right = std::min<int>(picture.Width(), hot_spot.x + 40);
    const int top = std::max<int>(0, hot_spot.y - 8), bottom = std::min<int>(picture.Height(), hot_spot.y + 40);
    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            if (!WindowPicture::IsNear(picture.At(x, y), white))
                continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box.right > 0;
}

// Moves the mouse pointer to a point of the window's client area. Under Wine this moves the
// display's own pointer (as a tool like xdotool does), which the client sees as mouse motion.
void move_mouse(HWND window, int x, int y)
{
    POINT at = {x, y};
    ClientToScreen(window, &at);
    SetCursorPos(at.x, at.y);
}

size_t count(const std::string& text, const std::string& part)
{
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

} // namespace

TEST_CASE("game client: the window opens and closing it ends the program with exit code 0, no leak")
{
    TestScratchFolder folder("game_client_run");
    const std::string caption = "Kickvale Online (run test)";
    const std::filesystem::path program = prepare(folder, caption);
    CHECK(open_and_close(program, caption) == 0);
    // The run ends with the engine's object counts in the report log, and every engine object
    // made during the run is gone again.
    const std::string report = folder.Read("xni_debug2.txt");
    CHECK(report.find("[Nimbus NiRefObject counts:  initial = ") == 0);
    CHECK(report.find("Application is leaking") == std::string::npos);
}

TEST_CASE("game client: the window is a pop-up with a caption bar and no system menu; closing it ends it with 0")
{
    TestScratchFolder folder("game_client_style");
    const std::string caption = "Kickvale Online (style test)";
    const std::filesystem::path program = prepare(folder, caption);
    client_run run;
    REQUIRE(open(program, caption, run));
    const DWORD style = DWORD(GetWindowLongA(run.window, GWL_STYLE));
    CAPTURE(style);
    CHECK((style & (WS_POPUP | WS_CAPTION)) == DWORD(WS_POPUP | WS_CAPTION));
    CHECK((style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CHILD)) == 0);
    // The client area keeps the screen's size.
    RECT client = {};
    GetClientRect(run.window, &client);
    CHECK(client.right == 1024);
    CHECK(client.bottom == 768);

    // The menus leave through their shut-down wipe.
    CHECK(finish(run) == 0);
}

TEST_CASE("game client: the crash switch leaves a dump under Log and exit code 3")
{
    TestScratchFolder folder("game_client_crash");
    const std::filesystem::path program = prepare(folder, "Kickvale Online (crash test)");
    client_run run;
    REQUIRE(start(program, "-crashtest", run));
    CHECK(finish(run) == DWORD(XNI_CRASH_EXIT_CODE));

    size_t dumps = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("Log"), error))
        if (entry.path().extension() == ".dmp")
            ++dumps;
    CHECK(dumps == 1);
}

TEST_CASE("game client: a second instance logs to the second-instance files")
{
    TestScratchFolder folder("game_client_second");
    const std::string caption = "Kickvale Online (second instance test)";
    const std::filesystem::path program = prepare(folder, caption);
    set_ini(folder.Path("xni_app.ini"), "App", "debug", "1");

    client_run first, second;
    REQUIRE(open(program, caption, first));
    // The first window exists only after the mutex was taken.
    CHECK(start(program, "", second));
    second.window = wait_client_window(second.process.dwProcessId, caption, 60000);
    CHECK(second.window != nullptr);
    CHECK(finish(second) == 0);
    CHECK(finish(first) == 0);

    // The second names the first in the shared error log, then switches: each writes its own
    // missing-pack line and its debug lines to its own files.
    const std::string errors = folder.Read("xni_error.txt");
    CHECK(count(errors, "<" + caption +
                            "> already exist, redirecting logs to xni_debug2.txt and xni_error2.txt") == 1);
    CHECK(count(errors, "failed to open virtual file") == 1);
    CHECK(count(folder.Read("xni_error2.txt"), "failed to open virtual file") == 1);
    CHECK(count(folder.Read("xni_debug.txt"), "Init font done") == 1);
    CHECK(count(folder.Read("xni_debug2.txt"), "Init font done") == 1);
}

TEST_CASE("game client: the start-up keys missing from xni_app.ini are written back")
{
    TestScratchFolder folder("game_client_ini");
    const std::string caption = "Kickvale Online (ini test)";
    const std::filesystem::path program = copy_game(folder.Root());
    // Only the caption and the windowed depth (a missing depth would ask for full screen).
    folder.Write("xni_app.ini", "[App]\r\nName=" + caption + "\r\ndepth=0\r\n");
    CHECK(open_and_close(program, caption) == 0);

    struct key
    {
        const char *section, *name, *value;
    };
    const key keys[] = {
        {"App", "width", "640"},
        {"App", "height", "480"},
        {"App", "debug", "0"},
        {"App", "render_when_inactive", "1"},
        {"App", "Dialog", "0"},
        {"App", "Renderer", "0"},
        {"App", "Specular", "0"},
        {"App", "Alpha", "0"},
        {"App", "Dither", "0"},
        {"App", "stats", "<missing>"},
        {"Framerate", "PositionX", "0"},
        {"Framerate", "PositionY", "0"},
        {"Framerate", "OnOff", "1"},
        {"Ascii", "File", "ascii2.img"},
        {"Ascii", "XOffset", "-1"},
        {"Ascii", "YOffset", "-1"},
        {"Ascii", "XSize", "-1"},
        {"Ascii", "YSize", "-1"},
        {"Ascii", "CharWidth", "-1"},
        {"Ascii", "CharHeight", "-1"},
        {"App", "Name", caption.c_str()},
        {"App", "depth", "0"},
    };
    for (const key& k : keys)
    {
        CAPTURE(std::string(k.section) + "/" + k.name);
        CHECK(get_ini(folder.Path("xni_app.ini"), k.section, k.name) == k.value);
    }
}

// The console's background leaves the screen when the shell starts, so the console is checked by
// its log.
TEST_CASE("game client: the console loads the ascii set and lays its grid over the screen")
{
    TestScratchFolder folder("game_client_console");
    const std::string caption = "Kickvale Online (console test)";
    const std::filesystem::path program = prepare(folder, caption);
    set_ini(folder.Path("xni_app.ini"), "App", "debug", "1");
    CHECK(open_and_close(program, caption) == 0);

    // All six sizes -1: the whole 1024 x 768 screen in cells of 16 x 16 pixels.
    const std::string debug = folder.Read("xni_debug.txt");
    CHECK(debug.find("Font <ascii2.img> selected") != std::string::npos);
    CHECK(debug.find("Init font done") != std::string::npos);
    CHECK(debug.find("opening the console (16,16)") != std::string::npos);
    CHECK(folder.Read("xni_error.txt").find("could not be created") == std::string::npos);
}

// The picture of the running client: its menus with the client's own pointer, drawn where the
// mouse is and following it (two places of the world screen without white).
TEST_CASE("game client: the picture shows the client's pointer at the mouse and moves it with the mouse")
{
    TestScratchFolder folder("game_client_pointer");
    const std::string caption = "Kickvale Online (pointer test)";
    const std::filesystem::path program = prepare(folder, caption);
    client_run run;
    CHECK(open(program, caption, run));
    // On top of other tests' windows, so that the mouse is over the client.
    SetWindowPos(run.window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    HWND render = FindWindowExA(run.window, nullptr, "Nimbus Application", nullptr);
    CHECK(render);

    const POINT places[] = {{150, 400}, {700, 560}};
    RECT boxes[2] = {};
    bool shown = true;
    for (int i = 0; i < 2 && shown; ++i)
    {
        CAPTURE(i);
        WindowPicture picture;
        bool taken = false;
        const DWORD start = GetTickCount();
        do
        {
            move_mouse(render, places[i].x, places[i].y);
            Sleep(100);
            taken = picture.Take(render);
            shown = taken && pointer_box(picture, places[i], boxes[i]) && std::abs(boxes[i].left - places[i].x) < 8 &&
                    std::abs(boxes[i].top - places[i].y) < 8;
        } while (!shown && GetTickCount() - start < 30000);
        CAPTURE(taken);
        CAPTURE(boxes[i].left);
        CAPTURE(boxes[i].top);
        CHECK(shown);
        if (!shown)
            break;
        // A pointer-sized arrow.
        CHECK(boxes[i].right - boxes[i].left >= 6);
        CHECK(boxes[i].right - boxes[i].left <= 32);
        CHECK(boxes[i].bottom - boxes[i].top >= 12);
        CHECK(boxes[i].bottom - boxes[i].top <= 32);
    }
    if (shown)
    {
        // The arrow keeps its shape and its place against the mouse.
        CHECK(boxes[1].left - boxes[0].left == places[1].x - places[0].x);
        CHECK(boxes[1].top - boxes[0].top == places[1].y - places[0].y);
        CHECK(boxes[1].right - boxes[1].left == boxes[0].right - boxes[0].left);
    }
    CHECK(finish(run) == 0);
}

// The running client's picture from its first frame: the start-up picture (the forge's pitch on
// grass) with the progress bar filling from its left end, then the menus.
// The bar spans the length the last start saved: the first start saves it, the second is watched
// (a bar scaled to the default 20 s would not move in a start this short).
TEST_CASE("game client: a start saves its length; the next shows the start-up screen with its bar filling")
{
    TestScratchFolder folder("game_client_startup");
    const std::string caption = "Kickvale Online (start-up test)";
    const std::filesystem::path program = prepare(folder, caption);
    CHECK(open_and_close(program, caption) == 0);
    const std::string saved = get_ini(folder.Path("m3d_app.ini"), "App", "startup");
    CHECK(saved.find_first_not_of("0123456789") == std::string::npos);
    CHECK(std::atoi(saved.c_str()) >= 1);

    WindowPictureWatch watch;
    // Long enough for the whole start-up, which builds the match as well as the menus (on a
    // machine loaded by a whole test run, more than 9 s).
    REQUIRE(watch.Start(1024, 768, 14));
    client_run run;
    CHECK(open(program, caption, run));
    const std::vector<WindowPicture> frames = watch.Finish();
    // Past the start-up picture (the menus, or the black before they reveal): waited for, as a
    // machine loaded by a whole test run may still be starting when the watch ends.
    const PicturePixel grass = {0x2E, 0x7D, 0x32};
    const HWND render = run.window ? wait_render_window(run.window, 60000) : nullptr;
    bool past_start_up = false;
    for (const DWORD started = GetTickCount(); render && !past_start_up && GetTickCount() - started < 120000;)
    {
        WindowPicture now;
        past_start_up = now.Take(render) && !WindowPicture::IsNear(now.At(8, 8), grass);
        if (!past_start_up)
            Sleep(200);
    }
    CHECK(past_start_up);
    CHECK(finish(run) == 0);

    // The bar: 400 x 20 from x 312, its top 640 in a window; the fill: the body colour of the
    // forge's fill picture (E0B830) tinted by the bar's fill colour (0.8, 0.8, 0.3).
    const PicturePixel fill = {179, 147, 14};
    const int bar_left = 312;
    const int bar_width = 400;
    const int bar_middle = m3d_startup_bar_y(true) + 10;
    std::vector<int> fills;
    for (const WindowPicture& frame : frames)
    {
        if (!WindowPicture::IsNear(frame.At(8, 8), grass))
            continue;
        // The filled part is one run from the bar's left end.
        const int filled = frame.CountNear(bar_left, bar_middle, bar_left + bar_width, bar_middle + 1, fill);
        CHECK(frame.CountNear(bar_left, bar_middle, bar_left + 8 + filled, bar_middle + 1, fill) == filled);
        fills.push_back(filled);
    }
    REQUIRE_FALSE(frames.empty());
    REQUIRE_FALSE(fills.empty());
    // The bar fills towards the saved length. A start that runs past it (a loaded machine) takes
    // the next whole second as its length, so the bar steps back once, to at least
    // saved / (saved + 1) of its width, and fills on from there.
    const int expected = std::atoi(saved.c_str());
    const int overrun_floor = bar_width * expected / (expected + 1);
    for (size_t i = 1; i < fills.size(); ++i)
    {
        CAPTURE(i);
        CHECK((fills[i] >= fills[i - 1] || fills[i] >= overrun_floor));
    }
    CHECK(fills.back() > 0);
    CHECK(fills.back() < bar_width);
    if (fills.size() > 1)
        CHECK(fills.back() > fills.front());
}

// The settings manager of the running client: the region's language code from the shared
// "m3d_app.ini" (the launcher's [LANGUAGE] region NL) and the menu fonts of its [FontFiles].
TEST_CASE("game client: the settings manager takes the region's language and loads the six menu fonts")
{
    TestScratchFolder folder("game_client_settings");
    const std::string caption = "Kickvale Online (settings test)";
    const std::filesystem::path program = prepare(folder, caption);
    CHECK(open_and_close(program, caption) == 0);

    const std::string errors = folder.Read("xni_error.txt");
    CHECK(count(errors, "    m_curlanguage  : NL") == 1);
    for (const char* file : {"font10", "font12", "font12b", "font12b1s", "font16b", "font24b"})
    {
        CAPTURE(file);
        CHECK(count(errors, std::string("font loaded: data\\menus\\fonts\\") + file + ".img") == 1);
    }
    CHECK(count(errors, "font not loaded") == 0);
}
