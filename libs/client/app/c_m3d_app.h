// c_m3d_app: the application shell. It owns the two application states (menus and match),
// the settings manager, the sound manager, the software mouse pointer and the three screen
// wipes, knows which state is current and switches between them. Its start shows the
// start-up screen with a progress bar while the parts are built; every frame it runs the
// current state and performs a requested switch. Window messages reach the current state
// through the shell's two subclassed window procedures. With no state current, the program
// ends.
#pragma once

#include "libs/client/app/m3d_dyn_settings.h"
#include "libs/client/app/m3d_game_state_stand_in.h"
#include "libs/client/app/m3d_menu_state_stand_in.h"
#include "libs/client/app/m3d_settings_fonts.h"
#include "libs/client/app/m3d_settings_platform.h"
#include "libs/client/app/m3d_startup_screen.h"
#include "libs/client/menu_manager/menu_shell.h"
#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/client/engines/shell/c_m3d_mouse.h"
#include "libs/client/engines/shell/c_m3d_transitions.h"
#include "libs/gamedata/settings/c_settings_manager.h"

class c_xni_app;
class NiNode;
class NiRenderer;

class c_m3d_app : public c_xni_debug, public menu_shell
{
public:
    c_m3d_app();
    ~c_m3d_app();
    c_m3d_app(const c_m3d_app&) = delete;
    c_m3d_app& operator=(const c_m3d_app&) = delete;

    // 0, or 10000 when a part cannot start (the shell is then released).
    int init(c_xni_app* app, void* instance, void* render_window, NiNode* scene, NiRenderer* renderer);
    // 1 when released, 0 when not initialised and not forced.
    int release(int force);
    // 1 when no state is current (the program ends), else 0.
    int frame();
    void switch_state(int id);
    // Switches after the current frame's update; the last request wins.
    void request_state(int id) override { m_pending_id = id; }
    // Active, or drawing while inactive ("render_when_inactive" of the run's start-up
    // settings, taken at init; on before).
    bool is_active() const;
    void set_active(bool on) { m_active = on ? 1 : 0; }
    void set_render_when_inactive(bool on) { m_render_when_inactive = on ? 1 : 0; }
    // The primary-language byte of the keyboard layout (read at init, changed by the input
    // language message; 9 before).
    unsigned char get_keyboard_language() const { return m_keyboard_language; }
    void set_keyboard_language(unsigned char language) { m_keyboard_language = language; }

    // The states the shell runs in place of its own (none keeps the shell's). Set before init.
    void set_state_slots(m3d_state_slot* menu, m3d_state_slot* match);
    // The state entered at the end of init (the menus unless set before init).
    void set_start_state(int id) { m_start_id = id; }

    // Input, handed to the current state (nothing without one).
    void on_close();
    void on_mouse_move(int x, int y);
    void on_double_click(int x, int y, int button);
    int on_button_down(int x, int y, int button);
    void on_button_up(int x, int y, int button);
    void on_wheel(int delta);
    int on_key_down(int key);
    void on_key_up(int key);
    void on_char(int character);
    bool on_system_move();
    bool on_system_menu();

    // menu_shell: the application's services (set by init, or by a test before it drives the
    // shell without one), its sound and settings managers and the transitions over the three
    // wipes.
    const xni_services* get_services() const override { return m_services; }
    c_sound_manager* menu_sounds() override { return &m_sound_manager; }
    c_settings_manager* menu_settings() override { return &m_settings_manager; }
    void set_services(const xni_services* services) { m_services = services; }
    int start_transition(int pattern, int variant) override;
    int start_transition_b(int pattern) override;
    int stop_wipes() override;
    void stop_each_wipe() override;
    int update_wipes() override;
    void draw_screen_layers() override;

    int get_current_id() const { return m_current_id; }
    int get_previous_id() const { return m_previous_id; }
    int get_pending_id() const { return m_pending_id; }
    c_m3d_state* get_current_state() const { return m_current; }
    void* get_render_window() const { return m_render_window; }
    c_m3d_mouse& get_mouse() { return m_mouse; }
    c_m3d_transitions& get_transitions() { return m_transitions; }
    c_sound_manager& get_sound_manager() { return m_sound_manager; }
    c_settings_manager& get_settings_manager() { return m_settings_manager; }
    // The engine application the shell runs on (none before init).
    c_xni_app* get_xni_app() const { return m_app; }
    // Hands the settings manager its data files, fonts, platform and command runner and
    // starts it (init runs this between its settings and sound steps); the manager's result.
    int init_settings_manager();
    m3d_startup_screen& get_startup_screen() { return m_startup; }

private:
    int fail_init(int line, const char* what);

    int m_current_id = -1;
    int m_previous_id = 0;
    int m_pending_id = -1;
    int m_start_id = M3D_STATE_MENU;
    c_m3d_state* m_current = nullptr;
    c_m3d_mouse m_mouse;
    c_m3d_transitions m_transitions;
    void* m_render_window = nullptr;
    unsigned char m_active = 1;
    unsigned char m_render_when_inactive = 1;
    unsigned char m_keyboard_language = 9;
    // The menu state and the match state. Each holds a stand-in until the state itself
    // exists, which then takes the stand-in's place in its slot.
    m3d_menu_state_slot<m3d_menu_state_stand_in> m_menu_slot;
    m3d_game_state_slot<m3d_game_state_stand_in> m_match_slot;
    m3d_state_slot* m_menu = &m_menu_slot;
    m3d_state_slot* m_match = &m_match_slot;
    // The settings manager's services outlive it (its release gives the fonts back).
    m3d_settings_fonts m_settings_fonts;
    m3d_settings_platform m_settings_platform;
    m3d_dyn_command_runner m_command_runner;
    c_settings_manager m_settings_manager;
    c_sound_manager m_sound_manager;
    m3d_startup_screen m_startup;
    c_xni_app* m_app = nullptr;
    const xni_services* m_services = nullptr;
};
