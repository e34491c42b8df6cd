// KickvaleOnline.prg: the game client. The whole run goes through the crash guard. The test
// switch "-crashtest" makes the first frame write through a null pointer, so a test can see
// the guard's dump and exit code. The shell runs the menus' real state, and with "-match" the
// match's.
#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/xni_main.h"
#include "libs/client/match_app/state/c_game_state.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/startup/xni_crash_guard.h"
#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/foundation/system/QNVProgramPolicy.h"

#include <windows.h>

#include <cstring>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    QNVSetProgram(QNVProgram::GameClient);
    NiEngineStartup();
    NiAnimationStartup();
    static m3d_menu_state_slot<c_menu_state> menus;
    // The switch "-match" puts the match's game state in the match slot (it reads the match's
    // content the game folder carries), else the slot keeps its stand-in.
    m3d_state_slot* match = nullptr;
    if (command_line && std::strstr(command_line, "-match"))
    {
        static m3d_game_state_slot<c_game_state> game;
        match = &game;
    }
    xni_main_shell().set_state_slots(&menus, match);
    xni_main_set_crash_test(command_line && std::strstr(command_line, "-crashtest"));
    static xni_run_context run;
    return xni_guarded_main(instance, previous, command_line, show, xni_run_app, run);
}
