/*
 * Passes command lists on unchanged and answers picture lookups from a schedule object built for
 * the call.
 */
#include "libs/client/app/m3d_dyn_settings.h"

#include "libs/client/engines/dyn/game_dyn_settings.h"

void m3d_dyn_command_runner::run_command_list(const QNVString& commands)
{
    game_dyn_settings_run(commands.c_str());
}

bool m3d_dyn_screen_texture(const char* key, std::string& name)
{
    game_dyn_textures schedule;
    // A local takes the path, so a failed lookup leaves name untouched.
    std::string path;
    if (!key || schedule.screen_texture(key, path) != 0)
        return false;
    name = path;
    return true;
}
