// c_game_gui: the in-match window layer of the game state: its own menu manager with the HUD
// and the quit dialog, the print switches of "gui.ini", the five diagnostic text windows with
// the message window's print row, and the part of the HUD that asks the quit question: the quit key, the close button and the
// lost link open the dialog in their mode.
#pragma once

#include "libs/client/match_app/gui/c_game_quit.h"
#include "libs/client/engines/text/c_xni_string_wnd.h"
#include "libs/client/match_app/hud/c_game_menu_hud.h"
#include "libs/client/menu_manager/c_menu_manager.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/match_engine/objects/fb_data_source.h"

#include <string>
#include <vector>

class c_m3d_mouse;
class c_m3d_state;
class NiRenderer;

// The "debug" switches of "gui.ini": on when the value is above 0 (a missing key is off).
struct game_gui_switches
{
    bool message = true;
    bool screen = true;
    bool title = true;
    bool status = true;
    // false (logged) when the file cannot be read: every switch off.
    bool load(const fb_data_source& source);
};

// The message window's print row: 20 below the last message, back to 0 past the height.
class game_print_rows
{
public:
    explicit game_print_rows(int height = 250)
        : m_height(height)
    {
    }
    // The row of this message.
    int next();

private:
    int m_height;
    int m_row = 0;
};

class c_game_gui : public c_xni_debug
{
public:
    c_game_gui();

    // 0 or 10000: the menu manager over the shell, mouse and renderer, the HUD and the quit
    // dialog added for the state (the HUD's input off while the dialog stands), the switches
    // of "gui.ini" from the source, then the five diagnostic windows (font "Font12b1s", frame
    // "wnd.tga" of the graphics folder).
    int init(menu_shell* app, c_m3d_mouse* mouse, NiRenderer* renderer, c_m3d_state* state, int width, int height,
             const fb_data_source& source);
    bool release(bool force);

    // Only while initialised and message printing is on: at column 0 of the message window's
    // print row; the lines a test reads.
    int print_message(const char* format, ...);
    // Only while screen printing is on: into the screen window at (x, y), in the style given or
    // the default one.
    int print_screen(const xni_effect_step* style, int x, int y, const char* format, ...);
    int print_screen(int x, int y, const char* format, ...);
    const std::vector<std::string>& printed() const { return m_printed; }
    const game_gui_switches& switches() const { return m_switches; }

    // At a match's start: the HUD opened, the pointer shown.
    void reset();
    // When the game state is left: the five windows cleared, a still open quit dialog answered
    // by its mode, the pointer hidden.
    void close_all();
    void request_state_change(int state_id);
    void update(float t);
    void draw();

    // Opens the quit dialog in a mode (the close button and the quit key ask with mode 2, a
    // lost link reports with 1 or 3); false while it is already up.
    bool open_quit(int mode);
    // While the auto-play bot is switched on, the quit dialog answers yes at its first update.
    void set_quit_answers_itself(bool on) { m_quit.set_answers_itself(on); }
    bool quit_shown() const { return m_quit_shown; }
    void quit_closed() { m_quit_shown = false; }
    c_game_quit& quit() { return m_quit; }
    c_game_menu_hud& hud() { return m_hud; }
    // A modal window holds the input.
    bool input_locked() const;

    bool on_mouse_move(int x, int y) { return m_menus.on_mouse_move(x, y); }
    bool on_double_click(int x, int y, int button) { return m_menus.on_double_click(x, y, button); }
    bool on_button_down(int x, int y, int button) { return m_menus.on_button_down(x, y, button); }
    bool on_button_up(int x, int y, int button) { return m_menus.on_button_up(x, y, button); }
    bool on_wheel(int delta) { return m_menus.on_wheel(delta); }
    bool on_key_down(int key) { return m_menus.on_key_down(key); }
    bool on_char(int character) { return m_menus.on_char(character); }

    // The diagnostic windows.
    c_xni_string_wnd& message_window() { return m_message_wnd; }
    c_xni_string_wnd& title_window() { return m_title_wnd; }
    c_xni_string_wnd& screen_window() { return m_screen_wnd; }
    c_xni_txt_wnd& text_window() { return m_text_wnd; }
    c_xni_string_wnd& status_window() { return m_status_wnd; }

private:
    void add_line(const char* text);
    // Prints an already formatted text into the screen window and keeps it among the lines.
    void show_on_screen(const xni_effect_step* style, int x, int y, const char* text);
    int init_windows(const xni_services* services, c_xni_font* font, int width, int height);
    void release_windows();

    menu_shell* m_app;
    c_xni_string_wnd m_message_wnd;
    c_xni_string_wnd m_title_wnd;
    c_xni_string_wnd m_screen_wnd;
    c_xni_txt_wnd m_text_wnd;
    c_xni_string_wnd m_status_wnd;
    c_menu_manager m_menus;
    c_game_menu_hud m_hud;
    c_game_quit m_quit;
    game_gui_switches m_switches;
    game_print_rows m_rows;
    bool m_quit_shown;
    std::vector<std::string> m_printed;
};
