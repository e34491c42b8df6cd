// c_menu_world_request: the request wait dialog of the world area; the world select screen
// shows it while the master server's world list is fetched.
#pragma once

#include "libs/client/screens/common/c_menu_request_wait.h"

class c_menu_world_request : public c_menu_request_wait
{
public:
    c_menu_world_request()
        : c_menu_request_wait("world_request")
    {
    }
};
