/*
 * Runs single wipes and whole transitions against a test clock and reads the outcome from tile
 * places, step durations and the screen's polygon count. TransitionFixture ties one screen,
 * picture pool and set of services to a c_m3d_transitions, which fills the screen with 24 x 24
 * tiles and adds two grids of 16 x 16. A test starts a pattern, advances the clock and then calls
 * an update, since tiles react to passed time there. A step duration of n lasts (n + 1) / 100 s,
 * so 77 reads back as 0.78.
 */
#include "libs/client/engines/shell/c_m3d_transitions.h"
#include "libs/client/engines/shell/m3d_wipe_programs.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

namespace
{
float effect_clock()
{
    // The float divisor keeps fractions of a second: 200 ms must read as 0.2, or steps shorter
    // than a second would show no progress.
    return TestClockMs() / 1000.0f;
}

// The transitions get a pointer to the services inside menus, so menus is declared first and is
// destroyed last.
struct TransitionFixture
{
    MenuFixture menus{1024, 768};
    c_m3d_transitions transitions;

    TransitionFixture()
    {
        menus.services.effect_clock = &effect_clock;
        transitions.set_services(&menus.services);
        REQUIRE(transitions.init() == 0);
        c_m3d_transitions::pictures pictures;
        pictures.background = menus.pool.get_texture("background_256x256.tga");
        pictures.logo = menus.pool.get_texture("logo_128x128.tga");
        pictures.maker_logo = menus.pool.get_texture("maker_128x32.tga");
        pictures.shutdown = menus.pool.get_texture("shutdown_256x256.tga");
        transitions.set_pictures(pictures);
    }
};
} // namespace

TEST_CASE("wipe: size checks, grid geometry and blocks that must lie in the grid")
{
    MenuFixture fixture;
    c_m3d_wipe wipe;
    wipe.set_services(&fixture.services);
    // Zero columns are refused, and the error line prints the pixel size rather than the grid. The
    // wipe stays uninitialised, which the next start_all answers with 0 without doing anything.
    CHECK(wipe.init(0, 5, 10, 20, 300, 200) == 10000);
    CHECK(MenuFixture::TakeErrors().find("illegal size 300,200") != std::string::npos);
    const m3d_wipe_programs programs;
    CHECK(wipe.start_all(programs.cover, nullptr) == 0); // not initialised: nothing

    REQUIRE(wipe.init(4, 2, 10, 20, 100, 50) == 0);
    // 100 x 50 pixels in 4 x 2 tiles gives 25 x 25 each, so tile (1, 1) lies at 10 + 25 and 20 +
    // 25.
    CHECK(wipe.get_tile(1, 1).get_x() == 35);
    CHECK(wipe.get_tile(1, 1).get_y() == 45);
    CHECK(wipe.get_tile(1, 1).get_width() == 26); // 25 + 1

    REQUIRE(wipe.start_all(programs.reveal, nullptr) == 0);
    CHECK(fixture.screen.polygon_count() == 8);
    CHECK(wipe.get_tile(3, 1).get_x() == 85);
    // The extra pixel of width from init is gone once the reveal has placed the tiles.
    CHECK(wipe.get_tile(3, 1).get_width() == 25);

    // A block one column too wide changes nothing.
    CHECK(wipe.restart_block(programs.cover, nullptr, 1, 0, 4, 1, false) == 10000);
    // Row -1 is refused as well, although the block is only one tile in size.
    CHECK(wipe.restart_block(programs.cover, nullptr, 0, -1, 1, 1, false) == 10000);
    CHECK(wipe.get_tile(1, 0).get_duration() == doctest::Approx(0.36f)); // still the reveal's first step

    // A mapped block spreads the picture, one part per tile, rows from v = 0.01.
    CHECK(wipe.restart_block(programs.cover, nullptr, 2, 0, 2, 2, true) == 0);
    // Tile (3, 1) is the second column and second row of the 2 x 2 block, so u is 1/2 and v is
    // 0.01 + 1/2.
    const NiPoint2* uv = wipe.get_tile(3, 1).get_decal().get_texture_coords();
    CHECK(uv[c_xni_decal::TOP_LEFT].x == doctest::Approx(0.5f));
    CHECK(uv[c_xni_decal::TOP_LEFT].y == doctest::Approx(0.51f));

    wipe.stop();
    CHECK(fixture.screen.polygon_count() == 0);
}

TEST_CASE("covering transition: every tile in layer 1, the first durations written carry over")
{
    TransitionFixture f;
    REQUIRE(f.transitions.start_transition(1, 0) == 0);
    CHECK(f.menus.screen.polygon_count() == 24 * 24 + 2 * 16 * 16);
    CHECK(f.menus.screen.layer_of(f.transitions.get_full_screen().get_tile(5, 5).get_decal().get_polygon()) ==
          1);
    // Starting a pattern writes durations into the programs held by the transitions object, and
    // they stay there for the next pattern.
    CHECK(f.transitions.get_programs().cover[0].duration == 77);
    CHECK(f.transitions.get_programs().cover_logo[0].duration == 43);
    CHECK(f.transitions.get_programs().cover_logo2[0].duration == 43);
    // The innermost ring started last with the longest park.
    CHECK(f.transitions.get_full_screen().get_tile(11, 11).get_duration() == doctest::Approx(0.78f));
    // A tile fixes its duration when its step starts: the outer ring keeps 0.51 s although the
    // shared step was later raised to 77.
    CHECK(f.transitions.get_full_screen().get_tile(0, 0).get_duration() == doctest::Approx(0.51f));

    // A following pattern 0 parks the full-screen tiles for 0.78 s and the logos for 0.44 s.
    REQUIRE(f.transitions.start_transition(0, 0) == 0);
    CHECK(f.menus.screen.polygon_count() == 24 * 24 + 2 * 16 * 16);
    CHECK(f.transitions.get_full_screen().get_tile(3, 12).get_duration() == doctest::Approx(0.78f));
    CHECK(f.transitions.get_full_screen().get_tile(3, 0).get_duration() == doctest::Approx(0.36f));
    CHECK(f.transitions.get_centre().get_tile(0, 0).get_duration() == doctest::Approx(0.44f));

    // Pattern 4: a frame's corner tile slides in from the side, its neighbour drops in.
    REQUIRE(f.transitions.start_transition(4, 0) == 0);
    c_m3d_wipe& full = f.transitions.get_full_screen();
    MenuFixture::Advance(500); // past the park
    // Two updates are needed: this one carries the tiles out of the park step, and the one 200 ms
    // later shows them partway through the move.
    full.update();
    MenuFixture::Advance(200);
    full.update();
    c_xni_decal& corner = full.get_tile(1, 1).get_decal();
    c_xni_decal& top = full.get_tile(2, 1).get_decal();
    // Tiles are 1024 / 24 wide and 32 high. The corner already has its final row, y = 32, while
    // its neighbour already has its final column, x = 2 * 1024 / 24 = 85, and is still above its
    // row.
    CHECK(corner.get_x() < 43);
    CHECK(corner.get_y() == 32);
    CHECK(top.get_x() == 85);
    CHECK(top.get_y() < 32);

    CHECK(f.transitions.stop_wipes() == 0);
    CHECK(f.menus.screen.polygon_count() == 0);
}

TEST_CASE("transitions: a missing picture refuses the whole transition")
{
    TransitionFixture f;
    c_m3d_transitions::pictures pictures;
    pictures.background = f.menus.pool.get_texture("background_256x256.tga");
    pictures.logo = f.menus.pool.get_texture("logo_128x128.tga");
    f.transitions.set_pictures(pictures); // no maker logo, no shut-down picture
    CHECK(f.transitions.start_transition(0, 0) == 10000);
    CHECK(f.transitions.start_transition_b(2) == 10000);
    // Both calls fail before a tile enters a layer, so no half-built transition is left on the
    // screen.
    CHECK(f.menus.screen.polygon_count() == 0);
    CHECK(MenuFixture::TakeErrors().find("logo or black texture not found") != std::string::npos);

    c_m3d_transitions bare; // wipes never made
    CHECK(bare.stop_wipes() == 10000);
    CHECK(bare.update_wipes() == 10000);
}

TEST_CASE("revealing transition: tiles leave their layer when their programs end")
{
    TransitionFixture f;
    REQUIRE(f.transitions.start_transition_b(0) == 0);
    CHECK(f.menus.screen.polygon_count() == 24 * 24 + 2 * 16 * 16);
    CHECK(f.transitions.get_full_screen().get_tile(7, 7).get_duration() == doctest::Approx(0.36f));
    // The second pattern starts over the running first one, without a stop between them.
    REQUIRE(f.transitions.start_transition_b(2) == 0);
    CHECK(f.transitions.get_programs().reveal[0].duration == 78);
    CHECK(f.transitions.get_programs().reveal_logo[0].duration == 80);
    // Sixty frames of 100 ms make 6 s, enough for the programs to end. No stop_wipes is called, so
    // the empty screen comes from the tiles leaving by themselves.
    for (int frame = 0; frame < 60; ++frame)
    {
        MenuFixture::Advance(100);
        f.transitions.update_wipes();
    }
    CHECK(f.menus.screen.polygon_count() == 0);
}
