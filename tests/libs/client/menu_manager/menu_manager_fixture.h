// What the menu manager's tests share: the menus' fixture, a shell that records what the
// manager asks of it and runs the real transitions, a shown pointer, and screens loaded from
// our test scripts.
#pragma once

#include "libs/client/menu_manager/c_menu_manager.h"
#include "libs/client/menu_manager/menu_shell.h"
#include "libs/client/engines/shell/c_m3d_mouse.h"
#include "libs/client/engines/shell/c_m3d_transitions.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <string>
#include <vector>

class TestShell : public menu_shell
{
public:
    std::vector<std::string> calls;
    int state_id = 0;
    c_m3d_transitions transitions;
    const xni_services* services = nullptr;

    const xni_services* get_services() const override { return services; }
    int start_transition(int pattern, int variant) override
    {
        calls.push_back("cover " + std::to_string(variant));
        return transitions.start_transition(pattern, variant);
    }
    int start_transition_b(int pattern) override
    {
        calls.push_back("reveal");
        return transitions.start_transition_b(pattern);
    }
    int stop_wipes() override
    {
        calls.push_back("stop wipes");
        return transitions.stop_wipes();
    }
    void stop_each_wipe() override
    {
        calls.push_back("stop each wipe");
        transitions.stop_wipes();
    }
    int update_wipes() override { return transitions.update_wipes(); }
    void request_state(int id) override
    {
        calls.push_back("state " + std::to_string(id));
        state_id = id;
    }
    void draw_screen_layers() override { calls.push_back("screen layers"); }
};

// A control that records what reaches it; it takes the focus when asked to.
class InputProbe : public c_control
{
public:
    std::vector<std::string>* log = nullptr;
    bool takes_focus = true;

    void note(const std::string& text) { log->push_back(std::to_string(get_id()) + " " + text); }
    void on_mouse_enter(c_control*, int x, int y) override { note("enter " + xy(x, y)); }
    void on_mouse_leave(c_control*, int x, int y) override { note("leave " + xy(x, y)); }
    void on_mouse_move(int x, int y) override { note("move " + xy(x, y)); }
    void on_mouse_down(int x, int y, int button) override
    {
        note("down " + xy(x, y) + " " + std::to_string(button));
    }
    void on_mouse_up(int x, int y, int button) override
    {
        note("up " + xy(x, y) + " " + std::to_string(button));
    }
    void on_mouse_wheel(int delta) override { note("wheel " + std::to_string(delta)); }
    void on_click(c_control*) override { note("click"); }
    void on_double_click(c_control*) override { note("double"); }
    bool on_key_down(int key) override
    {
        note("key " + std::to_string(key));
        return false;
    }
    bool on_char(int character) override
    {
        note("char " + std::to_string(character));
        return true;
    }
    c_control* on_focus(bool gained) override
    {
        note(gained ? "focus" : "blur");
        m_has_focus = gained ? 1 : 0;
        return takes_focus ? this : nullptr;
    }

private:
    static std::string xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

// A screen that shows its controls when it opens and hides them when it has closed.
class TestScreen : public RecordingWindow
{
public:
    void on_show() override
    {
        RecordingWindow::on_show();
        show();
    }
    void on_hide() override
    {
        hide();
        RecordingWindow::on_hide();
    }
    bool on_window_char(int character) override
    {
        events.push_back("char " + std::to_string(character));
        return true;
    }
};

class ManagerFixture
{
public:
    ManagerFixture();
    ~ManagerFixture();

    // Adds a window and loads a test script into it.
    void add(RecordingWindow& window, const std::string& script);
    // A probe in the window at a design rectangle (1:1 pixels on the 1024 x 768 screen).
    InputProbe* probe(c_control& parent, int x, int y, int width, int height, int id, bool tab_stop = false);
    // Runs frames of 10 ms until the window's state word is the given one (at most 200).
    void run_until_state(c_control& window, int state);
    std::string take_log();

    MenuFixture menus;
    TestShell shell;
    c_m3d_mouse mouse;
    c_menu_manager manager;
    std::vector<std::string> log;
};
