// m3d_dyn_settings: the shell's side of the dated texture schedule. The command runner hands
// the server's login command list to the dynamic-settings commands ("dyn_settings.ini"); the
// screen-texture lookup, installed in the application's services, answers the start-up
// screen's pictures from the schedule for the present day.
#pragma once

#include "libs/gamedata/settings/c_settings_services.h"

#include <string>

class m3d_dyn_command_runner : public c_settings_command_runner
{
public:
    void run_command_list(const QNVString& commands) override;
};

// True with the picture's path ("Data\Game\Graphics\...") when the schedule names one that
// exists for the key; the name is left as it is otherwise.
bool m3d_dyn_screen_texture(const char* key, std::string& name);
