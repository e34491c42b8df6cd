/*
 * Binds an AI to its player and passes the player's events on to the overridable methods. attach
 * has to come first: it stores the player and the match and calls init. on_start and on_stop then
 * flip m_running, which decides whether a kick is passed on.
 */
#include "libs/match_engine/ai/c_fb_player_ai_base.h"

#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/c_fb_team.h"

#include "libs/foundation/system/QNVResult.h"

namespace
{
const char* const k_source = "libs/match_engine/Fb_Player_AI_Base";
}

c_fb_player_ai_base::c_fb_player_ai_base(int kind)
    : m_kind(kind)
    , m_running(0)
    , m_player(nullptr)
    , m_match(nullptr)
    , m_ball_from(0.0f, 0.0f, 0.0f)
    , m_ball_velocity(0.0f, 0.0f, 0.0f)
    , m_ball_extra(0.0f, 0.0f, 0.0f)
    , m_ball_time(0.0f)
{
}

int c_fb_player_ai_base::attach(c_fb_player* player)
{
    m_player = player;
    if (!player || !player->get_team() || !player->get_team()->get_match())
    {
        error_msg("%s(%d), error a_plyr.GetTeam() == NULL || a_plyr.GetTeam()->get_match() == NULL\n",
                  k_source, __LINE__);
        return kFailure;
    }
    // Cleared so that an AI attached again stays off until the next on_start.
    m_running = 0;
    m_match = player->get_team()->get_match();
    if (!m_player || !m_match)
    {
        error_msg("%s(%d), error m_player_ptr == NULL || m_game_state_ptr == NULL\n", k_source, __LINE__);
        return kFailure;
    }
    return init();
}

int c_fb_player_ai_base::on_opponent_kick(int, float, float, const NiPoint3&, const NiPoint3&, int)
{
    return 0;
}

void c_fb_player_ai_base::on_start(float t)
{
    // Set before start_ai, so code called from there already sees the AI as running; on_stop
    // likewise clears it before stop_ai.
    m_running = 1;
    start_ai(t);
}

void c_fb_player_ai_base::on_stop()
{
    m_running = 0;
    stop_ai();
}

void c_fb_player_ai_base::set_incoming_ball(float kick_time, const NiPoint3& from, const NiPoint3& velocity,
                                            const NiPoint3& extra)
{
    // Stored whether or not the AI is running, unlike the kicks in notify_kick.
    m_ball_time = kick_time;
    m_ball_from = from;
    m_ball_velocity = velocity;
    m_ball_extra = extra;
}

void c_fb_player_ai_base::notify_kick(int command, float start, float end, const NiPoint3& from,
                                      const NiPoint3& to, int player_id)
{
    if (m_running)
        on_opponent_kick(command, start, end, from, to, player_id);
}
