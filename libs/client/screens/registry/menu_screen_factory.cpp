#include "libs/client/screens/state/menu_screen_factory.h"

#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/online/c_menu_online_comfirm.h"
#include "libs/client/screens/online/c_menu_online_message.h"

std::unique_ptr<c_ctrl_window> make_menu_screen(menu_screen_id id, c_menu_state&)
{
    switch (id)
    {
    case MENU_ONLINE_MESSAGE:
        return std::make_unique<c_menu_online_message>();
    case MENU_ONLINE_COMFIRM:
        return std::make_unique<c_menu_online_comfirm>();
    default:
        return nullptr;
    }
}
