/*
 * Checks the geometry, the colours and the draw list entries of the panel, image and line
 * controls. Each test opens a window on the fixture's services, creates controls inside it and
 * reads the decals they produce. The three kinds treat fades and tints differently, so their
 * checks must not be carried over from one to another. Counts of shown and initialised decals are
 * compared with a value taken shortly before, since other controls add to them.
 */
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_line.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/ctrl_decals.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

namespace
{
// The panel covers x 100 to 300 and y 100 to 200 in the window; the expected numbers in the tests
// below are worked out from these edges.
c_ctrl_panel* add_panel(c_control& parent)
{
    c_ctrl_panel* panel = new c_ctrl_panel;
    panel->init(&parent, 100, 100, 200, 100, -1);
    return panel;
}

// Reads the first corner only and takes it for the whole decal.
float alpha_of(c_xni_decal& decal)
{
    return decal.get_colors()[0].a;
}
} // namespace

TEST_CASE("panel client rectangle: border, inset and the spacing written with only its left side")
{
    MenuFixture fixture;
    RecordingWindow window;
    window.set_services(&fixture.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    c_ctrl_panel* panel = add_panel(window);
    panel->set_border_size(4);
    // The client rectangle counts from the panel's own corner: with a border of 4 it runs from 4
    // to 200 - 4 = 196.
    const ctrl_rect plain = panel->get_client_rect();
    CHECK(plain.left == 4);
    CHECK(plain.right == 196);
    // With a left side other than -1, the other sides are used as written, -1 included. Taking -1
    // off a side widens the rectangle by one pixel there, so right goes from 196 to 197.
    panel->set_spacing(5, -1, -1, -1);
    const ctrl_rect spaced = panel->get_client_rect();
    CHECK(spaced.left == plain.left + 5);
    CHECK(spaced.top == plain.top - 1);
    CHECK(spaced.right == plain.right + 1);
    CHECK(spaced.bottom == plain.bottom + 1);
    panel->set_spacing(-1, 7, 7, 7); // left -1: all four -1
    CHECK(panel->get_spacing().top == -1);

    // Unlike the spacing, an inset of -1 on another side takes over the left value, so all four
    // are 1 here. The background is in window coordinates: left is 100 + 1 + 4 = 105, right is 300
    // - 1 - 4 = 295.
    panel->set_inset(1, -1, -1, -1);
    const ctrl_rect& back = panel->get_background_rect();
    CHECK(back.left == 100 + 1 + 4);
    CHECK(back.right == 300 - 1 - 4);
    CHECK(back.top == 100 + 1 + 4);
    CHECK(back.bottom == 200 - 1 - 4);
    // Only the side given as -1 follows the left one: right becomes 2, while bottom keeps its 5.
    panel->set_inset(2, 3, -1, 5);
    CHECK(panel->get_inset().right == 2);
    CHECK(panel->get_inset().bottom == 5);

    panel->set_border_on(false);
    CHECK(panel->get_border_pixels() == 0);
}

TEST_CASE("panel colours: blinking, fades and tints choose the shown colours")
{
    MenuFixture fixture;
    RecordingWindow window;
    window.set_services(&fixture.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    c_ctrl_panel* panel = add_panel(window);
    const NiColorA border(0, 0, 1, 1);
    const NiColorA background(0, 1, 0, 0.5f);
    panel->set_border_color(border);
    panel->set_background_color(background);
    panel->set_blink_color(NiColorA(1, 0, 0, 1));
    panel->set_blink_speed(500);
    panel->set_blink(true);

    // The argument is a running time, not a step. At a speed of 500 the state turns at 500, holds
    // at 900, where only 400 have passed, and turns back at 1000.
    panel->update(500);
    CHECK(panel->get_blink_state() == 1);
    CHECK(panel->get_background_piece().get_colors()[0].r == 1.0f);
    CHECK(panel->get_border_piece(c_ctrl_panel::PIECE_LEFT).get_colors()[0].r == 1.0f);
    panel->update(900);
    CHECK(panel->get_blink_state() == 1);
    panel->update(1000);
    CHECK(panel->get_blink_state() == 0);
    CHECK(panel->get_background_piece().get_colors()[0].g == 1.0f);
    // Turns the blink colour on once more, so that set_blink(false) comes in the middle of a blink
    // and has to bring the stored colours back by itself.
    panel->update(1500);
    panel->set_blink(false);
    CHECK(panel->get_background_piece().get_colors()[0].g == 1.0f);
    CHECK(panel->get_border_piece(c_ctrl_panel::PIECE_TOP).get_colors()[0].b == 1.0f);

    // Below the background's own alpha of 0.5, so the fade shows.
    panel->set_alpha(0.25f);
    CHECK(alpha_of(panel->get_background_piece()) == 0.25f);
    panel->set_alpha(0.5f); // the background's own alpha: kept as it is
    CHECK(alpha_of(panel->get_background_piece()) == 0.5f);
    // A tint changes red, green and blue only: the border piece shows its own alpha of 1, although
    // a fade to 0.5 came before.
    panel->set_tint(0.5f, 0.5f, 0.5f);
    CHECK(panel->get_border_piece(c_ctrl_panel::PIECE_TOP).get_colors()[0].r == 0.5f);
    CHECK(alpha_of(panel->get_border_piece(c_ctrl_panel::PIECE_TOP)) == 1.0f);
    // With a single number only the shown alpha changes; the stored background colour keeps 0.5.
    panel->set_color(0.3f);
    CHECK(alpha_of(panel->get_background_piece()) == doctest::Approx(0.3f));
    CHECK(panel->get_background_color().a == 0.5f); // stored colours stay
}

TEST_CASE("panel pieces: the 4 x 4 grid texture, showing and hiding files nine decals")
{
    MenuFixture fixture;
    RecordingWindow window;
    window.set_services(&fixture.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    c_ctrl_panel* panel = add_panel(window);
    panel->set_border_size(2);
    panel->set_border_texture(fixture.pool.get_texture("grid_32x32.tga"));
    // Each cell of the grid is a quarter of the texture. The right piece takes the last column,
    // from x = 0.75, and the two middle rows, y = 0.25 to 0.75.
    const NiPoint2* right = panel->get_border_piece(c_ctrl_panel::PIECE_RIGHT).get_texture_coords();
    CHECK(right[c_xni_decal::TOP_LEFT].x == 0.75f);
    CHECK(right[c_xni_decal::TOP_LEFT].y == 0.25f);
    CHECK(right[c_xni_decal::BOTTOM_RIGHT].y == 0.75f);
    const c_xni_decal& piece = panel->get_border_piece(c_ctrl_panel::PIECE_BOTTOM_RIGHT);
    // The piece ends at the panel's corner: 300 - 2 = 298 across and 200 - 2 = 198 down.
    CHECK(piece.get_x() == 298);
    CHECK(piece.get_y() == 198);
    CHECK(piece.get_width() == 2);

    const int decals = c_control::get_decal_show_count();
    panel->show();
    // Eight border pieces and the background.
    CHECK(window.get_draw_list(17).Count() == 9);
    CHECK(c_control::get_decal_show_count() == decals + 9);
    // Switching the border off while shown: the pieces filed stay until the hide takes them.
    panel->set_border_on(false);
    panel->hide();
    CHECK(window.get_draw_list(17).Count() == 0);
    CHECK(c_control::get_decal_show_count() == decals);
    panel->show();
    // With the border off, only the background is filed.
    CHECK(window.get_draw_list(17).Count() == 1);
    const int inits = c_control::get_decal_init_count();
    // Only one decal is filed at this point, yet all nine were initialised, so the release has to
    // give back nine.
    panel->release(false);
    CHECK(window.get_draw_list(17).Count() == 0);
    CHECK(c_control::get_decal_init_count() == inits - 9);
}

TEST_CASE("image and line: texel rectangles, insets, fades")
{
    MenuFixture fixture;
    RecordingWindow window;
    window.set_services(&fixture.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    c_ctrl_image* image = new c_ctrl_image;
    image->init(&window, 10, 10, 40, 20, -1);
    c_xni_texture* texture = fixture.pool.get_texture("logo_64x32.tga");
    // Position and size in texels of a 64 x 32 picture: left 16 / 64 = 0.25, top 8 / 32 = 0.25,
    // right (16 + 32) / 64 = 0.75.
    image->set_texture(texture, 16, 8, 32, 16);
    const NiPoint2* uv = image->get_decal().get_texture_coords();
    CHECK(uv[c_xni_decal::TOP_LEFT].x == 0.25f);
    CHECK(uv[c_xni_decal::TOP_LEFT].y == 0.25f);
    CHECK(uv[c_xni_decal::BOTTOM_RIGHT].x == 0.75f);
    image->set_texture(texture, 0, 0, 64, 32); // the same texture: the rectangle stays
    CHECK(uv[c_xni_decal::TOP_LEFT].x == 0.25f);
    // The inset is taken off both sides: x = 10 + 3 = 13, width 40 - 6 = 34, height 20 - 6 = 14.
    // It is kept when the image moves, so x = 20 gives 23.
    image->set_inset(3);
    CHECK(image->get_decal().get_x() == 13);
    CHECK(image->get_decal().get_width() == 34);
    CHECK(image->get_decal().get_height() == 14);
    image->set_position(20, 20);
    CHECK(image->get_decal().get_x() == 23);

    image->set_color4(NiColorA(1, 1, 1, 0.5f));
    image->set_alpha(0.9f); // a fade may raise an image
    CHECK(alpha_of(image->get_decal()) == doctest::Approx(0.9f));
    // Here the single number does change the stored colour, unlike on a panel.
    image->set_color(0.4f);
    CHECK(image->get_color().a == doctest::Approx(0.4f));
    // An image takes no tint: with it, green would have dropped to 0.
    image->set_tint(1, 0, 0);
    CHECK(image->get_decal().get_colors()[0].g == 1.0f);

    c_ctrl_line* line = new c_ctrl_line;
    line->init(&window, 0, 300, 500, 2, -1);
    // On a line the value ends up in the style, and the flags stay 0.
    line->set_flags(c_control::FLAG_TAB_STOP);
    CHECK(line->get_flags() == 0);
    CHECK(line->get_style() == c_control::FLAG_TAB_STOP);
    line->set_texture(fixture.pool.get_texture("bar_16x4.tga"));
    // The width is that of the line, not the 16 texels of the texture, which is stretched over it.
    CHECK(line->get_decal().get_width() == 500);
    CHECK(line->get_decal().get_texture_coords()[c_xni_decal::BOTTOM_RIGHT].x == 1.0f);
    line->set_color4(NiColorA(1, 1, 1, 0.5f));
    // The smaller alpha wins: 0.9 against the line's own 0.5 shows 0.5, and the 0.1 below shows as
    // it is.
    line->set_alpha(0.9f); // a fade never raises a line
    CHECK(alpha_of(line->get_decal()) == 0.5f);
    line->set_alpha(0.1f);
    CHECK(alpha_of(line->get_decal()) == doctest::Approx(0.1f));

    // A missing picture leaves the decal untextured, and a shown image without a picture draws
    // nothing (no bare white rectangle, no picture set before) until a picture comes.
    c_ctrl_image* plain = new c_ctrl_image;
    plain->init(&window, 0, 0, 10, 10, -1);
    const int layer = plain->get_layer();
    const int listed = window.get_draw_list(layer).Count();
    const int shown = c_control::get_decal_show_count();
    plain->show();
    // Being shown and being in the draw list are separate states: the control remembers the show,
    // and the decal waits for a picture.
    CHECK(plain->is_shown());
    CHECK(window.get_draw_list(layer).Count() == listed);
    plain->set_texture(ctrl_pooled_texture(&fixture.services, "missing.tga"), 0, 0, -1, -1);
    CHECK(plain->get_texture() == nullptr);
    CHECK(plain->get_decal().get_texturing() == nullptr);
    CHECK(window.get_draw_list(layer).Count() == listed);
    // The image is still shown, so the arriving texture files its decal without another show call.
    plain->set_texture(texture, 0, 0, -1, -1);
    CHECK(window.get_draw_list(layer).Count() == listed + 1);
    CHECK(c_control::get_decal_show_count() == shown + 1);
    // Losing the picture takes the decal out again while the control stays shown.
    plain->set_texture(ctrl_pooled_texture(&fixture.services, "missing.tga"), 0, 0, -1, -1);
    CHECK(window.get_draw_list(layer).Count() == listed);
    plain->hide();
    plain->set_texture(texture, 0, 0, -1, -1); // hidden: filed at the next show
    CHECK(window.get_draw_list(layer).Count() == listed);
    plain->show();
    CHECK(window.get_draw_list(layer).Count() == listed + 1);
    plain->hide();
    // Back at the start value: every filing above was matched by one removal, including those
    // caused by a change of texture.
    CHECK(c_control::get_decal_show_count() == shown);
}
