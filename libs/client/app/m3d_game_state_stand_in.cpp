/*
 * Passes the shell and its services to the base start, ignoring the rest.
 */
#include "libs/client/app/m3d_game_state_stand_in.h"

#include "libs/client/app/c_m3d_app.h"

int m3d_game_state_stand_in::init(c_m3d_app* app, c_m3d_mouse*, void*, NiNode*, NiRenderer*, int, int)
{
    return c_m3d_state::init(app, app ? app->get_services() : nullptr);
}
