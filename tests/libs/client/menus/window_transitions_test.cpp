/*
 * Opens, fades and shows modally windows loaded from a menu script, on a clock that the tests move
 * by hand. MenuFixture::Advance moves the time and the next update(0) applies it to the tracks, so
 * the checks on a movement follow such a pair. RecordingWindow gathers events, notified controls
 * and the modal result. The checks compare whole lists, so an extra or early event fails a test as
 * surely as a missing one.
 */
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

namespace
{
// The screen starts its slide when it opens, as screens do in their open override.
class SlidingDialog : public RecordingWindow
{
public:
    void open() override
    {
        // The x track runs for 350 ms and the fade for 250 ms, so the slide decides when the
        // opening is over.
        if (c_control* panel = find_control(10, false))
            panel->start_animation("a: 1024, 548, 350, 0", "", "f: 0.0, 1.0, 250", "");
        RecordingWindow::open();
    }
};
} // namespace

TEST_CASE("an opening dialog slides in as its track says and opens when the slide ends")
{
    MenuFixture fixture;
    MenuFixture::WriteScript("menu_dialog.cml");
    SlidingDialog dialog;
    REQUIRE(fixture.Load(dialog, "menu_dialog.cml"));
    c_control* panel = dialog.find_control(10, false);
    REQUIRE(panel);
    CHECK(dialog.events == std::vector<std::string>{"change"}); // the label's text, set while loading
    dialog.events.clear();

    dialog.open();
    CHECK(panel->get_x() == 1024);
    CHECK(dialog.get_state() == (c_control::STATE_OPENING));
    CHECK(dialog.events == std::vector<std::string>{"show"});

    MenuFixture::Advance(100);
    dialog.update(0);
    CHECK(dialog.get_elapsed_time() == 100);
    // The slide gathers speed from rest: 476 x (100 / 350)^2 = 38.86, and 1024 less the whole 38
    // is 986.
    CHECK(panel->get_x() == 986);
    CHECK(panel->get_screen_rect().left == 986);
    // The label follows its panel.
    CHECK(dialog.find_control(11, true)->get_screen_rect().left == 996);

    // This reaches 349 of 350 ms. The fade has been over for 99 ms, yet the window is still
    // opening and no notice has come.
    MenuFixture::Advance(249);
    dialog.update(0);
    CHECK(panel->get_x() > 548);
    CHECK((dialog.get_state() & c_control::STATE_OPENING) != 0);
    CHECK(dialog.notified.empty());

    MenuFixture::Advance(1);
    dialog.update(0);
    CHECK(panel->get_x() == 548);
    CHECK(dialog.get_state() == c_control::STATE_OPEN);
    // The panel is notified once, when its last track ends, not once for each track.
    CHECK(dialog.notified == std::vector<c_control*>{panel});
    CHECK(dialog.events == std::vector<std::string>{"show"});
    // The state turns to open in the frame that ends the slide, but the "opened" event follows one
    // update later, so another frame is needed.
    MenuFixture::Advance(16);
    dialog.update(0);
    CHECK(dialog.events == std::vector<std::string>{"show", "opened"});

    // Closing without animation: closed at once, hidden, told.
    dialog.close(false);
    CHECK(dialog.get_state() == c_control::STATE_CLOSED);
    CHECK(dialog.events == std::vector<std::string>{"show", "opened", "hide", "closed"});
    // Animations are refused while the window does not allow them.
    panel->start_animation("m: 0, 10, 100", "", "", "");
    CHECK_FALSE(panel->is_animating());
}

TEST_CASE("a fade track fades a panel in, and four empty tracks end at the next update")
{
    MenuFixture fixture;
    MenuFixture::WriteScript("menu_dialog.cml");
    RecordingWindow window;
    REQUIRE(fixture.Load(window, "menu_dialog.cml"));
    window.open();
    c_control* panel = window.find_control(10, false);
    c_ctrl_text* label = static_cast<c_ctrl_text*>(window.find_control(11, true));

    window.reset_timer();
    panel->start_animation("", "", "f: 0.0, 1.0, 250", "");
    window.update(0);
    CHECK(label->get_glyph(0)->get_colors()[0].a == 0.0f); // applied at once
    MenuFixture::Advance(125);
    window.update(0);
    // The fade is linear, and the text's own alpha is a ceiling, not a factor: half way gives 0.5,
    // not 0.5 x 229 / 255 = 0.45.
    CHECK(label->get_glyph(0)->get_colors()[0].a == doctest::Approx(0.5f));
    MenuFixture::Advance(125);
    window.update(0);
    // A fade never raises a text above its own alpha (E5 of the script's default colour).
    CHECK(label->get_glyph(0)->get_colors()[0].a == doctest::Approx(229.0f / 255.0f));
    CHECK(window.notified == std::vector<c_control*>{panel});

    // A null track counts as an empty one. With nothing to move, the panel still animates until
    // the next update and then notifies, although no time has passed.
    panel->start_animation(nullptr, "", "", "");
    CHECK(panel->is_animating());
    window.update(0);
    CHECK_FALSE(panel->is_animating());
    CHECK(window.notified.size() == 2);
}

TEST_CASE("modal dialogs: one at a time, the result reaches the caller after the close")
{
    MenuFixture fixture;
    MenuFixture::WriteScript("menu_dialog.cml");
    RecordingWindow caller;
    RecordingWindow dialog;
    RecordingWindow second;
    REQUIRE(fixture.Load(caller, "menu_dialog.cml"));
    REQUIRE(fixture.Load(dialog, "menu_dialog.cml"));
    REQUIRE(fixture.Load(second, "menu_dialog.cml"));
    caller.open();

    dialog.show_modal(&caller);
    CHECK(c_ctrl_window::get_modal_window() == &dialog);
    CHECK(c_ctrl_window::get_modal_result() == -1);
    // There is one modal window for all callers. A second request is refused with an error, and
    // the refused dialog stays closed.
    second.show_modal(&caller);
    CHECK(c_ctrl_window::get_modal_window() == &dialog);
    CHECK(second.get_state() == c_control::STATE_CLOSED);
    CHECK(MenuFixture::TakeErrors().find("can't show modal for dialog") != std::string::npos);

    second.set_modal_result(5); // not the modal one: ignored
    CHECK(caller.modal_result == -100);
    // The result closes the dialog, frees the modal place and reaches the caller within this one
    // call; no update is needed.
    dialog.set_modal_result(7);
    CHECK(c_ctrl_window::get_modal_window() == nullptr);
    CHECK(caller.modal_result == 7);
    CHECK(dialog.events.back() == "closed");

    // Closed another way, a dialog hands -1 to its caller.
    second.show_modal(&caller);
    second.close(true);
    CHECK(caller.modal_result == -1);
    CHECK(c_ctrl_window::get_modal_window() == nullptr);
}
