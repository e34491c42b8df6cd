/*
 * Brings a menu screen up in three dependent steps: the window base, the menu state found through
 * that window, then the script, which the state loads; the first step to fail logs its line and
 * ends the start.
 */
#include "libs/client/screens/state/menu_screen_script.h"

#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/system/QNVResult.h"

int start_menu_screen(c_ctrl_window& screen, const menu_screen_start& start, c_m3d_state* state, int x, int y,
                      int width, int height, c_menu_state*& state_out)
{
    // The qualified name calls the base version directly, so a screen's own init_window can use
    // this function without calling itself.
    if (screen.c_ctrl_window::init_window(state, 0, x, y, width, height) != 0)
    {
        xni_error_msg(" %s(%d) : error : initializing base class\n", start.source, __LINE__);
        return kFailure;
    }
    state_out = c_menu_state::of(&screen);
    if (!state_out)
    {
        xni_error_msg(" %s(%d) : error : state ptr is NULL\n", start.source, __LINE__);
        return kFailure;
    }
    if (!state_out->load_screen_script(screen, start.script_path))
    {
        xni_error_msg(" %s(%d) : error : menu not initialized\n", start.source, __LINE__);
        return kFailure;
    }
    return 0;
}
