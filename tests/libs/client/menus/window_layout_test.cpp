#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_line.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

namespace
{
struct rect_case
{
    int id;
    int layer;
    int left, right, top, bottom; // at 1024 x 768
};

void check_rect(const ctrl_rect& rect, int left, int right, int top, int bottom)
{
    CHECK(rect.left == left);
    CHECK(rect.right == right);
    CHECK(rect.top == top);
    CHECK(rect.bottom == bottom);
}

void check_uv(c_xni_decal& decal, float u, float v, float width, float height)
{
    const NiPoint2* uv = decal.get_texture_coords();
    CHECK(uv[c_xni_decal::TOP_LEFT].x == doctest::Approx(u));
    CHECK(uv[c_xni_decal::TOP_LEFT].y == doctest::Approx(v));
    CHECK(uv[c_xni_decal::BOTTOM_RIGHT].x == doctest::Approx(u + width));
    CHECK(uv[c_xni_decal::BOTTOM_RIGHT].y == doctest::Approx(v + height));
}
} // namespace

TEST_CASE("a test screen lays out its controls and layers at 1024x768 and 2048x1536")
{
    const rect_case cases[] = {
        {1, 17, 10, 310, 10, 210},  // panel in the window
        {2, 16, 110, 150, 60, 80},  // image 100, 50 under the panel at 10, 10
        {3, 17, 30, 230, 110, 190}, // group: the panel's layer
        {4, 16, 30, 230, 110, 150}, // text in the group
        {5, 17, 30, 130, 150, 190}, // nested group
        {6, 16, 30, 130, 150, 152}, // line in the nested group
        {7, 5, 100, 300, 50, 70},   // text with its own layer
        {8, 17, 500, 564, 300, 364},
    };
    for (int factor = 1; factor <= 2; ++factor)
    {
        CAPTURE(factor);
        MenuFixture fixture(1024 * factor, 768 * factor);
        MenuFixture::WriteScript("menu_layout.cml");
        RecordingWindow window;
        REQUIRE(fixture.Load(window, "menu_layout.cml"));
        CHECK(window.get_name() == "layout");
        CHECK(window.get_layer() == 18);
        for (const rect_case& entry : cases)
        {
            CAPTURE(entry.id);
            c_control* control = window.find_control(entry.id, true);
            REQUIRE(control);
            CHECK(control->get_layer() == entry.layer);
            check_rect(control->get_screen_rect(), entry.left * factor, entry.right * factor,
                       entry.top * factor, entry.bottom * factor);
        }

        // The image's decal is inset by 3 unscaled pixels; its texel rectangle starts at 16 of
        // 64 and keeps the texture's whole width.
        c_ctrl_image* image = static_cast<c_ctrl_image*>(window.find_control(2, true));
        c_xni_decal& picture = image->get_decal();
        CHECK(picture.get_x() == 110 * factor + 3);
        CHECK(picture.get_y() == 60 * factor + 3);
        CHECK(picture.get_width() == 40 * factor - 6);
        CHECK(picture.get_height() == 20 * factor - 6);
        check_uv(picture, 0.25f, 0.0f, 1.0f, 1.0f);

        // A border without a size is one pixel at every scale.
        c_ctrl_panel* panel = static_cast<c_ctrl_panel*>(window.find_control(1, true));
        CHECK(panel->get_border_pixels() == 1);
        const c_xni_decal& top = panel->get_border_piece(c_ctrl_panel::PIECE_TOP);
        CHECK(top.get_x() == 10 * factor + 1);
        CHECK(top.get_width() == 300 * factor - 2);
        CHECK(top.get_height() == 1);
        check_rect(panel->get_background_rect(), 10 * factor + 1, 310 * factor - 1, 10 * factor + 1,
                   210 * factor - 1);

        // The centred text "ABCDEF" is 60 x 16 pixels: it starts at PW / 2 - 30, PH / 2 - 8.
        c_ctrl_text* centred = static_cast<c_ctrl_text*>(window.find_control(4, true));
        CHECK(centred->get_glyph_count() == 6);
        CHECK(centred->get_glyph(0)->get_x() == 30 * factor + 100 * factor - 30);
        CHECK(centred->get_glyph(0)->get_y() == 110 * factor + 20 * factor - 8);
        CHECK(centred->get_glyph(1)->get_x() == centred->get_glyph(0)->get_x() + 10);
        CHECK(centred->get_glyph(0)->get_width() == 8 * factor);

        // The language-bound top-left text: offsets in pixels, the 'H'-less "Title".
        c_ctrl_text* title = static_cast<c_ctrl_text*>(window.find_control(7, true));
        CHECK(title->get_text() == "Title");
        CHECK(title->get_glyph(0)->get_x() == 100 * factor + 4);
        CHECK(title->get_glyph(0)->get_y() == 50 * factor + 2);

        // The hidden panel's frame texture of 64 x 32 with border 8; hit offsets unscaled.
        c_ctrl_panel* framed = static_cast<c_ctrl_panel*>(window.find_control(8, true));
        CHECK_FALSE(framed->is_shown());
        check_uv(framed->get_border_piece(c_ctrl_panel::PIECE_TOP_LEFT), 0.0f, 0.0f, 0.125f, 0.25f);
        check_uv(framed->get_background_piece(), 0.125f, 0.25f, 0.75f, 0.5f);
        check_rect(framed->get_screen_hit_rect(), 500 * factor + 2, 500 * factor + 30, 300 * factor + 2,
                   300 * factor + 30);

        // The draw lists: layer 17 the panel's nine pieces, 16 image, six glyphs and the line,
        // 5 the title; the hidden panel files nothing.
        CHECK(window.get_draw_list(17).Count() == 9);
        CHECK(window.get_draw_list(16).Count() == 8);
        CHECK(window.get_draw_list(5).Count() == 5);
        CHECK(window.draw(fixture.renderer, true) == 22);
        CHECK(fixture.renderer->DrawCount() == 22);
        framed->set_visible(true);
        CHECK(window.get_draw_list(17).Count() == 18);
        CHECK(MenuFixture::TakeErrors().empty());
    }
}

namespace
{
struct moved_control : c_control
{
    int moves = 0;
    void on_moved() override
    {
        ++moves;
        c_control::on_moved();
    }
};
} // namespace

// Controls made in code belong to their parent, which deletes them.
TEST_CASE("control geometry: anchor, scale, position keeping and layer clamps")
{
    MenuFixture fixture;
    c_control parent;
    parent.init(nullptr, 10, 10, 400, 300, -1);
    c_control* child = new c_control;
    child->init(&parent, 100, 50, 40, 20, 7);
    check_rect(child->get_screen_rect(), 110, 150, 60, 80);
    child->set_anchor_mode(1);
    child->on_moved();
    check_rect(child->get_screen_rect(), 90, 130, 50, 70);
    child->set_scale(1.5f); // 60 x 30 around the same centre
    check_rect(child->get_screen_rect(), 80, 140, 45, 75);
    CHECK(child->get_layout_rect().right == 140);

    moved_control* mover = new moved_control;
    mover->init(&parent, 5, 6, 10, 10, -1);
    mover->set_position(c_control::KEEP_POSITION, c_control::KEEP_POSITION);
    mover->set_position(5, 6);
    CHECK(mover->moves == 0);
    mover->set_position(c_control::KEEP_POSITION, 9);
    CHECK(mover->moves == 1);
    CHECK(mover->get_x() == 5);
    CHECK(mover->get_y() == 9);

    // Layers: a full init below 1 is clamped to 1 with a message; parent-only to 0 silently.
    c_control low;
    low.init(nullptr);
    low.set_layer(1);
    c_control* full = new c_control;
    full->init(&low, 0, 0, 1, 1, -1);
    CHECK(full->get_layer() == 1);
    CHECK(MenuFixture::TakeErrors().find("ERROR - init(c_control)(layer is below 1, check layers!)") !=
          std::string::npos);
    c_control* script_made = new c_control;
    script_made->init(&low);
    CHECK(script_made->get_layer() == 0);
    CHECK(MenuFixture::TakeErrors().empty());

    const int live = c_control::get_base_init_count();
    low.release(false);
    CHECK(c_control::get_base_init_count() == live - 3);
    CHECK(low.get_control_count() == 0);
}
