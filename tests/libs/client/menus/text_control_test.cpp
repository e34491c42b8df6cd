/*
 * Tests text controls from the measuring helpers up to the glyph decals they place in the window's
 * draw list. Expected positions follow from the test font, where a character advances 10 pixels
 * and a line is 16 high. A text control keeps one decal per glyph: a set length fixes their
 * number, otherwise the first text sets it and longer texts can raise it. Spare decals are parked
 * off to the side rather than removed, which is why several checks look at PARKED and at draw list
 * counts.
 */
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/text_measure.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

#include <memory>

namespace
{
// Makes a text with the id -1 and no set length, so its first text decides the glyph count unless
// the test calls set_length.
c_ctrl_text* add_text(c_control& parent, int x, int y, int width, int height, c_xni_font& font)
{
    c_ctrl_text* text = new c_ctrl_text;
    text->init(&parent, x, y, width, height, -1);
    text->set_font(&font);
    return text;
}
} // namespace

TEST_CASE("text measuring: cut to a width, marked widths, colour ramps")
{
    MenuFixture fixture;
    struct cut_case
    {
        const char* text;
        int width;
        const char* cut;
    };
    // The dots take 30 pixels of the width. 55 pixels hold five characters, so two letters remain;
    // 99 hold nine, so six remain. When not even one letter fits, the dots are returned although
    // they may be wider than asked, and an empty text stays empty.
    const cut_case cuts[] = {
        {"ABCDEFGHIJ", 55, "AB..."},
        {"ABCDEFGHIJ", 35, "..."},
        {"ABCDEFGHIJ", 100, "ABCDEFGHIJ"},
        {"ABCDEFGHIJ", 99, "ABCDEF..."},
        {"", 0, ""},
        {"A", 0, "..."},
    };
    for (const cut_case& entry : cuts)
        CHECK(cut_text_to_width(entry.text, fixture.font, entry.width) == entry.cut);

    CHECK(text_pixel_width("Hello", fixture.font) == 50);
    // The flag picks the part outside or inside the marks: ab and ef make 40, cd makes 20. The
    // marks themselves have no width.
    CHECK(text_pixel_width_marked("ab*cd*ef", fixture.font, '*', false) == 40);
    CHECK(text_pixel_width_marked("ab*cd*ef", fixture.font, '*', true) == 20);
    CHECK(text_pixel_width_marked("ab*cdef", fixture.font, '*', false) == 60); // unpaired: skipped alone

    const NiColor red(1, 0, 0), yellow(1, 1, 0), green(0, 1, 0);
    // The five entries are split two and three: red, yellow, then yellow, halfway and green. The
    // middle colour therefore appears at both 1 and 2. The caller owns the array, hence the
    // unique_ptr.
    std::unique_ptr<NiColor[]> ramp(make_color_ramp3(red, yellow, green, 5));
    REQUIRE(ramp);
    CHECK(ramp[0].g == 0.0f);
    CHECK(ramp[1].g == 1.0f);
    CHECK(ramp[1].r == 1.0f);
    CHECK(ramp[2].r == 1.0f);
    CHECK(ramp[3].r == doctest::Approx(0.5f));
    CHECK(ramp[4].r == 0.0f);
    // Three colours need more than one entry, and no entries at all give null. A two-colour ramp
    // of one entry holds the end colour.
    CHECK(make_color_ramp3(red, yellow, green, 1) == nullptr);
    CHECK(make_color_ramp(red, green, 0) == nullptr);
    std::unique_ptr<NiColor[]> single(make_color_ramp(red, green, 1));
    CHECK(single[0].g == 1.0f);
}

TEST_CASE("text placement: top-left with offsets, centred, right, secure stars")
{
    MenuFixture fixture;
    RecordingWindow window;
    window.set_services(&fixture.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);

    c_ctrl_text* hello = add_text(window, 100, 50, 200, 20, fixture.font);
    hello->set_align(c_ctrl_text::ALIGN_TOPLEFT, 4, 2);
    hello->set_text("Hello");
    // The shift belongs to the glyph alone: the next one is at 114, ten pixels from 104 and not
    // from 106.
    CHECK(hello->get_glyph(0)->get_x() == 104 + 2); // 'H' is drawn 2 pixels right
    CHECK(hello->get_glyph(0)->get_y() == 52);
    CHECK(hello->get_glyph(1)->get_x() == 114);

    c_ctrl_text* centred = add_text(window, 0, 0, 200, 40, fixture.font);
    centred->set_text("ABCDEF");
    // Aligning after the text is set moves the glyphs already placed. Centred, 60 x 16 pixels in
    // 200 x 40 start at (200 - 60) / 2 = 70 and (40 - 16) / 2 = 12; on the right they start at 200
    // - 60 = 140.
    centred->set_align(c_ctrl_text::ALIGN_CENTER, 0, 0);
    CHECK(centred->get_glyph(0)->get_x() == 70);
    CHECK(centred->get_glyph(0)->get_y() == 12);
    centred->set_align(c_ctrl_text::ALIGN_TOPRIGHT, 0, 3);
    CHECK(centred->get_glyph(0)->get_x() == 140);
    centred->set_align(c_ctrl_text::ALIGN_CENTERBOTTOM, 0, 3);
    CHECK(centred->get_glyph(0)->get_y() == 40 - 16 - 3);

    c_ctrl_text* secret = add_text(window, 0, 100, 200, 20, fixture.font);
    secret->set_secure(1);
    secret->set_text("abc");
    const xni_glyph& star = fixture.font.get_glyph('*');
    for (int i = 0; i < 3; ++i)
    {
        // Comparing texture coordinates shows which character is drawn. The glyphs are stars while
        // get_text still returns the real text.
        CHECK(secret->get_glyph(i)->get_texture_coords()[c_xni_decal::TOP_LEFT].x == star.left);
        CHECK(secret->get_glyph(i)->get_x() == 10 * i);
    }
    CHECK(secret->get_text() == "abc");
    // The point is inside the control's rectangle, so it is the text itself that does not take the
    // mouse.
    CHECK_FALSE(secret->hit_test(5, 105));
}

TEST_CASE("text glyph counts: a fixed length cuts, a free text grows to a longer text even while shown")
{
    MenuFixture fixture;
    RecordingWindow window;
    window.set_services(&fixture.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    window.show();

    c_ctrl_text* fixed = add_text(window, 0, 0, 55, 20, fixture.font);
    fixed->set_length(8);
    fixed->set_text("ABCDEFGHIJ");
    CHECK(fixed->get_text() == "AB...");
    CHECK(fixed->get_glyph_count() == 8);
    // The cut text uses glyphs 0 to 4, so 5 is the first spare one.
    CHECK(fixed->get_glyph(5)->get_x() == c_ctrl_text::PARKED);

    c_ctrl_text* free_text = add_text(window, 0, 100, 300, 20, fixture.font);
    free_text->show();
    free_text->set_text("0");
    CHECK(free_text->get_glyph_count() == 1);
    // Counted with one glyph already filed, so growing to three adds two to the list and two to
    // the shown decals.
    const int filed = window.get_draw_list(free_text->get_layer()).Count();
    const int shown_decals = c_control::get_decal_show_count();
    free_text->set_text("100"); // three glyphs, all in the draw list
    CHECK(free_text->get_text() == "100");
    CHECK(free_text->get_glyph_count() == 3);
    CHECK(window.get_draw_list(free_text->get_layer()).Count() == filed + 2);
    CHECK(c_control::get_decal_show_count() == shown_decals + 2);
    for (int i = 0; i < 3; ++i)
        CHECK(window.get_draw_list(free_text->get_layer()).IndexOf(free_text->get_glyph(i)) >= 0);
    // A shorter text keeps the glyphs, the unused ones parked.
    free_text->set_text("");
    CHECK(free_text->get_glyph_count() == 3);
    CHECK(window.get_draw_list(free_text->get_layer()).Count() == filed + 2);
    for (int i = 0; i < 3; ++i)
        CHECK(free_text->get_glyph(i)->get_x() == c_ctrl_text::PARKED);

    // Rebuilding a shown text with a new length takes its old glyphs out of the list first.
    fixed->show();
    fixed->set_length(4);
    CHECK(fixed->get_glyph_count() == 4);
    for (int i = 0; i < 4; ++i)
        CHECK(window.get_draw_list(fixed->get_layer()).IndexOf(fixed->get_glyph(i)) >= 0);
    // The free text's two added glyphs and four new ones. Had the eight old glyphs stayed in the
    // list, the count would be higher and the list would point at replaced decals.
    CHECK(window.get_draw_list(fixed->get_layer()).Count() == filed + 2 + 4);

    // A text whose first character is wider than its width shows the dots.
    c_ctrl_text* narrow = add_text(window, 0, 200, 0, 20, fixture.font);
    narrow->set_length(3);
    narrow->set_text("Go");
    CHECK(narrow->get_text() == "...");
}

TEST_CASE(
    "text glyph counts: a free text is cut to its width after its first text, its glyphs grow to the cut")
{
    MenuFixture fixture;
    RecordingWindow window;
    window.set_services(&fixture.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    window.show();

    // 55 pixels wide: five characters of 10 pixels fit.
    c_ctrl_text* text = add_text(window, 0, 0, 55, 20, fixture.font);
    text->show();
    struct change
    {
        const char* text;
        const char* shown;
        int glyphs;
    };
    // The same text control runs through all entries, so order matters: once the first text has
    // set the count, a text equally long is cut to the width. The count never shrinks.
    const change changes[] = {
        {"ABCDEFGHIJ", "ABCDEFGHIJ", 10}, // the first text sets the count and is not cut
        {"0", "0", 10},
        {"KLMNOPQRST", "KL...", 10},
        {"7", "7", 10},
    };
    for (const change& c : changes)
    {
        CAPTURE(c.text);
        text->set_text(c.text);
        CHECK(text->get_text() == c.shown);
        CHECK(text->get_glyph_count() == c.glyphs);
    }

    c_ctrl_text* counter = add_text(window, 0, 40, 55, 20, fixture.font);
    counter->show();
    // 123456 needs 60 pixels and only 55 are there, so the glyphs grow to the five of the cut text
    // and not to six.
    const change counts[] = {
        {"0", "0", 1},
        {"100", "100", 3},      // grows
        {"123456", "12...", 5}, // grows to the cut text
        {"12", "12", 5},
    };
    for (const change& c : counts)
    {
        CAPTURE(c.text);
        counter->set_text(c.text);
        CHECK(counter->get_text() == c.shown);
        CHECK(counter->get_glyph_count() == c.glyphs);
        for (int i = 0; i < c.glyphs; ++i)
            CHECK(window.get_draw_list(counter->get_layer()).IndexOf(counter->get_glyph(i)) >= 0);
    }
    // The dots are drawn: glyph 2 of "12..." is a '.', glyphs past "12" are parked.
    counter->set_text("123456");
    CHECK(counter->get_glyph(2)->get_texture_coords()[c_xni_decal::TOP_LEFT].x ==
          fixture.font.get_glyph('.').left);
    counter->set_text("12");
    CHECK(counter->get_glyph(2)->get_x() == c_ctrl_text::PARKED);
}

TEST_CASE("text colours: blinking, fades capped at the text's alpha, colour tracks ignored")
{
    MenuFixture fixture;
    RecordingWindow window;
    window.set_services(&fixture.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    c_ctrl_text* text = add_text(window, 0, 0, 100, 20, fixture.font);
    text->set_text("Hi");
    text->set_text_color(NiColorA(1, 1, 1, 0.5f));
    text->set_blink_color(NiColorA(1, 0, 0, 1));
    text->set_blink_speed(500);
    text->set_blink(true);
    // The colour changes at every multiple of the blink speed: plain up to 499, blinking from 500,
    // plain again from 1000. The green part tells white (1) from red (0).
    text->update(499);
    CHECK(text->get_glyph(0)->get_colors()[0].g == 1.0f);
    text->update(500);
    CHECK(text->get_glyph(0)->get_colors()[0].g == 0.0f);
    text->update(1000);
    CHECK(text->get_glyph(0)->get_colors()[0].g == 1.0f);
    // At 1500 the blink colour is showing, so this proves that switching off restores the plain
    // colour at once, without another update.
    text->update(1500);
    text->set_blink(false);
    CHECK(text->get_glyph(0)->get_colors()[0].g == 1.0f);

    // The smaller of the two alphas wins: 0.8 against the text's 0.5 gives 0.5, and 0.2 gives 0.2.
    text->set_alpha(0.8f);
    CHECK(text->get_glyph(0)->get_colors()[0].a == 0.5f);
    text->set_alpha(0.2f);
    CHECK(text->get_glyph(0)->get_colors()[0].a == doctest::Approx(0.2f));
    // A blue tint would have taken red down to 0.
    text->set_tint(0, 0, 1);
    CHECK(text->get_glyph(0)->get_colors()[0].r == 1.0f);

    // While the user flag is set the glyphs stay as they are, also for a longer text.
    text->set_user_flag(1);
    text->set_text("Changed");
    REQUIRE(text->get_glyph(0) != nullptr);
    // There are still only the two glyphs of "Hi", and asking past the end gives null. The width
    // stays at 20 as well, so it describes what is drawn and not the stored text.
    CHECK(text->get_glyph(2) == nullptr);
    CHECK(text->get_glyph(0)->get_texture_coords()[c_xni_decal::TOP_LEFT].x ==
          fixture.font.get_glyph('H').left);
    CHECK(text->get_text_width() == 20);
    text->set_user_flag(0);
    // The text set meanwhile was kept, so the rebuild makes seven glyphs, 70 pixels wide.
    text->rebuild_glyphs();
    CHECK(text->get_glyph_count() == 7);
    CHECK(text->get_text_width() == 70);
}
