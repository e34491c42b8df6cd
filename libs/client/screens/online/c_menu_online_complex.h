// c_menu_online_complex: the club hub's default sub-screen, the view onto the club's grounds.
// The complex scene behind the menus shows the club's buildings by its capacities; this
// screen places the buildings' clickable controls (170 to 176) over it, and a click opens the
// matching club sub-screen in the hub. It holds no data and sends no requests.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_menu_online_complex : public c_menu_screen
{
public:
    c_menu_online_complex();

    bool bind_controls() override { return true; }
    void open() override;
    void close(bool animate) override;
    void on_click(c_control* control) override;

    // The hub position a building control opens; -1 for any other id.
    static int hub_position_of(int control_id);
};
