// c_menu_online_market: a club screen that loads its script and nothing more; no screen of the
// menus shows it.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_menu_online_market : public c_menu_screen
{
public:
    c_menu_online_market()
        : c_menu_screen("online_market")
    {
    }

    bool bind_controls() override { return true; }
};
