/*
 * Starts a menu screen from its script name: the constructor derives the window name, and
 * init_window starts the base window and then has the menu state load the script into it.
 */
#include "libs/client/screens/common/c_menu_screen.h"

#include "libs/client/screens/state/c_menu_state.h"

#include "libs/foundation/system/QNVResult.h"

#define MENU_SCREEN_SOURCE "Menus/c_menu_screen"

c_menu_screen::c_menu_screen(const char* script_name)
    : m_script_name(script_name)
{
    // The script name "world_main" gives the window name "c_menu_world_main".
    name = QNVString("c_menu_") + m_script_name;
}

int c_menu_screen::init_window(c_m3d_state* state, int unused, int x, int y, int width, int height)
{
    if (!state)
    {
        error_msg(" %s(%d) : error : state ptr is NULL\n", MENU_SCREEN_SOURCE, __LINE__);
        return kFailure;
    }
    // The base window must be running before the script is loaded into it; any result other than 0
    // is a failure.
    if (c_ctrl_window::init_window(state, unused, x, y, width, height) != 0)
    {
        error_msg(" %s(%d) : error : initializing base class\n", MENU_SCREEN_SOURCE, __LINE__);
        return kFailure;
    }
    c_menu_state* menus = menu_state();
    if (!menus || !menus->load_screen_script(*this, QNVString("data\\menus\\menu_") + m_script_name + ".cml"))
    {
        error_msg(" %s(%d) : error : menu not initialized\n", MENU_SCREEN_SOURCE, __LINE__);
        return kFailure;
    }
    return 0;
}

c_menu_state* c_menu_screen::menu_state() const
{
    return c_menu_state::of(this);
}

void c_menu_screen::log_missing_control(int id)
{
    // Logs the script name with the id, since the line number printed is the same for each missing
    // control.
    error_msg(" %s(%d) : error : %s has no control %d of its kind\n", MENU_SCREEN_SOURCE, __LINE__,
              m_script_name.c_str(), id);
}
