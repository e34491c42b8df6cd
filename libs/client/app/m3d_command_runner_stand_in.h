// m3d_command_runner_stand_in: takes the place of the match presentation's command executer
// until it exists. The server's command list is written to the error log and nothing runs.
#pragma once

#include "libs/gamedata/settings/c_settings_services.h"

#include "libs/foundation/log/c_xni_debug.h"

class m3d_command_runner_stand_in : public c_settings_command_runner, public c_xni_debug
{
public:
    m3d_command_runner_stand_in();

    void run_command_list(const QNVString& commands) override;
};
