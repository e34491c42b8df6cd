// menu_screen_script: the start every screen of the menus shares: the window base initialised
// on the state, the state taken, the screen's script "data\menus\menu_<name>.cml" loaded from
// the game's files through the state (c_menu_state::load_screen_script). Failures are logged
// with the screen's source name and line.
#pragma once

class c_ctrl_window;
class c_m3d_state;
class c_menu_state;

struct menu_screen_start
{
    const char* source;      // the screen's source name for the log lines
    const char* script_path; // "data\\menus\\menu_<name>.cml"
};

// Initialises the window base with the rectangle, takes its menu state into state_out and loads
// the script; 0, or 10000 with " <source>(<line>) : error : ..." in the error log.
int start_menu_screen(c_ctrl_window& screen, const menu_screen_start& start, c_m3d_state* state, int x, int y,
                      int width, int height, c_menu_state*& state_out);
