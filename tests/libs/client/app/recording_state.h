// A state that records what the shell calls, and a slot that holds it.
#pragma once

#include "libs/client/app/c_m3d_app.h"

#include <string>
#include <vector>

// Each handler logs its name and arguments, so a test can compare one vector for order, values and
// unwanted calls. The log grows until the test clears it.
class recording_state : public c_m3d_state
{
public:
    std::vector<std::string> calls;
    // Asked for during the next update (-1: none).
    std::vector<int> requests_in_update;
    // The answer of both system handlers, true unless a test changes it.
    bool swallow_system = true;

    int enter() override
    {
        calls.push_back("enter");
        return c_m3d_state::enter();
    }
    int leave() override
    {
        calls.push_back("leave");
        return 1;
    }
    int update() override
    {
        calls.push_back("update");
        // The ids are requested in list order, so with {QUIT, GAME} the shell hears GAME last.
        for (int id : requests_in_update)
            m_app->request_state(id);
        // Without this the next update would repeat the same requests.
        requests_in_update.clear();
        return 1;
    }
    void on_close() override { calls.push_back("close"); }
    void on_mouse_move(int x, int y) override { calls.push_back("move " + pair(x, y)); }
    void on_double_click(int x, int y, int button) override
    {
        calls.push_back("double " + pair(x, y) + " " + std::to_string(button));
    }
    int on_button_down(int x, int y, int button) override
    {
        calls.push_back("down " + pair(x, y) + " " + std::to_string(button));
        // Differs from 0, so a test can tell that the state's own answer came back through the
        // shell. The 5 of on_key_down serves the same end.
        return 7;
    }
    void on_button_up(int x, int y, int button) override
    {
        calls.push_back("up " + pair(x, y) + " " + std::to_string(button));
    }
    void on_wheel(int delta) override { calls.push_back("wheel " + std::to_string(delta)); }
    int on_key_down(int key) override
    {
        calls.push_back("key down " + std::to_string(key));
        return 5;
    }
    void on_key_up(int key) override { calls.push_back("key up " + std::to_string(key)); }
    void on_char(int character) override { calls.push_back("char " + std::to_string(character)); }
    bool on_system_move() override
    {
        calls.push_back("system move");
        return swallow_system;
    }
    bool on_system_menu() override
    {
        calls.push_back("system menu");
        return swallow_system;
    }

private:
    static std::string pair(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

typedef m3d_owned_state_slot<recording_state> recording_slot;

// A shell running the two recording states, not started (no windows, no renderer).
struct recording_shell
{
    recording_slot menu;
    recording_slot match;
    // Declared after the slots, so it is destroyed before the states it points to.
    c_m3d_app shell;

    recording_shell()
    {
        // The shell gets pointers to this object's own members, so a copied recording_shell would
        // still use the slots of the original.
        shell.set_state_slots(&menu, &match);
        m3d_state_context context;
        // The states reach the shell through this pointer when they request another state during
        // an update.
        context.app = &shell;
        menu.init(context);
        match.init(context);
    }
};
