// c_menu_state: the application state in which every screen outside a match runs. It owns
// the three network clients of the menus (request, lobby, friends), the menu manager with
// the screens, the club-complex scene behind them and the record of which top-level area is
// open. Each frame it polls the clients, lets the manager run its queue and update the
// screens, draws the complex scene and then the screens. Screens reach it through the state
// their window was registered with (`c_menu_state::of`) and ask it to open and close areas,
// to connect the friends client and to leave the menus for another state.
#pragma once

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menu_manager/c_menu_manager.h"
#include "libs/client/menus/c_ctrl_model_behavior_complex.h"
#include "libs/client/menus/c_ctrl_model_behavior_simple_animation.h"
#include "libs/client/network/c_network_client_friends.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/state/menu_screen_ids.h"
#include "libs/client/states/c_m3d_state.h"

#include <functional>
#include <memory>

class NiNode;
class NiRenderer;
class c_complex_scene;
class c_ctrl_window;
class c_m3d_app;
class c_m3d_mouse;
class c_settings_manager;
class c_sound_manager;
class QNVString;

// What the menus and the match tell each other across a switch; the program wires both
// (the menus do not know the match state). Empty ones do nothing and count the user active.
struct menu_match_link
{
    // Before the switch to the match: the chosen lobby's kind and match text.
    std::function<void(int lobby_kind, const QNVString& match_text)> hand_over;
    // After it: whether the user took part in the last match (inputs, not only watching).
    std::function<bool()> user_was_active;
};

class c_menu_state : public c_m3d_state
{
public:
    // The open top-level area.
    enum
    {
        AREA_NONE = 0,
        AREA_WORLD = 1,
        AREA_ACCOUNT = 2,
        AREA_ONLINE = 3,
        AREA_LOBBY = 4
    };

    c_menu_state();
    ~c_menu_state();

    // Starts the clients, the render properties, the complex scene (a failure there only
    // turns it off), the menu manager, the model behaviours and the screens; 0, or 10000 at
    // the first failure with its line in the error log.
    int init(c_m3d_app* app, c_m3d_mouse* mouse, NiNode* scene, NiRenderer* renderer, int width, int height);
    // false when not initialised and not forced; otherwise releases everything and is true.
    bool release(int force);

    int query(int) override { return 1; }
    int enter() override;
    int leave() override { return 1; }
    int update() override;
    void on_close() override;
    void on_mouse_move(int x, int y) override;
    void on_double_click(int x, int y, int button) override;
    int on_button_down(int x, int y, int button) override;
    void on_button_up(int x, int y, int button) override;
    void on_wheel(int delta) override;
    int on_key_down(int key) override;
    void on_key_up(int key) override;
    void on_char(int character) override;
    bool on_system_move() override { return false; }
    bool on_system_menu() override { return true; }
    // Leaves the menus for the state id (exit_to_state).
    void request_state_change(int id) override;
    void exit_to_state(int id);
    void set_match_link(menu_match_link link) { m_match_link = std::move(link); }
    bool user_was_active_in_match() const;
    // The installed version is out of date: end and start the launcher.
    void exit_for_update();

    // The friends client on the selected world's friends server as the settings' account
    // name at the location; nothing without a selected world.
    void connect_friends(const QNVString& location);
    void disconnect_friends();

    void show_main_menu();
    void open_world_area();
    void close_world_area();
    void open_account_area();
    void close_account_area();
    void open_online_area();
    void close_online_area();
    void open_lobby_area(bool reset);
    void close_lobby_area();
    void open_trade_area();
    void close_trade_area();
    int get_area() const { return m_area; }

    bool init_background();
    bool create_complex_scene();
    void release_complex_scene();
    bool update_complex_scene();
    c_complex_scene* get_complex_scene() const { return m_complex_scene; }

    // The screen of an id (none when the menus do not have it); typed where the caller knows
    // the screen's class.
    c_ctrl_window* get_screen(menu_screen_id id) const;
    template <class Screen>
    Screen* screen(menu_screen_id id) const
    {
        return static_cast<Screen*>(get_screen(id));
    }
    // Loads a screen's menu script ("data\\menus\\menu_<name>.cml") from the game's data files
    // (loose files first, then the pack) with the shell's sound and settings; false when it
    // does not load (logged by the window).
    bool load_screen_script(c_ctrl_window& screen, const QNVString& path) const;
    // The menu state a screen was registered with; none for a screen of no menu state.
    static c_menu_state* of(const c_ctrl_window* screen);

    c_network_client_request& get_request_client() { return m_request_client; }
    c_network_client_lobby& get_lobby_client() { return m_lobby_client; }
    // The lobby client the shell hands to the match.
    void* lobby_client_for_match() { return &m_lobby_client; }
    c_network_client_friends& get_friends_client() { return m_friends_client; }
    c_menu_manager& get_menu_manager() { return m_menu_manager; }
    c_m3d_app* get_application() const { return m_application; }
    // The shell's settings and sound manager (none before init).
    c_settings_manager* get_settings() const;
    c_sound_manager* get_sound_manager() const;
    // The lobby list's statistics switch of the run's start-up settings (no engine: off).
    bool lobby_statistics() const;

private:
    void request(c_ctrl_window* screen, int type, int wait, int value);
    // Opens an area's screen (waiting or not), then shows the pointer; hides the pointer, then
    // closes the area's screen, waiting.
    void open_area(menu_screen_id screen, int wait, int area);
    void close_area(menu_screen_id screen);
    void release_screens();

    c_network_client_request m_request_client;
    c_network_client_lobby m_lobby_client;
    c_network_client_friends m_friends_client;
    c_m3d_app* m_application = nullptr;
    c_menu_manager m_menu_manager;
    c_complex_scene* m_complex_scene = nullptr;
    int m_area = AREA_NONE;
    menu_match_link m_match_link;
    std::unique_ptr<c_ctrl_window> m_screens[MENU_SCREEN_COUNT];
    // The two model behaviours the screens' model controls name, registered while the state
    // lives; the complex one shows the parts by the complex scene's account test.
    c_ctrl_model_behavior_simple_animation_factory m_simple_animations;
    c_ctrl_model_behavior_complex_factory m_complex_behaviors;
};
