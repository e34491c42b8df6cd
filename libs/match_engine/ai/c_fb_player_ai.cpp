/*
 * Turns the predicted ball into run commands for one player. update passes three gates in turn:
 * the think time, the conditions under which he is left alone, and his current command. What
 * remains picks the formation spot or the ball as target. Only the last sector, the last run's
 * start and lead, the parity and a run counter carry over between decisions, and start_ai sets
 * them up before the first one.
 */
#include "libs/match_engine/ai/c_fb_player_ai.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/field/c_fb_field.h"
#include "libs/match_engine/objects/fb_match_states.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/c_fb_team.h"

#include <cmath>

namespace
{
const float k_think_interval = 0.2f;
// A run in progress is reconsidered on every fifth eligible tick.
const int k_run_ticks = 5;
// The ball counts as lying still when it moves no more than this over the look-ahead.
const float k_still_ball = 0.3f;
} // namespace

c_fb_player_ai::c_fb_player_ai()
    : c_fb_player_ai_base(FB_AI_FIELD)
    , m_lookahead_used(0.0f)
    , m_last_run_time(0.0f)
    , m_next_think(0.0f)
    , m_last_sector(-1)
    , m_parity(0)
    , m_run_count(0)
{
    name = "c_fb_player_ai";
}

int c_fb_player_ai::init()
{
    state = 1;
    return 0;
}

int c_fb_player_ai::release()
{
    set_uninitialized();
    return 0;
}

int c_fb_player_ai::start_ai(float)
{
    // A negative time lets the first update through at once. update then stores t itself rather
    // than t + 0.2, so the second tick comes with the very next call.
    m_next_think = -1.0f;
    m_parity = m_player ? m_player->get_id() % 2 : 0;
    m_last_sector = -1;
    m_run_count = -1;
    m_last_run_time = 0.0f;
    m_lookahead_used = 0.0f;
    return 0;
}

int c_fb_player_ai::stop_ai()
{
    m_next_think = 0.0f;
    m_last_sector = 0;
    m_run_count = 0;
    m_last_run_time = 0.0f;
    m_lookahead_used = 0.0f;
    return 0;
}

int c_fb_player_ai::update(float t)
{
    if (!is_initialized() || !m_running || !m_player || !m_match || t < m_next_think)
        return 0;
    c_fb_team* team = m_player->get_team();
    if (!team || m_match->local_user_team() != team->get_index())
        return 0;
    // Flips on each tick that gets this far, and only 0 decides: an odd id starts at 1 and decides
    // on the first tick, an even id on the second.
    m_parity = (m_parity + 1) % 2;
    m_next_think = m_next_think < 0.0f ? t : t + k_think_interval;

    const int command = m_player->get_command_at(t);
    if (team->get_selected_player_at(t) == m_player->get_id() ||
        m_player->has_condition_at(t, COND_STUNNED) || m_player->has_condition_at(t, COND_KO) ||
        command == pcmdAwaitBall || command == pcmdReceive ||
        m_match->get_period_kind_at(t) == MATCH_PERIOD_SHOOT_OUT ||
        m_match->get_state_at(t) != MATCH_STATE_PLAY)
    {
        // Done on ticks of either parity. With -1 stored, the next valid sector counts as new and
        // sends him to his formation spot.
        forget_sector();
        return 0;
    }
    if (m_parity == 1)
        return 0;
    switch (command)
    {
        case pcmdIdle:
        case pcmdPlace: break;
        case pcmdRun:
            // Five decisions 0.4 s apart let a run stand for about 2 s. After start_ai the count
            // begins at -1, which adds one more.
            if (++m_run_count < k_run_ticks)
                return 0;
            m_run_count = 0;
            break;
        default: return 0;
    }

    c_fb_ball* ball = m_match->get_ball();
    c_fb_field* field = m_match->get_field();
    if (!ball || !field)
        return 0;
    const float r = (m_player->get_stealth_at(t) + m_player->get_attack_at(t)) * 0.015f;
    const NiPoint3 b0 = ball->get_position_at(t);
    const NiPoint3 b1 = ball->get_position_at(t + r);
    const int owner = ball->get_owner_at(t + r);

    const int sector = field->get_sector(b1);
    const int index = team->find_player_index(m_player->get_id());
    const float lead = m_match->context().g_command_lead_time;
    float start = t + lead;
    float used = lead;
    if (sector < 0 || sector > 127 || index < 0)
        return 0;
    // Applies when the lead time has shrunk. A run ordered at 10.0 with lead 0.5 starts at 10.5;
    // at 10.4 with lead 0.05 the new one would start at 10.45, before it, so the old lead is used
    // again and gives 10.9.
    if (start < m_last_run_time)
    {
        start = t + m_lookahead_used;
        used = m_lookahead_used;
    }

    NiPoint3 target;
    if (sector != m_last_sector)
    {
        target = team->get_formation_position(index, sector);
    }
    else
    {
        const NiPoint3 moved = b0 - b1;
        const bool still =
            std::sqrt(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z) <= k_still_ball;
        if (!still || owner >= 0 || team->find_nearest_player(t + r, b0, 0) != m_player)
            return 0;
        target = NiPoint3(b0.x, b0.y, 0.0f);
    }
    m_player->issue_command(pcmdRun, start, target, true);
    m_lookahead_used = used;
    m_last_sector = sector;
    m_last_run_time = start;
    return 0;
}
