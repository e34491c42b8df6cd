#include "libs/client/screens/state/menu_screen_factory.h"

#include "libs/client/menus/c_ctrl_window.h"

std::unique_ptr<c_ctrl_window> make_menu_screen(menu_screen_id id, c_menu_state&)
{
    switch (id)
    {
    default:
        return nullptr;
    }
}
