// What the screens' tests share: the menu state with every screen the menus have, started
// in process on the menus' test renderer and clock, with our language table, one test font
// under every menu font's name and our menu scripts, and a local game server on free
// loopback ports whose world list points at itself. Input goes through the state's input
// operations at design coordinates (the test screen is 1024 x 768), as the window procedure
// delivers it.
#pragma once

#include "libs/client/app/c_m3d_app.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "tests/libs/client/menus/menu_test_support.h"
#include "tools/gameserver/game_server.h"

#include <functional>
#include <string>

class c_control;

class ScreensFixture
{
public:
    // Starts the game server (with its seed accounts) and the menu state; the state is not
    // entered yet.
    ScreensFixture();
    ~ScreensFixture();
    ScreensFixture(const ScreensFixture&) = delete;
    ScreensFixture& operator=(const ScreensFixture&) = delete;

    // The card database's tables, scrambled where the game looks for them, loaded into the
    // settings: the club record reads its cards through it.
    void load_card_database();
    // Enters the state as the shell does after its start (the world area opens).
    void enter();
    // Enters and waits until the world area is idle: the world list has arrived, and the
    // message of the server's closed world (the list's first row, selected) has been closed
    // and the main screen's shade has faded out again.
    void enter_world_area();
    // One frame: the clock moves on by the milliseconds, then the state's update.
    void frame(int ms = 10);
    void frames(int count, int ms = 10);
    // Runs frames of frame_ms each (with a short real pause each, for the network threads)
    // until the condition holds; whether it held within the time.
    bool run_until(const std::function<bool()>& done, int timeout_ms = 30000, int frame_ms = 10);

    // Input at design coordinates.
    void move(int x, int y);
    void click(int x, int y);
    void double_click(int x, int y);
    // A click in the middle of a control of a screen (REQUIREs the control).
    void click_control(menu_screen_id screen, int id);
    void key(int key);
    // Each character through the character message.
    void type(const std::string& text);

    // The control of that id in a screen, or none.
    c_control* control(menu_screen_id screen, int id) const;
    c_ctrl_window* screen(menu_screen_id id) const { return state.get_screen(id); }
    bool is_open(menu_screen_id id) const;
    // A text of the language table (section, key) as the screens look it up.
    std::string text(const char* section, const char* key);
    // Our language table again with these rows added ("section\ttoken\tEN\tDE\tNL\r\n" each).
    void add_texts(const std::string& rows);
    c_settings_manager& settings() { return shell.get_settings_manager(); }
    // The state id the menus asked the shell for (-1: none yet).
    int requested_state() const { return shell.get_pending_id(); }

    MenuFixture menus;
    game_server_setup server_setup;
    game_server server;
    c_m3d_app shell;
    c_menu_state state;
};
