/*
 * Logs a command list as one error line and drops it; nothing in it is parsed.
 */
#include "libs/client/app/m3d_command_runner_stand_in.h"

m3d_command_runner_stand_in::m3d_command_runner_stand_in()
{
    name = "m3d_command_runner_stand_in";
}

void m3d_command_runner_stand_in::run_command_list(const QNVString& commands)
{
    error_msg("server commands not run (no command executer): %s\n", commands.c_str());
}
