#include "libs/client/engines/shell/c_m3d_mouse.h"
#include "libs/client/engines/shell/c_m3d_progress_bar.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

namespace
{
bool g_cursor_known = true;
bool g_over_window = true;

bool test_cursor(void*, bool& over_window)
{
    over_window = g_over_window;
    return g_cursor_known;
}

int layer_of(MenuFixture& fixture, c_xni_decal& decal)
{
    return fixture.screen.layer_of(decal.get_polygon());
}
} // namespace

TEST_CASE("pointer: without its picture it refuses to start")
{
    MenuFixture fixture;
    c_m3d_mouse mouse;
    mouse.set_screen(&fixture.screen);
    CHECK(mouse.init(nullptr, &fixture.pool) == 10000); // the test pool has no such picture
    CHECK(MenuFixture::TakeErrors().find("could not set texture") != std::string::npos);
    CHECK(mouse.init(nullptr, nullptr) == 10000);
}

TEST_CASE("pointer: follows moves at its hot spot, shows once, leaves the layer over other windows")
{
    MenuFixture fixture;
    c_m3d_mouse mouse;
    mouse.set_screen(&fixture.screen);
    REQUIRE(mouse.init(nullptr, &fixture.pool) == 10000); // makes the decal, finds no default picture
    mouse.set_cursor_query(&test_cursor);
    c_xni_texture* arrow = fixture.pool.get_texture("arrow_32x32.tga");
    c_xni_texture* hand = fixture.pool.get_texture("hand_32x32.tga");
    REQUIRE(arrow);
    REQUIRE(hand);
    REQUIRE(mouse.set_texture(arrow, 4.0f, 1.0f) == 0);

    const int moves[][2] = {{100, 50}, {0, 0}, {1023, 767}, {3, 0}};
    for (const auto& move : moves)
    {
        mouse.set_position(move[0], move[1]);
        CHECK(mouse.get_x() == move[0]);
        CHECK(mouse.get_decal().get_x() == move[0] - 4);
        CHECK(mouse.get_decal().get_y() == move[1] - 1);
    }
    CHECK(mouse.get_decal().get_width() == 32);

    // The current picture again keeps the hot spot; another one takes the new hot spot.
    CHECK(mouse.set_texture(arrow, 10.0f, 10.0f) == 0);
    mouse.set_position(100, 50);
    CHECK(mouse.get_decal().get_x() == 96);
    CHECK(mouse.set_texture(hand, 10.5f, 2.9f) == 0);
    CHECK(mouse.get_decal().get_x() == 90);
    CHECK(mouse.get_decal().get_y() == 48);
    CHECK(mouse.set_texture(nullptr, 0.0f, 0.0f) == 10000);

    // Hidden until shown; show twice enters the layer once.
    CHECK(layer_of(fixture, mouse.get_decal()) == -1);
    mouse.show();
    mouse.show();
    CHECK(layer_of(fixture, mouse.get_decal()) == 1);
    CHECK(fixture.screen.polygon_count() == 1);

    // Over another window the pointer leaves; back over ours it returns without a request.
    g_over_window = false;
    mouse.update();
    CHECK(layer_of(fixture, mouse.get_decal()) == -1);
    CHECK(mouse.is_shown());
    g_cursor_known = false; // the system cannot tell: nothing happens
    g_over_window = true;
    mouse.update();
    CHECK(layer_of(fixture, mouse.get_decal()) == -1);
    g_cursor_known = true;
    mouse.update();
    CHECK(layer_of(fixture, mouse.get_decal()) == 1);

    // A hidden pointer is never put back.
    mouse.hide();
    mouse.hide();
    mouse.update();
    CHECK(layer_of(fixture, mouse.get_decal()) == -1);

    // Only the left button is tracked.
    CHECK(mouse.on_button_down(0, 0, 2));
    CHECK_FALSE(mouse.is_left_down());
    mouse.on_button_down(0, 0, 1);
    CHECK(mouse.is_left_down());
    mouse.on_button_up(0, 0, 2);
    CHECK(mouse.is_left_down());
    mouse.on_button_up(0, 0, 1);
    CHECK_FALSE(mouse.is_left_down());
}

TEST_CASE("progress bar: size check, fill widths cut from the range, never below zero")
{
    MenuFixture fixture;
    {
        c_m3d_progress_bar bar;
        bar.set_screen(&fixture.screen);
        CHECK(bar.init(0, 0, 4, 2, nullptr) == 10000); // 8 is not more than 8
        CHECK(MenuFixture::TakeErrors().find("illegal width or height 4x2") != std::string::npos);
        CHECK(bar.init(0, 0, 3, 3, nullptr) == 0);
    }

    c_m3d_progress_bar bar;

    bar.set_screen(&fixture.screen);
    CHECK(bar.set_value(1.0f, 0.0f, 2.0f, 1.0f) == 0); // not initialised: nothing
    REQUIRE(bar.init(312, 655, 400, 20, fixture.pool.get_texture("progress_64x16.tga")) == 0);
    CHECK(bar.get_fill().get_x() == 314);
    CHECK(bar.get_fill().get_y() == 657);

    struct fill_case
    {
        float value, minimum, maximum;
        int answer;
        int width;     // fill width after the call
        float u_width; // the part of the texture shown
    };
    const fill_case cases[] = {
        {5.0f, 0.0f, 20.0f, 0, 96, 0.25f},    // the left quarter
        {20.0f, 0.0f, 20.0f, 0, 396, 1.0f},   // full
        {0.0f, 0.0f, 20.0f, 0, 0, 0.0f},      // at the minimum the border would make it -4
        {0.1f, 0.0f, 20.0f, 0, 0, 0.005f},    // 2 pixels minus the border: still empty
        {21.0f, 0.0f, 20.0f, 10000, 0, 0.0f}, // above the range: refused, unchanged
        {-1.0f, 0.0f, 20.0f, 10000, 0, 0.0f}, // below: refused
        {3.0f, 3.0f, 3.0f, 10000, 0, 0.0f},   // no range
    };
    for (const fill_case& c : cases)
    {
        CAPTURE(c.value);
        CHECK(bar.set_value(c.value, c.minimum, c.maximum, 1.25f) == c.answer);
        CHECK(bar.get_fill().get_width() == c.width);
        CHECK(bar.get_fill().get_height() == 16);
        if (c.answer == 0)
        {
            const NiPoint2* uv = bar.get_fill().get_texture_coords();
            CHECK(uv[c_xni_decal::BOTTOM_RIGHT].x - uv[c_xni_decal::BOTTOM_LEFT].x ==
                  doctest::Approx(c.u_width));
            CHECK(bar.get_fill().get_colors()[0].a == doctest::Approx(1.0f));
        }
    }
    const std::string errors = MenuFixture::TakeErrors();
    CHECK(errors.find("illegal progress bar size") != std::string::npos);
    CHECK(errors.find("divide by zero") != std::string::npos);

    CHECK(bar.show(true) == 0);
    bar.show(true);
    CHECK(layer_of(fixture, bar.get_background()) == c_m3d_progress_bar::LAYER);
    CHECK(layer_of(fixture, bar.get_fill()) == c_m3d_progress_bar::LAYER);
    CHECK(fixture.screen.polygon_count() == 2);
    CHECK(bar.release(0) == 1);
    CHECK(fixture.screen.polygon_count() == 0);
    CHECK(bar.release(0) == 0);
}
