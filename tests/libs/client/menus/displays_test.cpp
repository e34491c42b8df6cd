/*
 * Checks three displays built from one menu script: a segmented progress bar, a blinking lamp and
 * a padded pair of numbers. Each test loads its own copy of the script, fetches a control by id,
 * changes it through its setters or timed updates, and reads the result back from the decals it
 * draws. Expected positions and sizes equal the script's units at 1024 x 768 and double at 2048 x
 * 1536. Steps within a test build on each other, because a control keeps the state earlier steps
 * gave it.
 */
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_progress.h"
#include "libs/client/menus/c_ctrl_stats.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
// The fixture is declared before the window, so it is built first and destroyed last.
struct Displays
{
    MenuFixture fixture;
    RecordingWindow window;

    explicit Displays(int width = 1024, int height = 768)
        : fixture(width, height)
    {
        MenuFixture::WriteScript("menu_displays.cml");
        REQUIRE(fixture.Load(window, "menu_displays.cml"));
        // Drops what loading reported, so a test sees only the events it causes itself.
        window.events.clear();
    }
    template <class Kind>
    Kind& get(int id)
    {
        // A control of another kind casts to null, and the check after it stops the test before
        // the pointer is used.
        Kind* control = dynamic_cast<Kind*>(window.find_control(id, true));
        REQUIRE(control);
        return *control;
    }
};

// 'o' on, 'f' off, '.' empty: the colour each segment shows.
std::string segment_states(c_ctrl_progress& bar)
{
    std::string states;
    for (int i = 0; i < bar.get_segment_count(); ++i)
    {
        const NiColorA& color = bar.get_segment(i)->get_colors()[0];
        // The order of the tests counts: an off colour with zero alpha would read as 'f', not as
        // empty.
        states += color == bar.get_on_color()    ? 'o'
                  : color == bar.get_off_color() ? 'f'
                  : color.a == 0.0f              ? '.'
                                                 : '?';
    }
    return states;
}

void check_color(const NiColorA& color, float r, float g, float b, float a)
{
    CHECK(color.r == doctest::Approx(r));
    CHECK(color.g == doctest::Approx(g));
    CHECK(color.b == doctest::Approx(b));
    CHECK(color.a == doctest::Approx(a));
}
} // namespace

TEST_CASE("progress bar: lit, dark and empty segments, clamped values, sizes")
{
    Displays screen;
    c_ctrl_progress& bar = screen.get<c_ctrl_progress>(30);
    REQUIRE(bar.get_segment_count() == 10);
    // Level 3 and count 7 of 10 segments: three lit, four dark, three empty.
    CHECK(segment_states(bar) == "oooffff...");
    CHECK(bar.get_count() == 7);
    CHECK(bar.get_level() == 3);
    check_color(bar.get_segment(7)->get_colors()[0], 1.0f, 1.0f, 1.0f, 0.0f);
    CHECK(segment_states(bar).substr(7) == "...");
    // Without a texture element: 8 x 12 design units, 3 apart.
    for (int i = 0; i < 10; ++i)
    {
        CAPTURE(i);
        // 8 wide plus a gap of 3 makes steps of 11, so the last segment starts at 199.
        CHECK(bar.get_segment(i)->get_x() == 100 + 11 * i);
        CHECK(bar.get_segment(i)->get_y() == 100);
        CHECK(bar.get_segment(i)->get_width() == 8);
        CHECK(bar.get_segment(i)->get_height() == 12);
    }

    struct value_case
    {
        const char* what;
        int level;
        int count;
        const char* states;
    };
    // A level of 12 becomes 10 and lights every segment, even those past the count of 7; -1
    // becomes 0, leaving seven dark. A count of 99 ends at the tenth segment.
    const value_case values[] = {
        {"above the total", 12, 7, "oooooooooo"},
        {"below zero", -1, 7, "fffffff..."},
        {"count cut", 2, 4, "ooff......"},
        {"count above", 2, 99, "ooffffffff"},
    };
    for (const value_case& entry : values)
    {
        CAPTURE(entry.what);
        bar.set_level(entry.level);
        bar.set_count(entry.count);
        CHECK(segment_states(bar) == entry.states);
        CHECK(bar.get_level() >= 0);
        CHECK(bar.get_level() <= 10);
    }

    // A colors element with only an off colour: lit opaque white, dark white at 0x40.
    c_ctrl_progress& textured = screen.get<c_ctrl_progress>(31);
    REQUIRE(textured.get_segment_count() == 4);
    check_color(textured.get_segment(0)->get_colors()[0], 1.0f, 1.0f, 1.0f, 1.0f);
    check_color(textured.get_segment(2)->get_colors()[0], 1.0f, 1.0f, 1.0f, 64.0f / 255.0f);
    // A texture element without width and height: zero-size segments, 1 apart.
    CHECK(textured.get_segment(0)->get_width() == 0);
    CHECK(textured.get_segment(0)->get_height() == 0);
    // Three steps of 0 + 1 from x = 100.
    CHECK(textured.get_segment(3)->get_x() == 103);
    CHECK(textured.get_segment(0)->get_texturing() != nullptr);

    // A script's total is bounded; values clamp to what is made.
    textured.set_total(1 << 30);
    CHECK(textured.get_segment_count() == c_ctrl_progress::MAX_SEGMENTS);
    textured.set_level(1 << 30);
    CHECK(textured.get_level() == c_ctrl_progress::MAX_SEGMENTS);

    // The alpha of the whole bar.
    bar.set_color(0.5f);
    CHECK(bar.get_on_color().a == 0.5f);
    CHECK(bar.get_off_color().a == 0.5f);
    // The last case above left the level at 2, so segment 0 is lit and shows the on colour with
    // its new alpha.
    CHECK(bar.get_segment(0)->get_colors()[0].a == 0.5f);
}

TEST_CASE("progress bar segments scale with the screen")
{
    Displays screen(2048, 1536);
    c_ctrl_progress& bar = screen.get<c_ctrl_progress>(30);
    CHECK(bar.get_segment(0)->get_x() == 200);
    CHECK(bar.get_segment(0)->get_y() == 200);
    CHECK(bar.get_segment(0)->get_width() == 16);
    CHECK(bar.get_segment(0)->get_height() == 24);
    // The step of 11 doubles too: 200 + 22.
    CHECK(bar.get_segment(1)->get_x() == 222);
    // Moving the bar moves its segments.
    bar.set_position(50, 60);
    // The new position is in script units as well: 50 * 2 + 22 = 122 across, 60 * 2 = 120 down.
    CHECK(bar.get_segment(1)->get_x() == 122);
    CHECK(bar.get_segment(1)->get_y() == 120);
}

TEST_CASE("lamp: texture rectangle, dimmed when disabled, blinking, switched off at once")
{
    Displays screen;
    c_ctrl_led& lamp = screen.get<c_ctrl_led>(32);
    c_xni_decal& face = lamp.get_face();
    CHECK(face.get_x() == 100);
    CHECK(face.get_y() == 160);
    CHECK(face.get_width() == 16);
    // tx 16, tw 16 of 32 texels; th -1: the whole height.
    CHECK(face.get_texture_coords()[c_xni_decal::TOP_LEFT].x == 0.5f);
    CHECK(face.get_texture_coords()[c_xni_decal::BOTTOM_RIGHT].x == 1.0f);
    CHECK(face.get_texture_coords()[c_xni_decal::BOTTOM_RIGHT].y == 1.0f);
    CHECK(lamp.get_blink_speed() == 100);
    CHECK(lamp.is_blinking());
    // The point is 8 pixels right of and below the lamp's corner, yet it is no hit: the pointer
    // passes through the lamp.
    CHECK_FALSE(lamp.hit_test(108, 168));

    // Blinking: off colour in phase 1, on colour in phase 0, every 100 ms.
    struct blink_case
    {
        int t;
        float red;
    };
    // The colour holds at 99 ms after the first update and turns at 100.
    const blink_case blinks[] = {{5000, 0.0f}, {5099, 0.0f}, {5100, 1.0f}, {5200, 0.0f}, {5300, 1.0f}};
    for (const blink_case& entry : blinks)
    {
        CAPTURE(entry.t);
        lamp.update(entry.t);
        CHECK(face.get_colors()[0].r == entry.red);
    }
    // By the rhythm above, 5400 falls in an off phase, so the on colour checked next must come
    // from ending the blink, without waiting for another update.
    lamp.update(5400);
    lamp.set_blink(false);
    check_color(face.get_colors()[0], 1.0f, 128.0f / 255.0f, 0.2f, 1.0f);
    lamp.update(6000);
    CHECK(face.get_colors()[0].r == 1.0f);

    // Disabled: red, green and blue less 0.58, not below 0.
    lamp.set_enabled(false);
    // Red is 1 - 0.58 = 0.42; green (about 0.50) and blue (0.2) would go negative and stop at 0.
    // Alpha is not dimmed.
    check_color(face.get_colors()[0], 0.42f, 0.0f, 0.0f, 1.0f);
    lamp.set_enabled(true);
    // Back at full red, so dimming does not eat into the stored colour.
    CHECK(face.get_colors()[0].r == 1.0f);

    // Switching off is uploaded with the colour.
    face.get_polygon()->SetChanged(0);
    lamp.set_off(true);
    check_color(face.get_colors()[0], 0.0f, 0.0f, 0.0f, 1.0f);
    CHECK((face.get_polygon()->GetChanged() & c_xni_decal::CHANGED_COLORS) != 0);
    lamp.set_off(false);
    CHECK(face.get_colors()[0].r == 1.0f);
}

TEST_CASE("stats display: padded numbers in three colours")
{
    Displays screen;
    c_ctrl_stats& stats = screen.get<c_ctrl_stats>(33);
    CHECK(stats.get_display_text() == "--3 / 120");
    CHECK_FALSE(stats.hit_test(150, 200));
    // The pads keep a digit's width and show a blank; blanks only advance.
    const int xs[] = {100, 110, 120, 140, 160, 170, 180};
    const unsigned char shown[] = {' ', ' ', '3', '/', '1', '2', '0'};
    for (int i = 0; i < c_ctrl_stats::GLYPHS; ++i)
    {
        CAPTURE(i);
        c_xni_decal& glyph = stats.get_glyph(i);
        CHECK(glyph.get_x() == xs[i]);
        CHECK(glyph.get_y() == 190);
        CHECK(glyph.get_height() == 16);
        CHECK(glyph.get_width() == screen.fixture.font.get_char_width(shown[i]));
        CHECK(glyph.get_texture_coords()[c_xni_decal::TOP_LEFT].x ==
              screen.fixture.font.get_glyph(shown[i]).left);
    }
    // One glyph from each part: the first number is yellow, the slash white, the second number
    // green.
    check_color(stats.get_glyph(0).get_colors()[0], 1.0f, 1.0f, 0.0f, 0.9f);
    check_color(stats.get_glyph(3).get_colors()[0], 1.0f, 1.0f, 1.0f, 0.9f);
    check_color(stats.get_glyph(6).get_colors()[0], 0.0f, 1.0f, 0.0f, 0.9f);

    // The values it was made with change nothing.
    CHECK(screen.get<c_ctrl_stats>(34).get_display_text() == "007 / 087");

    // These are the values already shown, so no change is reported.
    stats.set_values(3, 120);
    CHECK(screen.window.events.empty());
    stats.set_values(45, 6);
    // The first number is padded on its left and the second on its right, so the digits stay next
    // to the slash.
    CHECK(stats.get_display_text() == "-45 / 6--");
    CHECK(screen.window.events == std::vector<std::string>{"change"});
    // The 6 stands where the 1 of 120 stood: the columns do not move with the number of digits.
    CHECK(stats.get_glyph(4).get_x() == 160);

    stats.set_color(0.25f);
    // Glyph 5 is now a pad, and the new alpha reaches it too.
    CHECK(stats.get_glyph(5).get_colors()[0].a == 0.25f);
}
