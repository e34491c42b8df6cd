// The game state as the auto-play bot's owner: its clicks and keys go through the application
// shell, as the window's own events do, so they reach this state's handlers.
#include "libs/client/match_app/state/c_game_state.h"

#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/c_xni_app.h"
#include "libs/client/engines/camera/c_xni_camera.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/client/engines/xni_services.h"
#include "libs/foundation/platform/NiSystem.h"

// Connects the auto-play bot to the match: set_auto_play makes this state the bot's owner, and the
// bot_ methods answer its calls. Input calls go out through m_application and do nothing while it
// is null. Queries read this state's own parts directly: the input manager, the GUI, the match and
// its footballers.
void c_game_state::set_auto_play(const auto_play_switches& switches, unsigned seed)
{
    m_bot.set_owner(this);
    m_bot.set_switches(switches);
    // A seed given in the switches wins over the caller's.
    m_bot.seed(switches.seeded ? switches.seed : seed);
    m_gui.set_quit_answers_itself(switches.on);
}

float c_game_state::bot_engine_seconds()
{
    return m_input.engine_clock ? m_input.engine_clock() : ClockSeconds();
}

void c_game_state::bot_mouse_move(int x, int y)
{
    if (m_application)
        m_application->on_mouse_move(x, y);
}

void c_game_state::bot_button_down(int button, int x, int y)
{
    // The bot passes the button first, the shell takes it last.
    if (m_application)
        m_application->on_button_down(x, y, button);
}

void c_game_state::bot_button_up(int button, int x, int y)
{
    if (m_application)
        m_application->on_button_up(x, y, button);
}

void c_game_state::bot_key_down(int key)
{
    if (m_application)
        m_application->on_key_down(key);
}

void c_game_state::bot_key_up(int key)
{
    if (m_application)
        m_application->on_key_up(key);
}

bool c_game_state::bot_key_held(int key)
{
    // With no key_states source set, every key reads as not held.
    return m_input.key_states && m_input.key_states(key);
}

bool c_game_state::bot_can_play_card(float t, int card_id, c_fb_player* player)
{
    return m_gui.is_initialized() && m_gui.hud().can_play_card(t, card_id, player);
}

bool c_game_state::bot_player_under(int x, int y)
{
    for (int side = 0; side < 2; ++side)
    {
        c_fb_team* team = m_match.get_team(side);
        // Slot 0 is not tested, so at most 2 x 10 = 20 footballers are tried; a null team skips
        // its side.
        for (int i = 1; team && i <= 10; ++i)
            if (c_fb_player* p = team->get_player(i))
                if (ray_hits_player(*p, x, y))
                    return true;
    }
    return false;
}

void c_game_state::bot_overlay(NiScreenTexture* texture, bool shown)
{
    c_xni_app* app = m_application ? m_application->get_xni_app() : nullptr;
    NiCamera* camera = app && app->get_main_camera() ? app->get_main_camera()->get_camera() : nullptr;
    if (!camera || !texture)
        return;
    // Detaching first keeps a repeated show from attaching the texture twice, and is all that
    // hiding needs.
    camera->DetachScreenTexture(texture);
    if (shown)
        camera->GetScreenTextures().AddFirstEmpty(texture);
}

bool c_game_state::bot_assist_circle(c_fb_player& player)
{
    c_game_player* shown = shown_player(player);
    // A footballer with nothing on screen counts as having no circle.
    return shown && shown->get_assist_circle() != nullptr;
}
