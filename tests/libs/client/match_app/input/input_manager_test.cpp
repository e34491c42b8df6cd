// Input actions through the manager, on a clock and key states the test holds.
#include "libs/client/match_app/input/c_game_input_manager.h"
#include "tests/libs/match_engine/match_test_support.h"

#include <doctest/doctest.h>

#include <set>

namespace
{
const int kLeft = 1;
const float kMouseDelay = 0.0333333f;

// A manager with its two sources of outside state replaced: the engine clock and the polled key
// states. Both hooks capture `this`, so a rig must stay where it was built. `activity` stands
// before `manager`, which keeps a pointer to it.
struct rig
{
    game_input_activity activity;
    c_game_input_manager manager{&activity};
    float clock = 100.0f;
    std::set<int> down;

    rig()
    {
        manager.engine_clock = [this] { return clock; };
        // Events do not touch `down`: a test that sends only a button down leaves polling to see
        // that button as up.
        manager.key_states = [this](int key) { return down.count(key) != 0; };
        REQUIRE(manager.init(nullptr) == 0);
        // After init the manager is still disabled, and its updates would leave the events
        // waiting.
        manager.enable();
    }
    // One frame at match time t (the engine clock follows it).
    int frame(int id, float t)
    {
        // Match time 1.0 is engine time 101.0; the constant offset keeps intervals equal on both
        // clocks.
        clock = 100.0f + t;
        REQUIRE(manager.update(t) == 0);
        return manager.get_action(id)->get_state();
    }
};
} // namespace

TEST_CASE("input action: a click within one frame releases, presses next frame, and polling releases it")
{
    for (float delay : {0.0f, kMouseDelay})
    {
        CAPTURE(delay);
        rig r;
        REQUIRE(r.manager.add_action(7, kLeft, IA_DEVICE_BUTTON, delay, 0.0f) == 0);
        r.manager.on_button_down(10, 20, kLeft);
        r.manager.on_button_up(11, 21, kLeft);
        // Down and up both arrived before this update. The release is reported first and the press
        // is kept for the next frame.
        CHECK(r.frame(7, 1.0f) == IA_STATE_RELEASED);
        // Frames 0.1 s apart: the kept press is past the debounce delay.
        CHECK(r.frame(7, 1.1f) == (IA_STATE_PRESSED | IA_STATE_HELD));
        CHECK(r.manager.get_action(7)->get_value() == 1.0f);
        // No up event is left for this frame; `down` is empty, so polling ends the press.
        CHECK(r.frame(7, 1.2f) == IA_STATE_RELEASED);
        CHECK(r.manager.get_action(7)->get_value() == 0.0f);
        float x, y;
        r.manager.get_action(7)->get_screen_position(x, y);
        // The position is that of the up event, the later of the two.
        CHECK(x == 11.0f);
        CHECK(y == 21.0f);
        CHECK(r.frame(7, 1.3f) == 0);
    }
}

TEST_CASE("input action: a mouse press within the debounce delay after an active update is dropped")
{
    rig r;
    REQUIRE(r.manager.add_action(7, kLeft, IA_DEVICE_BUTTON, kMouseDelay, 0.0f) == 0);
    r.manager.on_button_down(0, 0, kLeft);
    CHECK(r.frame(7, 1.0f) == (IA_STATE_PRESSED | IA_STATE_HELD));
    r.manager.on_button_up(0, 0, kLeft);
    CHECK(r.frame(7, 1.01f) == IA_STATE_RELEASED);
    // 0.02 s after the release's update: too soon.
    r.manager.on_button_down(0, 0, kLeft);
    // 1.03 - 1.01 = 0.02 is below 0.0333. The press is dropped, not postponed, which is why a new
    // down event follows.
    CHECK(r.frame(7, 1.03f) == 0);
    // Past the delay the next press counts.
    r.manager.on_button_down(0, 0, kLeft);
    CHECK(r.frame(7, 1.2f) == (IA_STATE_PRESSED | IA_STATE_HELD));
}

TEST_CASE("input action: at a fast frame rate a one-frame click presses only while the auto-play bot steers")
{
    // The bot presses and releases within one frame: the release takes the next update and the
    // press the one after, which at 75 frames a second comes within the debounce delay.
    for (bool bot : {false, true})
    {
        CAPTURE(bot);
        rig r;
        REQUIRE(r.manager.add_action(7, kLeft, IA_DEVICE_BUTTON, kMouseDelay, 0.0f) == 0);
        r.manager.set_auto_play(bot);
        r.manager.on_button_down(10, 20, kLeft);
        r.manager.on_button_up(10, 20, kLeft);
        CHECK(r.frame(7, 1.0f) == IA_STATE_RELEASED);
        // The kept press comes 0.0133 s after the release, under the 0.0333 delay: lost for a
        // user, let through for the bot.
        CHECK(r.frame(7, 1.0133f) == (bot ? (IA_STATE_PRESSED | IA_STATE_HELD) : 0));
    }
}

TEST_CASE("input action: a held button repeats its press every interval; a stall repeats once")
{
    rig r;
    REQUIRE(r.manager.add_action(7, kLeft, IA_DEVICE_BUTTON, kMouseDelay, 0.125f) == 0);
    // Polling has to see the button down throughout, or the press would end before its first
    // repeat.
    r.down.insert(kLeft);
    r.manager.on_button_down(0, 0, kLeft);
    CHECK(r.frame(7, 1.0f) == (IA_STATE_PRESSED | IA_STATE_HELD));
    CHECK(r.frame(7, 1.1f) == IA_STATE_HELD);
    // 0.13 s after the press, past the 0.125 interval; the frame at 1.1 was only 0.1 s after it.
    CHECK(r.frame(7, 1.13f) == (IA_STATE_PRESSED | IA_STATE_HELD));
    CHECK(r.frame(7, 1.2f) == IA_STATE_HELD);
    CHECK(r.frame(7, 1.26f) == (IA_STATE_PRESSED | IA_STATE_HELD));
    // Two seconds without a frame: one repeat, and the next waits a whole interval again.
    CHECK(r.frame(7, 3.3f) == (IA_STATE_PRESSED | IA_STATE_HELD));
    CHECK(r.frame(7, 3.34f) == IA_STATE_HELD);
    // Held time runs from the first press, 3.34 - 1.0, and the repeats do not restart it.
    CHECK(r.manager.get_action(7)->get_held_time() == doctest::Approx(2.34f));
    r.down.clear();
    // No up event is sent; the empty `down` alone releases the button.
    CHECK(r.frame(7, 3.4f) == IA_STATE_RELEASED);
}

TEST_CASE("input action: a key whose up was lost is released by polling; Shift reads a plain key as up")
{
    rig r;
    REQUIRE(r.manager.add_action(4, 'C', 0, 0.0f, 0.0f) == 0);
    r.down.insert('C');
    r.manager.on_key_down('C');
    CHECK(r.frame(4, 1.0f) == (IA_STATE_PRESSED | IA_STATE_HELD));
    CHECK(r.frame(4, 1.1f) == IA_STATE_HELD);
    r.down.insert(0x10); // Shift
    // 'C' is still in `down` and no up event came; Shift alone makes the poll read it as released.
    CHECK(r.frame(4, 1.2f) == IA_STATE_RELEASED);
    r.down.clear();
    CHECK(r.frame(4, 1.3f) == 0);

    // The Tab-like timing: engine seconds from the update after a release to the last update.
    r.manager.on_key_down('C');
    r.frame(4, 2.0f);
    r.manager.on_key_up('C');
    r.frame(4, 2.1f);
    r.frame(4, 2.2f);
    r.manager.on_key_down('C');
    r.manager.on_key_up('C');
    r.frame(4, 3.0f);
    // The release shows at 2.1, but the count starts at the update after it: 3.0 - 2.2 = 0.8, not
    // 0.9.
    CHECK(r.manager.get_action(4)->time_since_release() == doctest::Approx(0.8f));
}

TEST_CASE("input manager: events reach only the actions whose code and device flags take them")
{
    rig r;
    // Code -1 stands for no particular button or key; the device flag alone selects the events.
    REQUIRE(r.manager.add_action(6, -1, IA_DEVICE_POINTER, 0.0f, 0.0f) == 0);
    REQUIRE(r.manager.add_action(7, 1, IA_DEVICE_BUTTON, 0.0f, 0.0f) == 0);
    REQUIRE(r.manager.add_action(8, 2, IA_DEVICE_BUTTON | IA_DEVICE_DOUBLE_CLICK, 0.0f, 0.0f) == 0);
    REQUIRE(r.manager.add_action(9, 1, 0, 0.0f, 0.0f) == 0); // code 1 as a key, not a button
    REQUIRE(r.manager.add_action(40, -1, IA_DEVICE_WHEEL_FORWARD | IA_DEVICE_OWN_VALUE, 0.0f, 0.0f) == 0);
    REQUIRE(r.manager.add_action(41, -1, IA_DEVICE_WHEEL_BACKWARD | IA_DEVICE_OWN_VALUE, 0.0f, 0.0f) == 0);

    r.manager.on_mouse_move(300, 200);
    r.manager.on_button_down(5, 6, 1);
    r.manager.on_double_click(7, 8, 1);
    r.manager.on_double_click(9, 10, 2);
    r.manager.on_wheel(-120);
    r.frame(6, 1.0f);
    float x, y;
    r.manager.get_action(6)->get_screen_position(x, y);
    CHECK((x == 300.0f && y == 200.0f));
    // Pressed by the single button down. The double click of button 1 passes this action by, as it
    // lacks the double-click flag.
    CHECK(r.manager.get_action(7)->get_state() == (IA_STATE_PRESSED | IA_STATE_HELD));
    // A double click behaves like a click within one frame, so its release shows first and the
    // press would follow on the next update.
    CHECK(r.manager.get_action(8)->get_state() == IA_STATE_RELEASED);
    r.manager.get_action(8)->get_screen_position(x, y);
    CHECK((x == 9.0f && y == 10.0f));
    CHECK(r.manager.get_action(9)->get_state() == 0);
    CHECK(r.manager.get_action(40)->get_state() == 0);
    CHECK(r.manager.get_action(41)->get_state() == IA_STATE_RELEASED);
    // The value keeps the wheel's direction even in the released state, where the plain button of
    // the first test reads 0.
    CHECK(r.manager.get_action(41)->get_value() == -1.0f);
    CHECK_FALSE(r.manager.get_action(99));
}

TEST_CASE("input manager: refusals and the life cycle")
{
    game_input_activity activity;
    c_game_input_manager manager(&activity);
    manager.engine_clock = [] { return 5.0f; };
    clear_error_log();
    // Before init both update and add_action refuse with 10000.
    CHECK(manager.update(0.0f) == 10000);
    CHECK(error_log_has_line_ending("error : input manager not initialized\n"));
    CHECK(manager.add_action(1, 17, 0, 0.0f, 0.0f) == 10000);

    REQUIRE(manager.init(nullptr) == 0);
    REQUIRE(manager.add_action(1, 17, 0, 0.0f, 0.0f) == 0);
    clear_error_log();
    CHECK(manager.add_action(1, 73, IA_DEVICE_BUTTON, 0.0f, 0.0f) == 10000);
    CHECK(error_log_has_line_ending("error : duplicate id found 1\n"));
    // The refused duplicate leaves the first action as it was, with code 17 and not 73.
    CHECK(manager.get_action(1)->get_code() == 17);

    // Disabled: events wait, the update does nothing.
    manager.on_key_down(17);
    CHECK(manager.update(1.0f) == 0);
    CHECK(manager.get_action(1)->get_state() == 0);
    manager.enable();
    CHECK(manager.update(1.1f) == 0);
    // The key down sent while disabled was kept, and the first update after enable delivers it.
    CHECK(manager.get_action(1)->is_pressed());

    manager.clear();
    CHECK(manager.action_count() == 0);
    // clear removed the actions but left the manager initialised, so the first unforced release
    // succeeds and the second finds nothing to release.
    CHECK(manager.release(false));
    CHECK_FALSE(manager.release(false));
}

TEST_CASE("input manager: the user counts as active for 45 s after enable, then only after more than 5 inputs")
{
    rig r;
    REQUIRE(r.manager.add_action(1, 17, 0, 0.0f, 0.0f) == 0);
    REQUIRE(r.manager.add_action(2, 73, 0, 0.0f, 0.0f) == 0);
    // The rig enabled the manager at engine time 100: 140 is 40 s later and inside the 45 s, 150
    // is 50 s later and outside.
    r.clock = 140.0f;
    r.manager.update(40.0f);
    CHECK(r.manager.user_was_active());
    r.clock = 150.0f;
    r.manager.update(50.0f);
    CHECK_FALSE(r.manager.user_was_active());
    // Each event counts once per action: three key presses with two actions are six inputs.
    r.manager.on_key_down(17);
    r.manager.on_key_down(17);
    // Two events for two actions make 4 inputs, not yet more than 5. The key up brings 6, though
    // action 2 listens for code 73 and not 17.
    CHECK_FALSE(r.manager.user_was_active());
    r.manager.on_key_up(17);
    CHECK(r.activity.input_count == 6);
    CHECK(r.manager.user_was_active());
    // Pointer moves do not count.
    r.manager.enable();
    r.manager.on_mouse_move(1, 1);
    // enable also restarts the count, which stood at 6; the pointer move leaves it at 0.
    CHECK(r.activity.input_count == 0);
}
