// The real game client in a fed match ("-match play"): Escape asks the quit question, and a click
// on the dialog's no, down and up together as a quick click gives them, closes it and the match
// goes on, also while the user's own pointer is hidden (before open play).
#include "tests/libs/client/match_app/win32/match_client.h"
#include "tests/screen/window_picture.h"

#include <doctest/doctest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace
{
// The quit dialog's panel once it has slid in, and its no button's middle.
const int PANEL_LEFT = 548, PANEL_TOP = 288, PANEL_RIGHT = 1000, PANEL_BOTTOM = 480;
const int NO_X = 548 + 244 + 56, NO_Y = 288 + 136 + 16;

// Whether the dialog stands in its place: its navy panel over most of it (the match's own
// pictures never show that there).
bool quit_dialog_shown(const WindowPicture& p)
{
    int navy = 0, all = 0;
    for (int y = PANEL_TOP + 32; y < PANEL_BOTTOM - 20; y += 4)
        for (int x = PANEL_LEFT + 32; x < PANEL_RIGHT - 20; x += 4)
        {
            const PicturePixel c = p.At(x, y);
            ++all;
            navy += c.b > c.r + 30 && c.b > c.g + 20 && c.r < 60 ? 1 : 0;
        }
    return navy * 2 > all;
}
} // namespace

TEST_CASE("real client with -match play: a short click on the quit dialog's no closes it")
{
    TestScratchFolder folder("match_client_quit");
    const std::string caption = "Kickvale Online (match quit test)";
    const std::filesystem::path program = match_client::prepare(folder, caption);
    match_client::run client;
    REQUIRE(match_client::open(program, "-match play", caption, client));
    const HWND render = game_client_copy::wait_render_window(client.window, 60000);
    REQUIRE(render);
    const auto shown = [&]
    {
        WindowPicture picture;
        return picture.Take(render) && picture.Width() == 1024 && quit_dialog_shown(picture);
    };
    CAPTURE(match_client::tail(folder.ReadText("xni_error.txt")));
    // The match under way: its debug log tells of the HUD.
    REQUIRE(match_client::wait_for([&] { return folder.ReadText("xni_debug.txt").find("Init Game GUI") != std::string::npos; },
                     60000));
    // Asked as soon as the match can ask it (the kick-off's walk on, where the user has no
    // action and so no pointer of his own), and asked again: each time a click whose down and
    // up come together answers no.
    const std::string no_answer = "modal result for dialog: (1) c_game_quit";
    for (int ask = 0; ask < 2; ++ask)
    {
        CAPTURE(ask);
        REQUIRE(match_client::wait_for(
            [&]
            {
                PostMessageA(client.window, WM_KEYDOWN, VK_ESCAPE, 1);
                PostMessageA(client.window, WM_KEYUP, VK_ESCAPE, 0xC0000001);
                return match_client::wait_for(shown, 4000);
            },
            60000));
        // Well after its slide: the buttons take clicks.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const size_t answers = match_client::count(folder.ReadText("xni_debug.txt"), no_answer);
        PostMessageA(render, WM_MOUSEMOVE, 0, MAKELPARAM(NO_X, NO_Y));
        PostMessageA(render, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(NO_X, NO_Y));
        PostMessageA(render, WM_LBUTTONUP, 0, MAKELPARAM(NO_X, NO_Y));
        CHECK(match_client::wait_for([&] { return !shown(); }, 10000));
        CHECK(match_client::count(folder.ReadText("xni_debug.txt"), no_answer) == answers + 1);
    }
    // No was the answer: the match goes on.
    CHECK(WaitForSingleObject(client.process.hProcess, 0) == WAIT_TIMEOUT);
    // Closing asks the quit question again and nobody answers it: the client is ended.
    match_client::finish(client, 3000);
}
