// KickvaleOnline.prg: the game client. The whole run goes through the crash guard. The test
// switch "-crashtest" makes the first frame write through a null pointer, so a test can see
// the guard's dump and exit code. The shell runs the menus' and the match's real states (the
// match's reads the match content the game folder carries); "-match play" enters a match at
// start, fed without a lobby (game_test_feed), and "-match play <seconds>" holds it at the
// first open play from that match time on ("-match" alone changes nothing); "-autoplay" lets
// the bot play the local side (with its log file; "-autoplay verbose" logs every step);
// "-viewhold <seconds>" holds the picture of the first match on that match time for a while
// (game_view_hold); "-effecthold" holds it on the first assist circle and the first spark trail
// the match shows (game_effect_hold). The sounds play through the system's wave output; a machine without one
// keeps the sound layer's silent output, so the game runs as it does with sound switched off.
#include "libs/bass/win32/KvBassWaveOut.h"
#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/xni_main.h"
#include "libs/client/match_app/bot/auto_play_switches.h"
#include "libs/client/match_app/input/c_game_input_manager.h"
#include "libs/client/match_app/state/c_game_state.h"
#include "libs/client/match_app/state/game_test_feed.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/startup/xni_crash_guard.h"
#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/foundation/system/QNVProgramPolicy.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <utility>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    QNVSetProgram(QNVProgram::GameClient);
    NiEngineStartup();
    NiAnimationStartup();
    static KvBassWaveOutBackend wave_out;
    if (wave_out.device_description(0))
        KvBassUseBackend(&wave_out);
    static m3d_menu_state_slot<c_menu_state> menus;
    static m3d_game_state_slot<c_game_state> game;
    const char* match_switch = command_line ? std::strstr(command_line, "-match") : nullptr;
    if (match_switch)
    {
        const char* word = match_switch + std::strlen("-match");
        while (*word == ' ')
            ++word;
        if (std::strncmp(word, "play", 4) == 0 && (word[4] == '\0' || word[4] == ' '))
        {
            static game_test_feed feed;
            if (word[4] == ' ')
                feed.set_hold_time(static_cast<float>(std::atof(word + 5)));
            game.get_owned().set_test_feed(&feed);
            xni_main_shell().set_start_state(M3D_STATE_GAME);
        }
    }
    const char* view_hold = command_line ? std::strstr(command_line, "-viewhold ") : nullptr;
    if (view_hold)
        game.get_owned().set_view_hold(static_cast<float>(std::atof(view_hold + std::strlen("-viewhold "))));
    game.get_owned().set_effect_hold(command_line && std::strstr(command_line, "-effecthold"));
    game.get_owned().set_auto_play(auto_play_switches_from_command_line(command_line), GetTickCount());
    menu_match_link link;
    link.hand_over = [](int lobby_kind, const QNVString& match_text) {
        game.get_owned().set_lobby_kind(lobby_kind);
        game.get_owned().set_match_text(match_text);
    };
    link.user_was_active = [] { return game.get_owned().input()->activity().user_was_active(); };
    menus.get_owned().set_match_link(std::move(link));
    xni_main_shell().set_state_slots(&menus, &game);
    xni_main_set_crash_test(command_line && std::strstr(command_line, "-crashtest"));
    static xni_run_context run;
    return xni_guarded_main(instance, previous, command_line, show, xni_run_app, run);
}
