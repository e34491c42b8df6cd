#include "libs/client/menus/c_ctrl_tooltip.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

namespace
{
// A tooltip as the menu manager sets it up, on a screen of the fixture's size.
struct TipForm
{
    MenuFixture fixture;
    c_ctrl_tooltip tip;

    TipForm(int width = 1024, int height = 768, bool font = true)
        : fixture(width, height)
    {
        // As the menu manager gives its tooltip: the services and the context.
        tip.set_services(&fixture.services);
        tip.set_context(&fixture.context);
        tip.init(nullptr, 0, 0, 0, 0, -1);
        if (font)
            tip.set_font(&fixture.font);
        tip.set_screen_size(width, height);
        tip.set_pointer_offset(32, 32);
    }
};
} // namespace

TEST_CASE("tooltip: sized to its text, below the pointer, flipped and moved to stay on the screen")
{
    TipForm form;
    c_ctrl_tooltip& tip = form.tip;
    tip.set_tip_text("Hello");
    tip.open();
    // 5 glyphs of 8 pixels, the 2-pixel frame, 1-pixel insets and 6 to spare; the font's 16
    // pixels high with the frame, insets and 2.
    CHECK(tip.get_text_width() == 40);
    CHECK(tip.get_width() == 40 + 4 + 2 + 6);
    CHECK(tip.get_height() == 16 + 4 + 2 + 2);
    struct place_case
    {
        int x;
        int y;
        int left;
        int top;
    };
    const place_case cases[] = {
        {500, 300, 500, 334},            // below the pointer
        {500, 740, 500, 740 - 24 - 2},   // near the bottom: above it
        {1000, 300, 1024 - 52 - 4, 334}, // near the right edge: moved left
        {500, 710, 500, 710 + 34},       // 744 + 24 = 768: still fits below
        {500, 711, 500, 711 - 24 - 2},   // 745 + 24 = 769: flips
    };
    for (const place_case& c : cases)
    {
        CAPTURE(c.x);
        CAPTURE(c.y);
        tip.set_position(c.x, c.y);
        CHECK(tip.get_x() == c.left);
        CHECK(tip.get_y() == c.top);
    }
    // The text is centred in the frame.
    tip.set_position(500, 300);
    CHECK(tip.get_glyph(0)->get_x() == 500 + 52 / 2 - 40 / 2);
    CHECK(tip.get_glyph(0)->get_y() == 334 + 24 / 2 - 16 / 2);
    CHECK(tip.get_glyph(1)->get_x() == tip.get_glyph(0)->get_x() + 8);
    CHECK(tip.get_glyph(5)->get_x() == c_ctrl_tooltip::PARKED);

    // An empty text leaves the frame alone; a long one shows as many characters as glyphs.
    tip.set_tip_text("");
    tip.open();
    CHECK(tip.get_width() == 4 + 2 + 6);
    tip.set_max_chars(3);
    tip.set_tip_text("Hello");
    CHECK(tip.get_glyph_count() == 3);
    CHECK(tip.get_text_width() == 24);
}

TEST_CASE("tooltip: at twice the design size it flips in design units; without a font nothing is laid out")
{
    TipForm form(2048, 1536);
    c_ctrl_tooltip& tip = form.tip;
    tip.set_tip_text("Hi");
    tip.open();
    CHECK(tip.get_width() == 16 + 12); // 32 pixels of text are 16 design units
    tip.set_position(1000, 1480);
    CHECK(tip.get_mouse_y() == 740);
    CHECK(tip.get_y() == 740 - 24 - 2);
    CHECK(tip.get_screen_rect().bottom <= 1536);
    tip.set_position(1000, 600);
    CHECK(tip.get_y() == 300 + 34);

    TipForm bare(1024, 768, false);
    bare.tip.set_tip_text("Hello");
    bare.tip.open();
    CHECK(bare.tip.get_width() == 0);
    CHECK(bare.tip.get_glyph_count() == 0);
}

TEST_CASE("tooltip: its own clock opens and closes it")
{
    TipForm form;
    c_ctrl_tooltip& tip = form.tip;
    tip.set_tip_text("Hi");
    tip.open();
    CHECK((tip.get_state() & c_control::STATE_OPENING) != 0);
    tip.update(0);
    CHECK(tip.get_state() == c_control::STATE_OPEN);
    tip.close_tip();
    MenuFixture::Advance(50);
    tip.update(0);
    CHECK(tip.get_state() == c_control::STATE_CLOSED);
}
