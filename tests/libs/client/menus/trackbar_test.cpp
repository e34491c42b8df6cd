/*
 * Checks how a track bar turns its value into lit segments, how dragging turns mouse pixels into a
 * value, and how a resize reaches the window's draw list. Each test builds its own TrackForm,
 * which writes and loads one script and looks up three bars in it, so no value or event carries
 * over between tests. The expected counts follow from a pitch of 8 pixels per segment along the
 * bar's length.
 */
#include "libs/client/menus/c_ctrl_trackbar.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

#include <algorithm>

namespace
{
struct TrackForm
{
    // Declared before the window, so it is destroyed after the window that was loaded through it.
    MenuFixture fixture;
    RecordingWindow window;
    c_ctrl_trackbar* plain = nullptr;
    c_ctrl_trackbar* gauge = nullptr;
    c_ctrl_trackbar* framed = nullptr;

    TrackForm()
    {
        MenuFixture::WriteScript("menu_track.cml");
        REQUIRE(fixture.Load(window, "menu_track.cml"));
        plain = dynamic_cast<c_ctrl_trackbar*>(window.find_control(70, true));
        gauge = dynamic_cast<c_ctrl_trackbar*>(window.find_control(71, true));
        framed = dynamic_cast<c_ctrl_trackbar*>(window.find_control(72, true));
        // The cast gives null for a missing id or another control type; stopping here keeps the
        // tests from dereferencing it.
        REQUIRE(plain);
        REQUIRE(gauge);
        REQUIRE(framed);
        window.events.clear();
    }
};

// Segments drawn in a colour other than the off colour (alpha 0 in these scripts).
int lit(c_ctrl_trackbar& bar)
{
    // Only the first vertex's alpha is read, so an off colour with alpha above 0 would make unlit
    // segments count too.
    int count = 0;
    for (int i = 0; i < bar.get_segment_decals(); ++i)
        count += bar.get_segment(i)->get_colors()[0].a > 0.0f ? 1 : 0;
    return count;
}
} // namespace

TEST_CASE("track bar: segments of 8 pixels over the bar, lit up to the value")
{
    TrackForm form;
    c_ctrl_trackbar& bar = *form.plain;
    CHECK(bar.get_style() == c_ctrl_trackbar::STYLE_SOLID);
    CHECK(bar.get_bar_length() == 100);
    // 100 / 8 is 12.5, rounded up to 13; the last segment gets the remaining 100 - 96 = 4 pixels.
    REQUIRE(bar.get_segment_decals() == 13);
    CHECK(bar.get_segment(12)->get_width() == 4);
    CHECK(bar.get_segment(1)->get_x() == 109);
    CHECK(bar.get_segment(1)->get_y() == 101);
    struct value_case
    {
        int value;
        int lit;
    };
    // A segment lights once the value reaches its first pixel: 8 lights segments 0 and 1, 50
    // lights those starting at 0 to 48. The case of 8 stays last because the out-of-range check
    // below expects it kept.
    const value_case cases[] = {{50, 7}, {0, 0}, {100, 13}, {1, 1}, {99, 13}, {8, 2}};
    for (const value_case& c : cases)
    {
        CAPTURE(c.value);
        bar.set_value(c.value);
        CHECK(bar.get_value() == c.value);
        CHECK(lit(bar) == c.lit);
    }
    bar.set_value(101); // outside the range: nothing
    CHECK(bar.get_value() == 8);

    // Parts: 6-pixel decals every 8 pixels.
    CHECK(form.gauge->get_style() == c_ctrl_trackbar::STYLE_PARTS);
    CHECK(form.gauge->get_segment(1)->get_width() == 6);
    CHECK(form.gauge->get_segment(1)->get_x() == 109);

    // The gradient's ramp over 13 segments: 6 from red to yellow, 7 from yellow to green.
    c_ctrl_trackbar& framed = *form.framed;
    REQUIRE(framed.get_segment_decals() == 13);
    const NiColor* ramp = framed.get_ramp();
    REQUIRE(ramp);
    CHECK(ramp[0] == NiColor(1, 0, 0));
    CHECK(ramp[5] == NiColor(1, 1, 0));
    CHECK(ramp[6] == NiColor(1, 1, 0));
    CHECK(ramp[12] == NiColor(0, 1, 0));
    // 110 is this bar's maximum, so segment 5 is lit and shows its ramp colour, yellow.
    framed.set_value(110);
    CHECK(framed.get_segment(5)->get_colors()[0].g == 1.0f);
    CHECK(framed.get_segment(5)->get_colors()[0].r == 1.0f);
    CHECK(framed.get_segment(5)->get_colors()[0].a == 1.0f);
}

TEST_CASE("track bar: dragging sets the value within the band, a framed bar reaches its end")
{
    TrackForm form;
    c_ctrl_trackbar& bar = *form.plain;
    struct drag_case
    {
        int x;
        int y;
        int value;
    };
    // The bar starts at pixel 1 of the control; the band is one height above to two below.
    const drag_case cases[] = {{1, 5, 0},     {2, 5, 2},    {51, 5, 51}, {101, 5, 100}, {30, -11, 30},
                               {40, -12, 30}, {40, 24, 30}, {0, 5, 30},  {102, 5, 30}};
    bar.on_mouse_down(1, 5, 1);
    for (const drag_case& c : cases)
    {
        CAPTURE(c.x);
        CAPTURE(c.y);
        bar.on_mouse_move(c.x, c.y);
        CHECK(bar.get_value() == c.value);
    }
    // The press and the five moves inside the band make six; the first move counts although the
    // value stays 0, and the four moves outside add nothing.
    CHECK(std::count(form.window.events.begin(), form.window.events.end(), "change") == 6);
    // Releasing outside the band still ends the drag, so the next move leaves 30 instead of
    // setting 51.
    bar.on_mouse_up(0, 0, 1);
    bar.on_mouse_move(51, 5);
    CHECK(bar.get_value() == 30);

    // A read-only bar ignores pressing and dragging.
    form.gauge->on_mouse_down(10, 5, 1);
    form.gauge->on_mouse_move(20, 5);
    CHECK_FALSE(form.gauge->is_dragging());
    CHECK(form.gauge->get_value() == 50);

    // Inside a 2-pixel frame the bar runs from pixel 3 to pixel 101: its last pixel is the maximum.
    c_ctrl_trackbar& framed = *form.framed;
    CHECK(framed.get_bar_length() == 98);
    framed.on_mouse_down(3, 5, 1);
    CHECK(framed.get_value() == 10);
    framed.on_mouse_move(101, 5);
    CHECK(framed.get_value() == 110);
    CHECK(lit(framed) == 13);
}

TEST_CASE("track bar: resized while shown, its new segments are in the draw list at once")
{
    TrackForm form;
    c_ctrl_trackbar& bar = *form.plain;
    const QNVList& list = form.window.get_draw_list(bar.get_layer() - 1);
    // Counting the other decals first keeps the check independent of what else is filed in this
    // layer.
    const int others = list.Count() - bar.get_segment_decals();
    // 100 - 48 leaves 52 pixels, and 52 / 8 = 6.5 rounds up to 7 segments.
    bar.set_size(bar.get_width() - 48, bar.get_height());
    REQUIRE(bar.get_segment_decals() == 7);
    CHECK(list.Count() == others + 7);
    CHECK(list.IndexOf(bar.get_segment(6)) >= 0);
}
