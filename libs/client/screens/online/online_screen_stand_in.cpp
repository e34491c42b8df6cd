/*
 * Checks that the notice can be shown before it touches any window, so a false return leaves input
 * as it was.
 */
#include "libs/client/screens/online/online_screen_stand_in.h"

#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/client/screens/state/c_menu_state.h"

bool online_screen_stand_in(c_menu_state& state, c_ctrl_window& hub, const QNVString& header)
{
    c_menu_online_message* message = state.screen<c_menu_online_message>(MENU_ONLINE_MESSAGE);
    if (!message || c_ctrl_window::get_modal_window())
        return false;
    message->show_message(header, hub.get_window_text("notbuilt"), 0);
    // The main menu may be missing; the notice is shown all the same.
    if (c_ctrl_window* main = state.get_screen(MENU_MAIN))
        main->disable_input();
    hub.disable_input();
    message->show_modal(&hub);
    return true;
}
