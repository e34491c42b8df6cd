// menu_screen_script: what every screen does when its menu state registers it: the window's
// start-up, then its menu script through the state (`c_menu_state::load_screen_script`); and
// the binding of the controls it uses.
#pragma once

#include "libs/client/menus/c_ctrl_window.h"

// 0 when the window started and its script loaded and bound its controls; 10000 otherwise
// (the window logs why).
int init_menu_screen(c_ctrl_window& screen, c_m3d_state* state, int x, int y, int width, int height,
                     const char* script_path);

// The screen's control of that id and kind; none (logged) when the script lacks it.
c_control* bind_menu_control(c_ctrl_window& screen, int id);
template <class Control>
Control* bind_menu_control_as(c_ctrl_window& screen, int id)
{
    Control* control = dynamic_cast<Control*>(screen.find_control(id, true));
    if (!control)
        screen.error_msg("ERROR - bind_controls(%s)(control %d missing or of another kind)\n",
                         screen.name.c_str(), id);
    return control;
}
