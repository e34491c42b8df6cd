/*
 * Drives the scroll bar and the selection box as a player would, with clicks, held buttons, wheel,
 * drags, keys and focus, and compares the resulting value, pixel layout and colours. The controls
 * come from a menu script or are built by hand inside a ButtonWindow, which logs the events they
 * send as text such as "change 50", the number being the control's id. Take returns that log and
 * empties it, so the order matters: a test drains it before the step whose events it wants to
 * compare exactly.
 */
#include "libs/client/menus/c_ctrl_button.h"
#include "libs/client/menus/c_ctrl_scrollbar.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/ctrl_color.h"
#include "tests/libs/client/menus/button_test_support.h"

#include <doctest/doctest.h>

namespace
{
// The REQUIRE ends the test case when the id is unknown or belongs to another type of control, so
// callers can use the reference without a check.
template <class Kind>
Kind& find(c_ctrl_window& window, int id)
{
    Kind* control = dynamic_cast<Kind*>(window.find_control(id, true));
    REQUIRE(control);
    return *control;
}

// The bar's top in the scroll bar's own pixel frame, as the mouse sees it.
int bar_top(c_ctrl_scrollbar& bar)
{
    // The offset counts from the track's top and the track lies in window pixels, so the control's
    // own pixel position is taken off. With the bar at 100, the track at 120 and an offset of 135,
    // the result is 155.
    return bar.get_bar_offset() + bar.get_track_rect().top - bar.get_pixel_y();
}
} // namespace

TEST_CASE(
    "scroll bar: loaded from a script, it lays out the bar, steps with its buttons, pages, wheels and drags")
{
    MenuFixture fixture;
    ButtonWindow window;
    MenuFixture::WriteScript("menu_buttons.cml");
    REQUIRE(fixture.Load(window, "menu_buttons.cml"));
    c_ctrl_scrollbar& bar = find<c_ctrl_scrollbar>(window, 50);
    // The range came before the size and the id: the position was reset and reported.
    CHECK(bar.get_value() == 0);
    CHECK(window.Take().find("change -1") != std::string::npos);
    CHECK(bar.is_enabled());
    REQUIRE(bar.is_scrollable());
    // The largest value is max less the page, 100 - 10, because the last page then ends at the
    // maximum.
    CHECK(bar.get_limit() == 90);
    CHECK(bar.get_bar_length() == 29); // trunc(10 x 300 / 101)
    // The 271 below is the bar's travel: a track of 300 pixels less the bar's 29. 45 / 90 x 271 is
    // 135.5, cut to 135.
    bar.set_value(45, false);
    CHECK(bar.get_bar_offset() == 135); // trunc(45 / 90 x 271)
    CHECK(bar.get_bar_decal(c_ctrl_scrollbar::CAP_TOP).get_y() == 100 + 20 + 135);
    CHECK(bar.get_bar_decal(c_ctrl_scrollbar::MIDDLE).get_height() == 29 - 2 * 4); // caps of 16 / 4
    // The track runs from 120 to 420 and its bottom cap is 4 pixels high. The down button's 320 is
    // relative to the scroll bar, so it starts at 420, right where the track ends.
    CHECK(bar.get_track_decal(c_ctrl_scrollbar::CAP_BOTTOM).get_y() == 100 + 320 - 4);
    CHECK(bar.get_down_button()->get_y() == 320);
    CHECK(window.Take().empty());

    // The arrows step (and repeat while held); the click stays with the scroll bar.
    Click(*bar.get_up_button());
    CHECK(bar.get_value() == 44);
    Click(*bar.get_down_button());
    Click(*bar.get_down_button());
    CHECK(bar.get_value() == 46);
    CHECK(window.Take() == "change 50 change 50 change 50");
    // Holding the button through three updates brings two steps, 46 to 48. Letting go still counts
    // as a click and adds the third.
    Press(*bar.get_down_button());
    bar.get_down_button()->update(1000);
    bar.get_down_button()->update(1500);
    bar.get_down_button()->update(1600);
    CHECK(bar.get_value() == 48);
    Release(*bar.get_down_button());
    CHECK(bar.get_value() == 49);

    // Presses above and below the bar page; the wheel's sign picks the direction.
    bar.on_mouse_down(5, bar_top(bar) - 1, 1);
    CHECK(bar.get_value() == 39);
    bar.on_mouse_down(5, bar_top(bar) + bar.get_bar_length() + 1, 1);
    CHECK(bar.get_value() == 49);
    struct wheel_case
    {
        int delta, value;
    };
    // Each entry starts from the value the one before left, beginning at 49. Only the sign counts,
    // not the size: 120 and 0x10078 both step up by one, while 0 steps down just as the negative
    // 0xFFFFFF88, or -120, does.
    const wheel_case wheel[] = {{120, 48}, {0, 49}, {static_cast<int>(0xFFFFFF88u), 50}, {0x10078, 49}};
    for (const wheel_case& entry : wheel)
    {
        CAPTURE(entry.delta);
        bar.on_mouse_wheel(entry.delta);
        CHECK(bar.get_value() == entry.value);
    }

    // Dragging follows the pointer pixel by pixel; far to the side it pauses.
    bar.set_value(30, false);
    CHECK(bar.get_bar_offset() == 90);
    CHECK(bar.get_pixels_per_step() == doctest::Approx(3.0));
    // The bar is held 5 pixels below its top, and moves are measured from this point, not from the
    // previous move.
    const int grab = bar_top(bar) + 5;
    bar.on_mouse_down(5, grab, 1);
    REQUIRE(bar.is_dragging());
    window.Take();
    // The offset becomes 90 + 61 = 151, and at 3 pixels per step that is 50, the remainder
    // dropped. While dragging, the bar stays at 151 instead of jumping to the place set_value
    // would give it.
    bar.on_mouse_move(5, grab + 61);
    CHECK(bar.get_bar_offset() == 151);
    CHECK(bar.get_value() == 50);
    CHECK(window.Take() == "change 50");
    bar.on_mouse_move(140, grab + 120); // 7 widths to the side
    CHECK(bar.get_value() == 50);
    // One pixel nearer the drag resumes from the grab point, so the bar catches up at once: 90 +
    // 120 = 210, and 210 / 3 = 70.
    bar.on_mouse_move(139, grab + 120);
    CHECK(bar.get_value() == 70);
    bar.on_mouse_up(139, grab + 120, 1);
    CHECK_FALSE(bar.is_dragging());
    CHECK(bar.get_bar_offset() == 210); // snapped: trunc(70 / 90 x 271)
}

TEST_CASE("scroll bar: bar lengths, nothing to scroll, a bar that fills the track, focus colours")
{
    MenuFixture fixture;
    ButtonWindow window;
    window.set_services(&fixture.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    c_ctrl_scrollbar* bar = new c_ctrl_scrollbar;
    // A height of 340 less a 20 pixel button at each end leaves a track of 300, the same as in the
    // script above. The last argument is the id that shows up in the events.
    bar->init(&window, 100, 100, 20, 340, 8);
    bar->set_bar_texture(fixture.pool.get_texture("bar_16x64.tga"));
    window.show();

    struct length_case
    {
        int min, max, page, fixed, length;
    };
    // A fixed size of -1 lets the bar work out its own length, page x track / (max - min + 1). 1 x
    // 300 / 1001 would come to 0, so a shortest length of 22 takes over. A page of 0 has a length
    // of its own, and a fixed size of 40 overrides the formula.
    const length_case lengths[] = {
        {0, 100, 10, -1, 29},
        {0, 1000, 1, -1, 22},
        {0, 100, 0, -1, 52},
        {0, 100, 10, 40, 40},
    };
    for (const length_case& entry : lengths)
    {
        CAPTURE(entry.length);
        bar->set_bar_size(entry.fixed);
        bar->set_range(entry.min, entry.max, entry.page);
        CHECK(bar->get_bar_length() == entry.length);
    }
    bar->set_bar_size(-1);

    // The largest value is 20 - 5 = 15, so 16 lies within the range and is still pulled back.
    bar->set_range(10, 20, 5);
    bar->set_value(15, false);
    CHECK(bar->get_value() == 15);
    bar->set_value(16, false); // beyond the largest value: clamped
    CHECK(bar->get_value() == 15);
    bar->set_value(25, true); // outside min .. max: unchanged, still reported
    CHECK(bar->get_value() == 15);
    // The log was not drained earlier in this test, so the single event also shows that the range
    // changes and the silent calls above sent nothing.
    CHECK(window.Take() == "change 8");

    // Nothing to scroll: the bar leaves the screen and the scroll bar disables itself.
    bar->set_range(0, 10, 10);
    CHECK_FALSE(bar->is_scrollable());
    CHECK_FALSE(bar->is_enabled());
    CHECK_FALSE(bar->get_up_button()->is_enabled());
    CHECK(bar->get_bar_decal(c_ctrl_scrollbar::CAP_TOP).get_x() == 1048);
    CHECK(bar->get_bar_decal(c_ctrl_scrollbar::CAP_TOP).get_y() == 1048);
    bar->scroll_down();
    bar->page_down();
    bar->set_offset(3);
    CHECK(bar->get_value() == 0);
    CHECK(window.Take().empty());
    bar->set_range(0, 100, 10);
    CHECK(bar->is_enabled());

    // A bar as long as the track has no pixels per step: pressing it starts no drag.
    bar->set_bar_size(300);
    CHECK(bar->get_pixels_per_step() <= 0.0);
    const int top = bar_top(*bar);
    bar->on_mouse_down(5, top + 10, 1);
    CHECK_FALSE(bar->is_dragging());
    bar->on_mouse_move(5, top + 100);
    CHECK(bar->get_value() == 0);
    bar->set_bar_size(-1);
    bar->on_mouse_leave(bar, 0, 0);

    // The focus shows the focus colours wherever the pointer is.
    const NiColorA plain = parse_rgba_color("FFFFFF80");
    const NiColorA focus = parse_rgba_color("FF0000FF");
    bar->set_bar_colors(plain, focus);
    CHECK(bar->get_bar_decal(c_ctrl_scrollbar::MIDDLE).get_colors()[0] == plain);
    CHECK(bar->on_focus(true) == bar);
    CHECK(bar->get_bar_decal(c_ctrl_scrollbar::MIDDLE).get_colors()[0] == focus);
    bar->on_mouse_move(500, 500);
    CHECK(bar->get_bar_decal(c_ctrl_scrollbar::MIDDLE).get_colors()[0] == focus);
    bar->on_focus(false);
    CHECK(bar->get_bar_decal(c_ctrl_scrollbar::MIDDLE).get_colors()[0] == plain);
}

TEST_CASE("selection box: cycles through its choices with buttons and keys, wrapping at both ends")
{
    MenuFixture fixture;
    ButtonWindow window;
    MenuFixture::WriteScript("menu_buttons.cml");
    REQUIRE(fixture.Load(window, "menu_buttons.cml"));
    c_ctrl_selectionbox& box = find<c_ctrl_selectionbox>(window, 60);
    c_ctrl_text* text = box.get_text_control();
    REQUIRE(text);
    window.Take();

    // Without choices nothing moves and nothing is sent.
    CHECK(box.on_key_down(c_ctrl_selectionbox::KEY_RIGHT));
    Click(*box.get_left_button());
    CHECK(box.get_selected() == -1);
    CHECK(window.Take().empty());

    // The flag decides whether the change is reported, so three additions leave one event. Adding
    // a choice does not select it.
    box.add_choice("Low", false);
    box.add_choice("Mid", false);
    box.add_choice("High", true);
    CHECK(window.Take() == "change 60");
    CHECK(box.on_key_down(c_ctrl_selectionbox::KEY_LEFT)); // from none to the last
    CHECK(text->get_source_text() == "High");
    // Valid indexes are 0 to 2, so both calls are ignored and the last choice stays selected.
    box.select_choice(-1, true);
    box.select_choice(3, true);
    CHECK(box.get_selected() == 2);
    // Clearing also drops the selection, so the first step right in the table below lands on the
    // first choice.
    box.clear_choices(false);
    for (const char* choice : {"Low", "Mid", "High"})
        box.add_choice(choice, false);
    window.Take();

    struct step_case
    {
        int key; // 0: the right button, 1: the left button
        const char* shown;
    };
    // The steps build on each other. The second wraps from the first choice to the last, the third
    // wraps back, and the list ends on index 2, which the checks after the loop rely on.
    const step_case steps[] = {
        {c_ctrl_selectionbox::KEY_RIGHT, "Low"},
        {c_ctrl_selectionbox::KEY_LEFT, "High"},
        {0, "Low"},
        {0, "Mid"},
        {1, "Low"},
        {c_ctrl_selectionbox::KEY_RIGHT, "Mid"},
        {c_ctrl_selectionbox::KEY_RIGHT, "High"},
    };
    for (const step_case& step : steps)
    {
        CAPTURE(step.shown);
        if (step.key == 0)
            Click(*box.get_right_button());
        else if (step.key == 1)
            Click(*box.get_left_button());
        else
            CHECK(box.on_key_down(step.key));
        CHECK(text->get_source_text() == step.shown);
        CHECK(window.Take() == "change 60 select 60"); // the text's change, then the selection
    }
    CHECK(box.on_key_down(65)); // any other key: handled, nothing changes
    CHECK(box.get_selected() == 2);

    // Index 3 does not exist and changes nothing. Removing the selected choice clears both the
    // selection and the shown text instead of moving on to a neighbour.
    box.remove_choice(3, true);
    CHECK(box.get_selected() == 2);
    box.remove_choice(2, true);
    CHECK(box.get_selected() == -1);
    CHECK(text->get_source_text().IsEmpty());
    CHECK(box.get_choices().Count() == 2);
}

TEST_CASE("selection box: focus colours, and frame and background between the two buttons")
{
    MenuFixture fixture;
    ButtonWindow window;
    MenuFixture::WriteScript("menu_buttons.cml");
    REQUIRE(fixture.Load(window, "menu_buttons.cml"));
    c_ctrl_selectionbox& box = find<c_ctrl_selectionbox>(window, 60);
    window.Take();

    CHECK(box.get_text_control()->get_text_color() == parse_rgba_color("FFFFFF80"));
    CHECK(box.on_focus(true) == &box);
    CHECK(box.get_text_control()->get_text_color() == parse_rgba_color("FFFFFFFF"));
    CHECK(box.get_border_color() == parse_rgba_color("FF0000FF"));
    CHECK(box.get_background_color() == parse_rgba_color("00FF0040"));
    CHECK(window.Take() == "focus 60");
    box.on_focus(false);
    CHECK(box.get_text_control()->get_text_color() == parse_rgba_color("FFFFFF80"));
    CHECK(box.get_border_color() == parse_rgba_color("000000BF"));
    CHECK(box.get_background_color() == parse_rgba_color("00000040"));

    // 200 x 20 at (500, 500): buttons of 20 at both ends, the panel 24 pixels in from each.
    CHECK(box.get_left_button()->get_pixel_x() == 500);
    CHECK(box.get_right_button()->get_pixel_x() == 680);
    CHECK(box.get_right_button()->get_pixel_width() == 20);
    // The frame starts at 524, and the background lies one pixel inside it, from 525 to 675.
    const ctrl_rect& background = box.get_background_rect();
    CHECK(background.left == 500 + 1 + 24);
    CHECK(background.right == 700 - 1 - 24);
    CHECK(box.get_border_piece(c_ctrl_panel::PIECE_TOP_LEFT).get_x() == 524);
}
