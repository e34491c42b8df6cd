/*
 * Translates a clicked building control into a hub position and asks the hub to show that
 * sub-screen, while open and close only add guards around the base class.
 */
#include "libs/client/screens/online/c_menu_online_complex.h"

#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/state/c_menu_state.h"

namespace
{
// Controls 170 to 176 open the team, doctors, trainers, coaches, sponsors, stadium and
// commerce screens, hub positions 6 to 12.
const int FIRST_BUILDING = 170;
const int LAST_BUILDING = 176;
const int FIRST_BUILDING_POSITION = 6;
} // namespace

c_menu_online_complex::c_menu_online_complex()
    : c_menu_screen("online_complex")
{
}

int c_menu_online_complex::hub_position_of(int control_id)
{
    if (control_id < FIRST_BUILDING || control_id > LAST_BUILDING)
        return -1;
    // Control 172 gives 6 + 172 - 170 = 8, so ids and hub positions must keep the same order
    // without gaps.
    return FIRST_BUILDING_POSITION + control_id - FIRST_BUILDING;
}

void c_menu_online_complex::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    c_menu_screen::open();
}

void c_menu_online_complex::close(bool animate)
{
    if (!is_initialized())
        return;
    c_menu_screen::close(animate);
}

void c_menu_online_complex::on_click(c_control* control)
{
    // A null control becomes -1 too and ends at the check below.
    const int position = control ? hub_position_of(control->get_id()) : -1;
    c_menu_state* state = menu_state();
    if (position < 0 || !state)
        return;
    if (c_menu_online_main* hub = state->screen<c_menu_online_main>(MENU_ONLINE_MAIN))
        hub->show_sub_screen(position);
}
