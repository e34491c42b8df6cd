/*
 * Switches the input of a fixed set of screens off and on. Both functions walk the same table, so
 * a screen added to it is disabled and enabled alike. A null state or a screen it does not have is
 * passed over.
 */
#include "libs/client/screens/main/area_screens.h"

#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/state/c_menu_state.h"

namespace
{
const menu_screen_id AREA_SCREENS[] = {MENU_MAIN, MENU_WORLD_MAIN, MENU_ACCOUNT_MAIN, MENU_ONLINE_MAIN,
                                       MENU_LOBBY_MAIN};
} // namespace

void disable_area_screens(c_menu_state* state)
{
    if (!state)
        return;
    for (menu_screen_id id : AREA_SCREENS)
        if (c_ctrl_window* screen = state->get_screen(id))
            screen->disable_input();
}

void enable_area_screens(c_menu_state* state, bool instant)
{
    if (!state)
        return;
    for (menu_screen_id id : AREA_SCREENS)
        if (c_ctrl_window* screen = state->get_screen(id))
            screen->enable_input(instant ? 1 : 0);
}
