#include "libs/client/menus/c_ctrl_rtftext.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

namespace
{
struct RichForm
{
    MenuFixture fixture;
    RecordingWindow window;
    c_ctrl_rtftext* line = nullptr;

    RichForm()
    {
        MenuFixture::WriteScript("menu_rich.cml");
        REQUIRE(fixture.Load(window, "menu_rich.cml"));
        line = dynamic_cast<c_ctrl_rtftext*>(window.find_control(60, true));
        REQUIRE(line);
    }
};

bool shows(c_xni_decal& decal, const c_xni_font& font, unsigned char ch)
{
    const NiPoint2& top_left = decal.get_texture_coords()[c_xni_decal::TOP_LEFT];
    return top_left.x == font.get_glyph(ch).left && top_left.y == font.get_glyph(ch).top;
}
} // namespace

TEST_CASE("rich text: a price line in two colours, commands taking no decal")
{
    RichForm form;
    c_ctrl_rtftext& line = *form.line;
    CHECK(line.get_decal_count() == 12);
    CHECK(line.get_used_count() == 10);
    CHECK_FALSE(line.hit_test(150, 110));
    // "Price: " in colour 1 from the control's left, "100" in colour 2 after it.
    for (int i = 0; i < 10; ++i)
    {
        CAPTURE(i);
        c_xni_decal& decal = *line.get_decal(i);
        const NiColorA& color = decal.get_colors()[0];
        CHECK(decal.get_x() == 100 + 10 * i);
        CHECK(decal.get_y() == 100);
        CHECK(decal.get_height() == 16);
        CHECK(color.r == (i < 7 ? 1.0f : 0.0f));
        CHECK(color.g == (i < 7 ? 0.0f : 1.0f));
    }
    CHECK(shows(*line.get_decal(0), form.fixture.font, 'P'));
    CHECK(shows(*line.get_decal(9), form.fixture.font, '0'));
    CHECK(line.get_decal(10)->get_x() == c_ctrl_rtftext::PARKED);
    // The decals are in the window's draw list of the control's layer.
    CHECK(form.window.get_draw_list(line.get_layer()).Count() == 12);
}

TEST_CASE("rich text: alignment, pen, images, gaps, missing fonts and the decal limit")
{
    RichForm form;
    c_ctrl_rtftext& line = *form.line;
    struct markup_case
    {
        const char* markup;
        int decal; // the decal to look at
        int x;     // its left edge
        int used;  // decals drawn
    };
    const markup_case cases[] = {
        {"$a0$AB", 1, 100 + 190, 2},       // right-aligned: ends at the right edge
        {"$a1$AB", 0, 100 + 90, 2},        // centred
        {"$a2$AB$c1$CD", 0, 100 + 90, 4},  // the segment up to the next "$" centred
        {"$a2$AB$c1$CD", 2, 100 + 110, 4}, // ... and the rest after it
        {"1~2", 1, 100 + 20, 2},           // a digit-wide gap
        {"$p50$A", 0, 150, 1},             // the pen put
        {"#A", 1, 100 + 14, 2},            // image 0, then 14 pixels on
        {"$s0$A", 1, 100 + 12, 2},         // image 0, then its width on
        {"$s5$A", 0, 100, 1},              // image 5 has no texture: nothing
        {"AB$c", 1, 110, 2},               // an unclosed "$" at the end draws nothing
        {"A$f3$B", 0, 100, 1},             // font 3 is not set: nothing from there on
        {"ABCDEFGHIJKLMN", 11, 210, 12},   // only as many as there are decals
    };
    for (const markup_case& c : cases)
    {
        CAPTURE(c.markup);
        line.set_markup(c.markup);
        CHECK(line.get_used_count() == c.used);
        CHECK(line.get_decal(c.decal)->get_x() == c.x);
    }
    // An image decal shows the whole picture at its size.
    line.set_markup("#");
    CHECK(line.get_decal(0)->get_width() == 12);
    CHECK(line.get_decal(0)->get_texture_coords()[c_xni_decal::TOP_LEFT].x == 0.0f);
    // A colour beyond the table keeps the current one.
    line.set_markup("$c12$A");
    CHECK(line.get_decal(0)->get_colors()[0].a == doctest::Approx(0.9f));
}

TEST_CASE("rich text: a new length while shown puts the new decals in the draw list at once")
{
    RichForm form;
    c_ctrl_rtftext& line = *form.line;
    const QNVList& list = form.window.get_draw_list(line.get_layer());
    REQUIRE(list.Count() == 12);
    line.set_length(5);
    REQUIRE(line.get_decal_count() == 5);
    // The twelve old decals left the list and the five new ones are in it (a new decal may
    // reuse a freed one's address, so the old addresses are not searched for).
    CHECK(list.Count() == 5);
    for (int i = 0; i < 5; ++i)
        CHECK(list.IndexOf(line.get_decal(i)) >= 0);
}
