#include "libs/client/menus/ctrl_shared.h"
#include "tests/libs/client/menu_manager/menu_manager_fixture.h"

#include <doctest/doctest.h>

namespace
{
enum action
{
    MOVE,
    DOWN,
    UP,
    DOUBLE
};

struct input_step
{
    action what;
    int x, y;
    bool answer;
    const char* log;
};

void run_steps(ManagerFixture& f, const input_step* steps, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const input_step& s = steps[i];
        CAPTURE(i);
        bool answer = false;
        switch (s.what)
        {
            case MOVE: answer = f.manager.on_mouse_move(s.x, s.y); break;
            case DOWN:
                answer = f.manager.on_button_down(s.x, s.y, 3); // any button acts as the left one
                break;
            case UP: answer = f.manager.on_button_up(s.x, s.y, 3); break;
            case DOUBLE: answer = f.manager.on_double_click(s.x, s.y, 2); break;
        }
        CHECK(answer == s.answer);
        CHECK(f.take_log() == s.log);
    }
}

void open(ManagerFixture& f, TestScreen& window)
{
    f.manager.request(&window, MENU_REQUEST_OPEN, 1, 0);
    f.run_until_state(window, c_control::STATE_OPEN);
    f.manager.update(); // the request leaves the queue
}
} // namespace

TEST_CASE("mouse routing: hover, capture while pressed, click only when released inside, focus on press")
{
    ManagerFixture f;
    TestScreen front;
    f.add(front, "menu_front.cml");
    f.probe(front, 500, 400, 100, 50, 7);
    f.probe(front, 700, 400, 100, 50, 8);
    open(f, front);
    REQUIRE(f.mouse.is_shown());
    REQUIRE(f.manager.control_at(550, 420));

    const input_step steps[] = {
        {MOVE, 550, 420, true, "7 enter 50,20; 7 move 50,20"},
        {MOVE, 560, 420, true, "7 move 60,20"},
        {MOVE, 10, 10, false, "7 leave -490,-390"},
        {MOVE, 550, 420, true, "7 enter 50,20; 7 move 50,20"},
        {DOWN, 550, 420, true, "7 focus; 7 down 50,20 1"},
        // Dragging: the pressed control follows and only it hears of leaving and coming back.
        {MOVE, 750, 420, true, "7 move 250,20; 7 leave 250,20"},
        {MOVE, 560, 420, true, "7 move 60,20; 7 enter 60,20"},
        {MOVE, 750, 420, true, "7 move 250,20; 7 leave 250,20"},
        // Released outside: up and leave, no click.
        {UP, 750, 420, true, "7 up 250,20 1; 7 leave 250,20"},
        {MOVE, 751, 420, true, "8 move 51,20"},
        // Pressing another control moves the focus.
        {DOWN, 760, 420, true, "8 focus; 7 blur; 8 down 60,20 1"},
        {UP, 761, 421, true, "8 up 61,21 1; 8 click"},
        {UP, 10, 10, false, ""},
        {DOWN, 10, 10, false, ""},
        // A double click on the unfocused control: focus, down, up, double; none stays pressed.
        {DOUBLE, 520, 410, true, "7 focus; 8 blur; 7 down 20,10 1; 7 up 20,10 1; 7 double"},
        {DOUBLE, 520, 410, true, ""}, // already focused: nothing more
        {UP, 520, 410, true, ""},
    };
    run_steps(f, steps, sizeof(steps) / sizeof(steps[0]));
    CHECK(f.manager.get_pressed() == nullptr);

    // A hidden pointer takes no mouse input and keeps the hovered control.
    c_control* hovered = f.manager.get_hovered();
    CHECK(hovered != nullptr);
    f.mouse.hide();
    CHECK_FALSE(f.manager.on_mouse_move(750, 420));
    CHECK_FALSE(f.manager.on_button_down(750, 420, 1));
    CHECK(f.manager.get_hovered() == hovered);
    CHECK(f.take_log().empty());

    // Removing the screen forgets its hovered control: it must not be told about later moves.
    f.manager.remove_window(&front);
    CHECK(f.manager.get_hovered() == nullptr);
}

TEST_CASE("window order, modal dialog and keys: earlier windows win the hit, a modal one takes it all")
{
    ManagerFixture f;
    TestScreen front;
    TestScreen popup;
    f.add(front, "menu_front.cml");
    f.add(popup, "menu_popup.cml");
    f.probe(front, 500, 600, 100, 20, 40);
    open(f, front);
    open(f, popup);

    c_control* hit = f.manager.control_at(200, 150); // both windows have a panel here
    REQUIRE(hit);
    CHECK(hit->get_id() == 1);
    CHECK(hit->get_window() == &front);
    CHECK(f.manager.control_at(450, 150) == nullptr); // the disabled panel is no hit

    // Keys reach the focus holder and every open window.
    CHECK(f.manager.on_button_down(510, 610, 1));
    f.manager.on_button_up(510, 610, 1);
    f.take_log();
    CHECK_FALSE(f.manager.on_key_down('A'));
    CHECK(f.take_log() == "40 key 65");
    CHECK(f.manager.on_char('a'));
    CHECK(f.take_log() == "40 char 97");
    CHECK(popup.events.back() == "char 97");
    CHECK(f.manager.on_wheel(-120));
    CHECK(f.take_log() == "40 wheel -120");

    popup.show_modal(&front);
    REQUIRE(c_ctrl_window::get_modal_window() == &popup);
    f.take_log(); // the dialog took the focus from the field
    hit = f.manager.control_at(200, 150);
    REQUIRE(hit);
    CHECK(hit->get_id() == 20);
    CHECK(f.manager.control_at(510, 610) == nullptr); // the front window is not asked
    CHECK_FALSE(f.manager.on_key_down('B'));          // only the dialog is asked
    CHECK(f.take_log().empty());
    CHECK(f.manager.on_char('b')); // characters still reach every window
    CHECK(front.events.back() == "char 98");
    CHECK(popup.events.back() == "char 98");

    CHECK(c_ctrl_window::get_modal_caller() == &front);
    CHECK(f.manager.clear_modal_caller());
    CHECK(c_ctrl_window::get_modal_caller() == nullptr);
    popup.clear_modal();
}

TEST_CASE("Tab order: next and previous skip disabled stops and wrap; Tab without focus is not used")
{
    ManagerFixture f;
    bool shift = false;
    static bool* s_shift = nullptr;
    s_shift = &shift;
    f.manager.set_shift_query([] { return *s_shift; });

    TestScreen front;
    f.add(front, "menu_front.cml");
    InputProbe* first = f.probe(front, 500, 400, 50, 20, 31, true);
    InputProbe* second = f.probe(front, 500, 430, 50, 20, 32, true);
    InputProbe* third = f.probe(front, 500, 460, 50, 20, 33, true);
    open(f, front);
    REQUIRE(ctrl_get_shared().tab_stops.Count() == 3);
    second->set_enabled(false);
    f.take_log();

    CHECK_FALSE(f.manager.on_key_down(c_menu_manager::KEY_TAB));
    CHECK_FALSE(f.manager.on_wheel(120));

    f.manager.on_button_down(510, 410, 1);
    f.manager.on_button_up(510, 410, 1);
    CHECK(c_control::get_focused() == first);
    f.take_log();

    struct tab_case
    {
        bool shift;
        c_control* focused;
        const char* log;
    };
    const tab_case cases[] = {
        {false, third, "31 blur; 33 focus"}, // the disabled stop is skipped
        {false, first, "33 blur; 31 focus"}, // wraps to the start
        {true, third, "31 blur; 33 focus"},  // back from the first: the last
        {true, first, "33 blur; 31 focus"},
    };
    for (const tab_case& c : cases)
    {
        shift = c.shift;
        CHECK(f.manager.on_key_down(c_menu_manager::KEY_TAB));
        CHECK(c_control::get_focused() == c.focused);
        CHECK(f.take_log() == c.log);
    }

    // With the holder the only candidate, Shift+Tab gives it the focus again; Tab keeps it.
    third->set_enabled(false);
    shift = true;
    CHECK(f.manager.on_key_down(c_menu_manager::KEY_TAB));
    CHECK(f.take_log() == "31 blur; 31 focus");
    shift = false;
    CHECK(f.manager.on_key_down(c_menu_manager::KEY_TAB));
    CHECK(f.take_log().empty());
    CHECK(c_control::get_focused() == first);
}
