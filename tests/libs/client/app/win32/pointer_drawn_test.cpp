// The software pointer drawn on a real device, moved by mouse messages posted to the render
// window and dispatched to the shell's window procedure, as the client's message loop does.
#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/m3d_window_procs.h"
#include "tests/libs/client/app/win32/drawn_client.h"

#include <doctest/doctest.h>

namespace
{
// The shell's procedure on the test window while it lives (no main window: no keyboard one).
struct ShellWindowProcs
{
    ShellWindowProcs(c_m3d_app& shell, HWND render_window)
    {
        m3d_subclass_window_procs(&shell, nullptr, render_window);
    }
    ~ShellWindowProcs() { m3d_restore_window_procs(); }
};

void post_mouse_move(HWND window, int x, int y)
{
    REQUIRE(PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)));
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool is_pointer(const Dx8Pixel& p)
{
    return SameColour(p, 255, 255, 0);
}

// The pointer's 32 x 32 square with the hot spot (4, 1) at (x, y): its corners drawn, the
// pixels just outside them not (as far as they lie on the screen).
void check_pointer_at(ClientScreen& screen, int x, int y)
{
    CAPTURE(x);
    CAPTURE(y);
    const auto check = [&](int dx, int dy, bool drawn)
    {
        const int px = x - 4 + dx;
        const int py = y - 1 + dy;
        if (px < 0 || py < 0 || px >= ClientScreen::WIDTH || py >= ClientScreen::HEIGHT)
            return;
        const Dx8Pixel p = screen.pixel(px, py);
        CHECK_MESSAGE((drawn ? is_pointer(p) : p.sum() == 0), px, ",", py, ": ", Describe(p));
    };
    for (const auto& inside : {std::pair<int, int>{0, 0}, {31, 0}, {0, 31}, {31, 31}, {16, 16}})
        check(inside.first, inside.second, true);
    for (const auto& outside : {std::pair<int, int>{-1, 0}, {0, -1}, {32, 31}, {31, 32}})
        check(outside.first, outside.second, false);
}
} // namespace

TEST_CASE(
    "drawn pointer: mouse messages to the render window move it, drawn at its hot spot; hidden on request")
{
    ClientScreen screen;
    DrawnClientApp app(screen);
    WriteClientPicture("Data/Menus/Graphics/pointer.tga", "colour y FFFF00FF\nscale 32\ny\n");
    c_m3d_app shell;
    c_m3d_mouse& mouse = shell.get_mouse();
    mouse.set_screen(&app); // what the shell's init hands it
    REQUIRE(mouse.init(screen.window, &app.get_texture_pool()) == 0); // the default picture
    mouse.show();
    ShellWindowProcs procs(shell, screen.window);

    struct move
    {
        int x, y;
    };
    const move moves[] = {{100, 50}, {700, 400}, {4, 1}, {1010, 760}};
    const move* last = nullptr;
    for (const move& m : moves)
    {
        post_mouse_move(screen.window, m.x, m.y);
        CHECK(mouse.get_x() == m.x);
        app.draw_unshown();
        check_pointer_at(screen, m.x, m.y);
        // Nothing stays where it was before.
        if (last)
        {
            const Dx8Pixel before = screen.pixel(last->x + 10, last->y + 10);
            CHECK_MESSAGE(before.sum() == 0, Describe(before));
        }
        app.show();
        last = &m;
    }

    // Hidden, it is not drawn, though it still follows the mouse; shown, it is back there.
    mouse.hide();
    post_mouse_move(screen.window, 300, 200);
    app.draw_unshown();
    const std::vector<Dx8Pixel> hidden = screen.Read(296, 199, 328, 231);
    app.show();
    int drawn = 0;
    for (const Dx8Pixel& p : hidden)
        drawn += p.sum() != 0;
    CHECK(drawn == 0);
    mouse.show();
    app.draw_unshown();
    check_pointer_at(screen, 300, 200);
    app.show();
}
