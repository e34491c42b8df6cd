/*
 * Calls the keyboard and mouse message functions directly with message numbers and packed
 * parameters, so no window is needed. The checks compare the outcome returned, the answer written
 * through the last argument, and the calls that the shell's current state recorded. Table rows and
 * test cases build a shell of their own, so neither recorded calls nor the active flag carry over
 * from one to the next.
 */
#include "libs/client/app/m3d_window_messages.h"
#include "libs/client/states/m3d_state_ids.h"
#include "tests/libs/client/app/recording_state.h"

#include <doctest/doctest.h>

using namespace NiAppMessages;

namespace
{
// Packs two 16-bit values the way window messages carry them: make_word(300, 40000) gives
// 0x9C40012C, with 300 in the low word. The masks keep excess bits of one half out of the other.
uintptr_t make_word(unsigned int low, unsigned int high)
{
    return (uintptr_t(high & 0xFFFF) << 16) | (low & 0xFFFF);
}

// A recording shell whose menu state is already current, so messages have a state to reach.
struct running_shell : recording_shell
{
    running_shell()
    {
        shell.switch_state(M3D_STATE_MENU);
        // Must follow the switch: whatever entering the state recorded is dropped, and the tests
        // can compare the whole list with the calls their messages caused.
        menu.get_owned().calls.clear();
    }
    std::vector<std::string>& calls() { return menu.get_owned().calls; }
};
} // namespace

TEST_CASE("window messages: the keyboard procedure answers or passes on each message as its table says")
{
    struct row
    {
        unsigned int message;
        uintptr_t wparam;
        const char* call; // what the state sees, "" for nothing
        m3d_message_outcome outcome;
    };
    // The call and the outcome are independent: kChar reaches the state and is still passed on,
    // while kSysKeyDown is answered without the state seeing it.
    const row rows[] = {
        {kClose, 0, "close", M3D_ANSWER},
        {kNonClientRightButtonDown, 0, "", M3D_ANSWER},
        {kKeyDown, 65, "key down 65", M3D_ANSWER},
        {kKeyUp, 65, "key up 65", M3D_ANSWER},
        {kChar, 97, "char 97", M3D_PASS_ON},
        {kSysKeyDown, 18, "", M3D_ANSWER},
        {kSysCommand, 0xF010, "system move", M3D_ANSWER},
        {kSysCommand, 0xF012, "system move", M3D_ANSWER},
        {kSysCommand, 0xF090, "system menu", M3D_ANSWER},
        {kSysCommand, 0xF093, "system menu", M3D_ANSWER},
        {kSysCommand, 0xF100, "system menu", M3D_ANSWER},
        // The whole command word is compared: a move with extra bits is not a move.
        {kSysCommand, 0xF012 | 0x1, "", M3D_PASS_ON},
        {kSysCommand, 0xF020, "", M3D_PASS_ON},
        {kMouseMove, 0, "", M3D_PASS_ON},
        {0x000F, 0, "", M3D_PASS_ON},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.message);
        CAPTURE(r.wparam);
        running_shell s;
        // A value no row expects, so the check for 0 below proves that the function wrote the
        // answer.
        intptr_t answer = -5;
        CHECK(m3d_keyboard_message(s.shell, r.message, r.wparam, 0, answer) == r.outcome);
        if (r.outcome == M3D_ANSWER)
            CHECK(answer == 0);
        // An empty text stands for an empty list, not for a list holding one empty string.
        CHECK(s.calls() == (*r.call ? std::vector<std::string>{r.call} : std::vector<std::string>{}));
    }
}

TEST_CASE("window messages: a state that lets the window move or the system menu open gets them passed on")
{
    running_shell s;
    // The same two commands are answered in the table above, so it is the state's reply that
    // decides between answering and passing on.
    s.menu.get_owned().swallow_system = false;
    intptr_t answer = 0;
    CHECK(m3d_keyboard_message(s.shell, kSysCommand, 0xF010, 0, answer) == M3D_PASS_ON);
    CHECK(m3d_keyboard_message(s.shell, kSysCommand, 0xF100, 0, answer) == M3D_PASS_ON);
}

TEST_CASE(
    "window messages: deactivation and the screen saver stop drawing unless drawing while inactive is on")
{
    running_shell s;
    s.shell.set_render_when_inactive(false);
    intptr_t answer = 0;
    CHECK(m3d_keyboard_message(s.shell, kActivateApp, 0, 0, answer) == M3D_PASS_ON);
    CHECK_FALSE(s.shell.is_active());
    m3d_keyboard_message(s.shell, kActivateApp, 1, 0, answer);
    CHECK(s.shell.is_active());
    CHECK(m3d_keyboard_message(s.shell, kSysCommand, 0xF140, 0, answer) == M3D_PASS_ON);
    CHECK_FALSE(s.shell.is_active());
    // Active again first; otherwise the flag would still be false from the command before, and the
    // next check would prove nothing.
    m3d_keyboard_message(s.shell, kActivateApp, 1, 0, answer);
    m3d_keyboard_message(s.shell, kSysCommand, 0xF170, 0, answer);
    CHECK_FALSE(s.shell.is_active());

    // Turning the setting on makes the shell active at once, with no activation message in
    // between.
    s.shell.set_render_when_inactive(true);
    CHECK(s.shell.is_active());
}

TEST_CASE("window messages: a change of input language sets the keyboard language byte")
{
    running_shell s;
    intptr_t answer = 7;
    CHECK(m3d_keyboard_message(s.shell, kInputLanguageChange, 0, intptr_t(make_word(0x0413, 0x0813)),
                               answer) == M3D_ANSWER);
    CHECK(answer == 0);
    CHECK(s.shell.get_keyboard_language() == 0x13);
    // Here the words differ in their low bytes, 0x07 and 0x01, so the result shows that the low
    // word is used; in the first pair both end in 0x13.
    m3d_keyboard_message(s.shell, kInputLanguageChange, 0, intptr_t(make_word(0x0407, 0xF001)), answer);
    CHECK(s.shell.get_keyboard_language() == 0x07);
}

TEST_CASE("window messages: the mouse procedure hands the pointer's position and button on")
{
    struct row
    {
        unsigned int message;
        const char* call;
        m3d_message_outcome outcome;
    };
    // 40000 lies above 32767 and would come out as -25536 if read as a signed word. The last
    // number in a button call is 1 for left and 2 for right.
    const row rows[] = {
        {kMouseMove, "move 300,40000", M3D_ANSWER},
        {kLeftButtonDown, "down 300,40000 1", M3D_PASS_ON},
        {kLeftButtonUp, "up 300,40000 1", M3D_PASS_ON},
        {kLeftButtonDoubleClick, "double 300,40000 1", M3D_PASS_ON},
        {kRightButtonDown, "down 300,40000 2", M3D_PASS_ON},
        {kRightButtonUp, "up 300,40000 2", M3D_PASS_ON},
        {kKeyDown, "", M3D_PASS_ON},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.message);
        running_shell s;
        intptr_t answer = -5;
        // Both coordinates are unsigned words.
        CHECK(m3d_mouse_message(s.shell, r.message, 0, intptr_t(make_word(300, 40000)), false, answer) ==
              r.outcome);
        CHECK(s.calls() == (*r.call ? std::vector<std::string>{r.call} : std::vector<std::string>{}));
    }
}

TEST_CASE("window messages: the cursor is hidden over the client area only")
{
    running_shell s;
    intptr_t answer = 0;
    CHECK(m3d_mouse_message(s.shell, kSetCursor, 0, intptr_t(make_word(M3D_HIT_CLIENT, 0x200)), false,
                            answer) == M3D_ANSWER_NO_CURSOR);
    CHECK(answer == 1);
    // Only the hit code in the low word differs from the call above.
    CHECK(m3d_mouse_message(s.shell, kSetCursor, 0, intptr_t(make_word(2, 0x200)), false, answer) ==
          M3D_PASS_ON);
}

TEST_CASE("window messages: a wheel notch reaches the state once as an unsigned word, also in full screen")
{
    // As an unsigned word -120 is 65536 - 120 = 65416, the number the state is expected to record.
    const uintptr_t towards_user = make_word(0, 0xFF88); // -120
    const uintptr_t away = make_word(0, 120);
    for (bool same_window : {false, true})
    {
        CAPTURE(same_window);
        running_shell s;
        intptr_t answer = 0;
        // In a window the mouse procedure of the render window and the keyboard procedure of
        // the main window each see the notch of their own window; in full screen one window
        // runs both procedures.
        CHECK(m3d_mouse_message(s.shell, kMouseWheel, towards_user, 0, same_window, answer) == M3D_PASS_ON);
        if (same_window)
            CHECK(m3d_keyboard_message(s.shell, kMouseWheel, towards_user, 0, answer) == M3D_PASS_ON);
        m3d_keyboard_message(s.shell, kMouseWheel, away, 0, answer);
        // The full list is compared, so a notch delivered by both procedures would show up as a
        // third entry.
        const std::vector<std::string> expected = {"wheel 65416", "wheel 120"};
        CHECK(s.calls() == expected);
    }
}
