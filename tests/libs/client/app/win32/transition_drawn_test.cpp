// The request sequence hide pointer, cover, switch drawn on a real device: the shell runs a
// state whose menu manager works through the requests and whose frames the test reads.
#include "libs/client/app/c_m3d_app.h"
#include "libs/client/menu_manager/c_menu_manager.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/client/engines/ini/m3d_utils.h"
#include "libs/client/engines/xni_services.h"
#include "tests/libs/client/app/win32/drawn_client.h"

#include <doctest/doctest.h>

namespace
{
float g_ms = 100000.0f;

float clock_ms()
{
    return g_ms;
}
float clock_seconds()
{
    return g_ms / 1000.0f;
}

// The menus' and the tiles' clocks stand still unless the test moves them.
struct StillClocks
{
    explicit StillClocks(xni_services& services)
    {
        services.clock = clock_ms;
        services.effect_clock = clock_seconds;
    }
};

// In the menus' place: each frame its manager's update, then the client's frame (left
// unshown for the test to read).
class ManagerState : public c_m3d_state
{
public:
    DrawnClientApp* app = nullptr;
    c_menu_manager manager;
    int left = 0;

    int update() override
    {
        manager.update();
        app->draw_unshown();
        return 1;
    }
    int leave() override
    {
        ++left;
        return c_m3d_state::leave();
    }
};

// The full-screen wipe's tile (column, row) of 24 x 24 over the 1024 x 768 screen.
int tile_left(int column)
{
    return static_cast<int>(column * (1024.0f / 24.0f) + 0.5f);
}
int tile_top(int row)
{
    return row * 32;
}
// Inside the centre wipe (the logo's 384 x 384 at (320, 192)).
bool under_logo(int x, int y)
{
    return x >= 320 && x < 704 && y >= 192 && y < 576;
}

const int ORANGE[3] = {255, 128, 0}; // the background picture's left half
const int YELLOW[3] = {255, 255, 0}; // its right half
const int CYAN[3] = {0, 255, 255};   // the logo

struct Frame
{
    std::vector<Dx8Pixel> pixels;
    const Dx8Pixel& at(int x, int y) const { return pixels[static_cast<size_t>(y * 1024 + x)]; }
};

// One frame of the shell at the time given, read before it is shown.
Frame run_frame(c_m3d_app& shell, DrawnClientApp& app, ClientScreen& screen, float ms)
{
    g_ms = ms;
    CHECK(shell.frame() == 0);
    Frame frame{screen.Read(0, 0, 1024, 768)};
    app.show();
    return frame;
}

// Frames every 20 ms, as the client runs them (a tile's next step starts at the frame that
// finds its last one over), up to the time given; the last one is read.
Frame run_until(c_m3d_app& shell, DrawnClientApp& app, ClientScreen& screen, float ms)
{
    for (; g_ms + 20.0f < ms; g_ms += 20.0f)
    {
        CHECK(shell.frame() == 0);
        app.show();
    }
    return run_frame(shell, app, screen, ms);
}

bool has(const Dx8Pixel& p, const int* colour)
{
    return SameColour(p, colour[0], colour[1], colour[2]);
}
} // namespace

TEST_CASE(
    "drawn transition: hide pointer, cover, switch: the tiles come in column by column, cover all, then "
    "the state switches")
{
    ClientScreen screen;
    DrawnClientApp app(screen);
    StillClocks clocks(app.get_services());
    WriteClientPicture("Data/Menus/Graphics/pointer.tga", "colour w FFFFFFFF\nscale 32\nw\n");
    WriteClientPicture("Data/Game/Graphics/achtergrond.tga",
                       "colour o FF8000FF\ncolour y FFFF00FF\nscale 32\noy\n");
    WriteClientPicture("Data/Game/Graphics/logo_main_alpha_glow.tga", "colour c 00FFFFFF\nscale 16\nc\n");
    WriteClientPicture("Data/Game/Graphics/lrm logo.tga", "colour m FF00FFFF\nscale 16\nm\n");
    WriteClientPicture("Data/Game/Graphics/shutdown.tga", "colour w FFFFFFFF\nscale 16\nw\n");

    // The shell's parts as its start makes them: pointer, wipes with the screen pictures, the
    // menus' state current.
    c_m3d_app shell;
    shell.set_services(&app.get_services());
    shell.get_mouse().set_screen(&app);
    REQUIRE(shell.get_mouse().init(screen.window, &app.get_texture_pool()) == 0);
    shell.get_transitions().set_services(&app.get_services());
    REQUIRE(shell.get_transitions().init() == 0);
    const m3d_screen_names& names = shell.get_startup_screen().get_names();
    c_xni_texture_pool& pool = app.get_texture_pool();
    c_m3d_transitions::pictures pictures;
    pictures.background = pool.get_texture(m3d_graphics_path(names.background.c_str()).c_str());
    pictures.logo = pool.get_texture(m3d_graphics_path(names.logo.c_str()).c_str());
    pictures.maker_logo = pool.get_texture(m3d_graphics_path(names.maker_logo.c_str()).c_str());
    pictures.shutdown = pool.get_texture(m3d_graphics_path(names.shutdown.c_str()).c_str());
    REQUIRE(pictures.background);
    shell.get_transitions().set_pictures(pictures);

    m3d_owned_state_slot<ManagerState> menus;
    m3d_state_context context;
    context.app = &shell;
    REQUIRE(menus.init(context) == 0);
    ManagerState& state = menus.get_owned();
    state.app = &app;
    REQUIRE(state.manager.init(&shell, &shell.get_mouse(), screen.renderer, 1024, 768) == 0);
    state.manager.set_random_seed(2); // the cover's pattern: columns from the sides inward
    shell.set_state_slots(&menus, nullptr);
    shell.switch_state(M3D_STATE_MENU);

    // The pointer shows where the mouse is.
    shell.get_mouse().show();
    shell.on_mouse_move(204, 101);
    const Frame before = run_frame(shell, app, screen, g_ms);
    CHECK_MESSAGE(SameColour(before.at(210, 110), 255, 255, 255), Describe(before.at(210, 110)));

    state.manager.request(nullptr, MENU_REQUEST_HIDE_POINTER, 0, 0);
    state.manager.request(nullptr, MENU_REQUEST_COVER, c_menu_manager::REQUEST_WAIT, 0);
    state.manager.request(nullptr, MENU_REQUEST_SWITCH_STATE, 2, M3D_STATE_GAME);

    // The cover starts: pointer gone, every tile still parked off the screen.
    const float start = g_ms + 10.0f;
    const Frame first = run_frame(shell, app, screen, start);
    CHECK_FALSE(shell.get_mouse().is_shown());
    int lit = 0;
    for (const Dx8Pixel& p : first.pixels)
        lit += p.sum() != 0;
    CHECK(lit == 0);

    // Part-way (1.46 s): the outer columns (in from 0.51 s, grown in at most 0.9 s) cover
    // their tiles; the middle ones (in from 0.84 s) are still growing from their centres.
    const Frame partway = run_until(shell, app, screen, start + 1460.0f);
    for (int row = 0; row < 24; ++row)
    {
        CAPTURE(row);
        const int top = tile_top(row);
        for (const int column : {0, 23})
        {
            const int left = tile_left(column);
            const int* colour = column < 12 ? ORANGE : YELLOW;
            const Dx8Pixel& centre = partway.at(left + 21, top + 16);
            CHECK_MESSAGE(has(centre, colour), column, " centre: ", Describe(centre));
            // (At the screen's edges the picture repeats: its two halves blend there.)
            for (const auto& corner : {std::pair<int, int>{1, 1}, {41, 30}})
            {
                const Dx8Pixel& p = partway.at(left + corner.first, top + corner.second);
                CHECK_MESSAGE((p.r >= 249 && p.g >= 122 && p.b <= 6), column, " corner: ", Describe(p));
            }
        }
        if (under_logo(512, top + 16))
            continue;
        for (const int column : {11, 12})
        {
            const int left = tile_left(column);
            const Dx8Pixel& corner = partway.at(left + 1, top + 1);
            const Dx8Pixel& far_corner = partway.at(left + 41, top + 30);
            const Dx8Pixel& centre = partway.at(left + 21, top + 16);
            CHECK_MESSAGE(corner.sum() == 0, column, " corner: ", Describe(corner));
            CHECK_MESSAGE(far_corner.sum() == 0, column, " far corner: ", Describe(far_corner));
            CHECK_MESSAGE(centre.r > 40, column, " centre: ", Describe(centre));
        }
    }
    CHECK(shell.get_current_id() == M3D_STATE_MENU);

    // Near the end of the cover (1.9 s) every tile covers its part: the picture's left half
    // on the left, its right half on the right, the logo in the middle; no pointer over it.
    const Frame covered = run_until(shell, app, screen, start + 1880.0f);
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 24; ++column)
        {
            const int x = tile_left(column) + 21;
            const int y = tile_top(row) + 16;
            const int* colour = under_logo(x, y) ? CYAN : (column < 12 ? ORANGE : YELLOW);
            CHECK_MESSAGE(has(covered.at(x, y), colour), column, ",", row, ": ", Describe(covered.at(x, y)));
        }
    CHECK_MESSAGE(has(covered.at(210, 110), ORANGE), Describe(covered.at(210, 110)));
    CHECK(shell.get_current_id() == M3D_STATE_MENU);
    CHECK(state.left == 0);

    // The frame after the one that ends the cover switches; the screen stays covered.
    while (shell.get_current_id() == M3D_STATE_MENU && g_ms < start + 2000.0f)
        run_frame(shell, app, screen, g_ms + 20.0f);
    CHECK(g_ms > start + 1900.0f);
    CHECK(g_ms <= start + 1940.0f);
    CHECK(shell.get_current_id() == M3D_STATE_GAME);
    CHECK(shell.get_previous_id() == M3D_STATE_MENU);
    CHECK(state.left == 1);
    CHECK(state.manager.get_request_count() == 0);
    app.draw_unshown();
    const Dx8Pixel still = screen.pixel(tile_left(2) + 21, 16);
    app.show();
    CHECK_MESSAGE(has(still, ORANGE), Describe(still));
}
