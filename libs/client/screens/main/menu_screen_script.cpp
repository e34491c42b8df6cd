/*
 * Starts the screen's window before asking its menu state for the script, so a window that fails
 * to start returns 10000 without any script being loaded.
 */
#include "libs/client/screens/main/menu_screen_script.h"

#include "libs/client/screens/state/c_menu_state.h"

int init_menu_screen(c_ctrl_window& screen, c_m3d_state* state, int x, int y, int width, int height,
                     const char* script_path)
{
    if (screen.c_ctrl_window::init_window(state, 0, x, y, width, height) != 0)
        return 10000;
    c_menu_state* menu_state = c_menu_state::of(&screen);
    return menu_state && menu_state->load_screen_script(screen, script_path) ? 0 : 10000;
}

c_control* bind_menu_control(c_ctrl_window& screen, int id)
{
    return bind_menu_control_as<c_control>(screen, id);
}
