#include "libs/client/screens/state/menu_screen_factory.h"

#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/account/c_menu_account_login.h"
#include "libs/client/screens/account/c_menu_account_main.h"
#include "libs/client/screens/account/c_menu_account_password.h"
#include "libs/client/screens/account/c_menu_account_register.h"

std::unique_ptr<c_ctrl_window> make_menu_screen(menu_screen_id id, c_menu_state&)
{
    switch (id)
    {
    case MENU_ACCOUNT_PASSWORD:
        return std::make_unique<c_menu_account_password>();
    case MENU_ACCOUNT_REGISTER:
        return std::make_unique<c_menu_account_register>();
    case MENU_ACCOUNT_LOGIN:
        return std::make_unique<c_menu_account_login>();
    case MENU_ACCOUNT_MAIN:
        return std::make_unique<c_menu_account_main>();
    default:
        return nullptr;
    }
}
