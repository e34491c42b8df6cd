// The local user's frame: keys that select players, a valid selection, the busy test, the
// number-key pass, the cursor and the command a click writes.
#include "libs/client/match_app/input/c_game_input_manager.h"
#include "libs/client/match_app/user/c_game_user.h"
#include "libs/client/match_app/user/game_user_owner.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/protocol/c_game_opponent.h"
#include "libs/match_engine/timeline/fb_match_context.h"

#include "libs/foundation/system/QNVResult.h"

#include <algorithm>
#include <cmath>

namespace
{
// Seconds that a keeper chosen by his key stays selected before update may hand control to another
// player.
const float kKeeperKeyHold = 3.0f;
// Seconds after which the nearest-player key starts its mask cycle again at 0.
const float kTabCycle = 0.8f;

bool is_down(c_fb_player& p, float t)
{
    return p.has_condition_at(t, COND_STUNNED) || p.has_condition_at(t, COND_KO);
}

// Commands that leave the player free for the user's next one.
bool is_free_command(int id)
{
    return (id >= 0 && id <= 5) || id == 40 || id == 45 || id == 50;
}

// Steps the search mask through 0, 2, 4, 8 and back to 0; an unknown value also returns to 0.
int next_mask(int mask)
{
    switch (mask)
    {
    case 0:
        return 2;
    case 2:
        return 4;
    case 4:
        return 8;
    default:
        return 0;
    }
}

// The team index a player key stands for.
int key_index(int id)
{
    // Keys beyond the tenth outfield index all stand for player 10, which keeps the index within
    // the team.
    return std::min(id - IA_KEEPER_KEY, 10);
}
} // namespace

float c_game_user::period_duration() const
{
    return m_match->get_period_duration();
}

// Does nothing for a null player, so search results can be passed in directly. It also ends the
// keeper key's hold, so a caller that starts the hold must set m_keeper_key_time afterwards.
void c_game_user::select(float t, c_fb_player* player)
{
    if (!player)
        return;
    m_team->set_selected_player(t, period_duration(), player->get_id());
    m_keeper_key_time = -1.0f;
}

// False in a shoot-out and in the set-piece states listed; process_action then writes free-kick
// commands in place of normal passes and shots.
bool c_game_user::open_play(float t) const
{
    const int s = m_match->get_state_at(t);
    return m_match->get_period_kind() != MATCH_PERIOD_SHOOT_OUT && s != MATCH_STATE_CORNER &&
           s != MATCH_STATE_FREE_KICK && s != MATCH_STATE_GOAL_KICK && s != MATCH_STATE_KEEPER_HAS_BALL &&
           s != MATCH_STATE_PENALTY_TAKE_SHOT;
}

void c_game_user::command_time(float t, float& T, float& lead)
{
    lead = m_match->context().g_command_lead_time;
    T = t + lead;
    if (T < m_last_command_time)
    {
        lead = m_last_command_lead;
        T = t + lead;
    }
}

// True only when all three actions exist, so callers may use them without further null checks.
bool c_game_user::find_user_actions(CAppRCPtr<c_game_input_action>& action, CAppRCPtr<c_game_input_action>& special,
                                    CAppRCPtr<c_game_input_action>& pointer) const
{
    c_game_input_manager* input = m_owner ? m_owner->input() : nullptr;
    if (input)
    {
        action = input->get_action(IA_ACTION);
        special = input->get_action(IA_SPECIAL);
        pointer = input->get_action(IA_SELECT_CURSOR);
    }
    return action && special && pointer;
}

// One frame for the user at time t. Selection is settled first, because the flags, the cursor and
// the written command all depend on the selected player; process_action comes last and reads the
// state the cursor or the number-key pass has left.
int c_game_user::update(float t)
{
    if (!is_initialized() || !m_team || m_action == 0)
        return 0;
    // -1 means no hold is running. A key time of 12 is dropped once t passes 15.
    if (m_keeper_key_time + kKeeperKeyHold < t)
        m_keeper_key_time = -1.0f;
    CAppRCPtr<c_game_input_action> action, special, pointer;
    if (!find_user_actions(action, special, pointer))
    {
        error_msg(" %s(%d) : IA_ACTION or IA_SPECIAL or IA_SELECT_CURSOR undefined!\n", __FILE__, __LINE__);
        return kFailure;
    }
    key_selection(t);
    int flags = allowed_flags(m_mode);
    if (m_owner->input_locked())
        flags = CF_NONE;
    flags = keep_valid_selection(t, flags);
    flags = busy_check(t, flags);

    const int owner_id = m_match->ball().get_owner_at(t);
    c_fb_player* own = m_team->get_player_by_id(owner_id);
    c_fb_player* selected = get_selected_player(t);
    // The selection follows the ball to its owner in the user's team. When no team-mate has it, a
    // selected keeper gives way to the player nearest the ball, unless the keeper key's hold is
    // still running.
    if (own && own != selected)
        select(t, own);
    else if (!own && selected && m_team->find_player_index(selected->get_id()) == 0 && m_keeper_key_time < 0.0f)
    {
        c_fb_player* nearest = m_team->find_nearest_player(t, m_match->ball().get_position_at(t), 0);
        if (nearest)
            select(t, nearest);
        else
            error_msg("(%d) no more players in the team(%d)!\n", __LINE__, m_team_index);
    }

    // Without an opponent object the other side comes from the match, where 1 - index swaps 0 and
    // 1.
    c_fb_team* other = m_opponent ? m_opponent->get_team() : m_match->get_team(1 - m_team_index);
    // The cursor is skipped after a number-key pass, since its update would overwrite the pass
    // state and target set there.
    if (!number_key_pass(t, own))
        m_cursor.update(t, m_team, other, *pointer, *action, *special, flags);
    process_action(t);
    return 0;
}

// Handles the camera key, the nearest-player key and the player keys, in modes 1, 3 and 9 only.
int c_game_user::key_selection(float t)
{
    if (m_mode != 1 && m_mode != 3 && m_mode != 9)
        return 0;
    c_game_input_manager* input = m_owner->input();
    CAppRCPtr<c_game_input_action> camera_key = input->get_action(IA_NEXT_CAMERA);
    if (camera_key && camera_key->was_released() && m_match->get_state_at(t) == MATCH_STATE_PLAY)
        m_owner->next_user_camera();
    const int owner_id = m_match->ball().get_owner_at(t);
    // A selected player who has the ball keeps the selection, so the keys below do not apply.
    if (m_team->get_selected_player_at(t) == owner_id)
        return 0;

    CAppRCPtr<c_game_input_action> tab = input->get_action(IA_NEAREST);
    if (tab && tab->was_released())
    {
        int mask = tab->time_since_release() >= kTabCycle ? 0 : next_mask(m_tab_mask);
        const NiPoint3 ball = m_match->ball().get_position_at(t);
        // Four attempts visit each mask once from any start: beginning at 4 they try 4, 8, 0 and
        // 2.
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            if (attempt > 0)
                mask = next_mask(mask);
            c_fb_player* p = m_team->find_nearest_player(t, ball, mask);
            if (!p)
                continue;
            const int c = p->get_command_at(t);
            // A candidate is taken only if his command is one of these or is already done;
            // otherwise the next mask is tried.
            if (c == 0 || c == 2 || c == 3 || c == 4 || c == 5 || c == 49 || p->is_command_done_at(t))
            {
                select(t, p);
                break;
            }
        }
        // Remembers the last mask tried, even if nobody was selected, so the next quick press goes
        // on from there.
        m_tab_mask = mask;
    }

    // While a team-mate has the ball, the player keys are left to number_key_pass.
    if (m_team->get_player_by_id(owner_id))
        return 0;
    for (int e = 0; e <= IA_LAST_PLAYER_KEY - IA_KEEPER_KEY; ++e)
    {
        CAppRCPtr<c_game_input_action> key = input->get_action(IA_KEEPER_KEY + e);
        if (!key || !key->is_pressed())
            continue;
        c_fb_player* p = m_team->get_player(key_index(IA_KEEPER_KEY + e));
        if (!p)
            continue;
        const bool is_selected = m_team->get_selected_player_at(t) == p->get_id();
        if (e == 0 && m_keeper_key_time < 0.0f)
        {
            if (!is_selected)
            {
                select(t, p);
                // Set after select, which resets it to -1.
                m_keeper_key_time = t;
            }
        }
        else if (!is_selected)
            select(t, p);
        // The first pressed key that has a player wins; later keys are ignored this frame.
        break;
    }
    return 0;
}

// Replaces a selected player who is absent, not started, or stunned or knocked out. Returns the
// flags, cleared if the final choice is still down.
int c_game_user::keep_valid_selection(float t, int flags)
{
    const NiPoint3 ball = m_match->ball().get_position_at(t);
    c_fb_player* s = get_selected_player(t);
    if (!s)
        select(t, m_team->find_nearest_player(t, ball, 0));
    else if (!s->is_started())
    {
        c_fb_player* p = m_team->find_nearest_player(t, ball, 0);
        if (p)
            select(t, p);
        else
            error_msg("(%d), no more players found in team %d\n", __LINE__, m_team_index);
    }
    else if (is_down(*s, t))
    {
        c_fb_player* chosen = nullptr;
        // The replacement for a downed player is searched around his own position, not around the
        // ball as in the cases above.
        const NiPoint3 at = s->get_position_at(t);
        for (int mask : {2, 4, 8})
        {
            c_fb_player* p = m_team->find_nearest_player(t, at, mask);
            if (p && !is_down(*p, t))
            {
                chosen = p;
                break;
            }
        }
        if (!chosen)
        {
            // Walk the team indexes around his: i + 1, i - 2, i + 3, ... i - 10, never the keeper.
            const int i = m_team->find_player_index(s->get_id());
            for (int k = 1; i >= 0 && k <= 10 && !chosen; ++k)
            {
                // The remainder keeps its sign in C++, so i - k can give a negative index, which
                // finds no player below. From i = 3 the first four steps give 4, 1, 6 and -1.
                const int index = ((k % 2) ? i + k : i - k) % 11;
                if (index == 0)
                    continue;
                c_fb_player* p = index > 0 ? m_team->get_player(index) : nullptr;
                if (p && !is_down(*p, t))
                    chosen = p;
            }
            if (!chosen)
                error_msg("(%d), no more players found in team %d\n", __LINE__, m_team_index);
        }
        if (chosen)
            select(t, chosen);
    }
    // Read again, because a replacement may have been selected above.
    c_fb_player* now = get_selected_player(t);
    if (now && is_down(*now, t))
        flags = 0;
    return flags;
}

// Leaves only CF_SELECT while the selected player is busy, so the user can change player but not
// give a new order. A player free now still counts as busy if an unfinished command will be
// running at T, when the new one would start.
int c_game_user::busy_check(float t, int flags)
{
    c_fb_player* s = get_selected_player(t);
    if (!s)
        return flags;
    float T, lead;
    command_time(t, T, lead);
    const int c = s->get_command_at(t);
    if (is_free_command(c))
    {
        if (!is_free_command(s->get_command_at(T)) && !s->is_command_done_at(T))
            return CF_SELECT;
        return flags;
    }
    return s->is_command_done_at(t) ? flags : CF_SELECT;
}

// Passes to the team-mate whose number key is pressed, without the pointer. It needs the ball in
// the team and a holder who is in no action now or at the end of the command lead.
bool c_game_user::number_key_pass(float t, c_fb_player* own)
{
    if (m_mode == 0 || m_mode == 8 || !own)
        return false;
    const float lead = m_match->context().g_command_lead_time;
    if (own->is_in_action_at(t) || own->is_in_action_at(t + lead))
        return false;
    c_game_input_manager* input = m_owner->input();
    c_fb_player* selected = get_selected_player(t);
    for (int id = 25; id <= IA_LAST_PLAYER_KEY; ++id)
    {
        CAppRCPtr<c_game_input_action> key = input->get_action(id);
        if (!key || !key->is_pressed())
            continue;
        c_fb_player* p = m_team->get_player(key_index(id));
        // The selected player cannot be his own receiver, so his key is passed over and the search
        // goes on.
        if (!p || p == selected)
            continue;
        m_cursor.set_target_player(p);
        m_cursor.set_state(CURSOR_PASS);
        // process_action writes only while IA_ACTION is pressed, so the key press is turned into a
        // click here and the pass goes out in the same update.
        if (CAppRCPtr<c_game_input_action> action = input->get_action(IA_ACTION))
            action->add_state(IA_STATE_PRESSED | IA_STATE_RELEASED);
        return true;
    }
    return false;
}

// Moves a keeper's aim to half the distance and gives it height. From (0, -50, 0) to (0, 10, 0)
// the distance is 60 and h is 30, so the result is (0, -20, 5); a distance of 20 gives a height of
// 2.5.
NiPoint3 c_game_user::keeper_kick_point(float t, c_fb_player& keeper, const NiPoint3& point)
{
    const NiPoint3 k = keeper.get_position_at(t);
    const NiPoint3 d = point - k;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float h = distance * 0.5f;
    // The guard avoids dividing by zero when the aim is the keeper's own position.
    NiPoint3 result = distance > 1e-6f ? k + d * (h / distance) : k;
    result.z = h > 20.0f ? 5.0f : h * 0.25f;
    return result;
}

// Aims at m_command_point, so the caller must set that first. The ball's position is taken at T,
// when the kick starts, while the rotation is taken at t.
void c_game_user::free_kick(float t, float T, c_fb_player& g)
{
    g.add_targeted_command(pcmdFreeKick, T, T + g.command_duration(pcmdFreeKick), g.get_rotation_at(t),
                           m_match->ball().get_position_at(T), m_command_point, g.get_kick_range(t, pcmdFreeKick),
                           true);
}

// Turns the cursor state into commands for the selected player while the action is pressed. States
// without a case, such as CURSOR_CUSTOM, write nothing.
int c_game_user::process_action(float t)
{
    CAppRCPtr<c_game_input_action> action, special, pointer;
    if (!find_user_actions(action, special, pointer))
    {
        error_msg(" %s(%d) : action IA_ACTION, IA_SPECIAL, IA_SELECT_CURSOR undefined!\n", __FILE__, __LINE__);
        return kFailure;
    }
    const int state = m_cursor.get_state();
    if (state != CURSOR_NOTHING && state != CURSOR_NO_ACTION && (state < CURSOR_RUN || state > CURSOR_SHOOT_SNIPER))
        debug_msg(" %s(%d) : unknown action state(%d) !\n", __FILE__, __LINE__, state);
    if (!action->is_pressed())
        return 0;
    float fx, fy;
    pointer->get_screen_position(fx, fy);
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    c_fb_player* g = get_selected_player(t);
    if (!g)
        return 0;
    const bool keeper = m_team->find_player_index(g->get_id()) == 0;
    c_fb_player* r = m_cursor.get_target_player();
    float T, lead;
    command_time(t, T, lead);
    // Stores the start time and lead that command_time compares with next time. It belongs after
    // each written command; a mere change of selection does not call it.
    auto written = [&] {
        m_last_command_time = T;
        m_last_command_lead = lead;
    };
    const bool open = open_play(t);

    switch (state)
    {
    case CURSOR_RUN:
    {
        // A selected keeper is not sent running by a click.
        if (keeper)
            break;
        NiPoint3 p = m_owner->screen_to_pitch(x, y, true);
        m_command_point = p;
        for (int i = 0; i < 2; ++i)
        {
            const c_fb_goal& goal = m_match->field().goal(i);
            const float left = std::min(goal.left_x, goal.right_x), right = std::max(goal.left_x, goal.right_x);
            const float dy = p.y - goal.line_y;
            // Within 0.5 of the goal line between the posts, the run's end moves 1 towards the
            // pitch: with the line at 50, y 49.8 becomes 48.8. m_command_point keeps the point as
            // clicked.
            if (p.x >= left && p.x <= right && dy * dy <= 0.25f)
            {
                p.y += goal.line_y > 0.0f ? -1.0f : 1.0f;
                break;
            }
        }
        g->issue_command(pcmdRun, T, p, true);
        written();
        break;
    }
    case CURSOR_SELECT:
        if (r)
        {
            m_team->set_selected_player(t, period_duration(), r->get_id());
            m_keeper_key_time = -1.0f;
        }
        break;
    case CURSOR_PASS:
    {
        if (!r)
            break;
        const NiPoint3 to = r->get_position_at(t);
        m_command_point = to;
        // Mode 2 throws the ball in, open play passes it, and the remaining case starts a
        // free-kick pass from the ball's position.
        if (m_mode == 2)
            g->issue_command(pcmdThrowIn, T, to, true);
        else if (open)
            g->add_attack_command(pcmdPass, T, to, r->get_id(), 0.0f, true);
        else
            g->add_attack_command(pcmdFreeKickPass, T, m_match->ball().get_position_at(t), r->get_id(), 0.0f, true);
        written();
        r->do_command(pcmdAwaitBall, T, c_fb_player::direction_angle(to, g->get_position_at(t)), to, 0.0f, true);
        // The receiver becomes selected half a second after t, so the passer keeps the selection
        // until then. select would switch at t, hence the direct call and the separate reset of
        // the key time.
        m_team->set_selected_player(t + 0.5f, period_duration(), r->get_id());
        m_keeper_key_time = -1.0f;
        break;
    }
    case CURSOR_SHOOT_POINT:
        // In open play the pointer is mapped to the pitch again with clamping; for set pieces the
        // cursor's target point is used, which can lie on the goal plane above the ground.
        if (open && g->get_command_at(t) != pcmdSetPiece)
        {
            m_command_point = m_owner->screen_to_pitch(x, y, true);
            if (m_mode == 2)
                g->add_attack_command(pcmdThrowIn, T, m_command_point, -1, 1.0f, true);
            else
            {
                // A keeper's kick is aimed at the shortened, raised point, not at the clicked one.
                if (keeper)
                    m_command_point = keeper_kick_point(t, *g, m_command_point);
                g->issue_command(pcmdShot, T, m_command_point, true);
            }
        }
        else
        {
            m_command_point = m_cursor.get_target_point();
            if (keeper)
                m_command_point = keeper_kick_point(t, *g, m_command_point);
            free_kick(t, T, *g);
        }
        written();
        break;
    case CURSOR_SHOOT_GOAL:
    case CURSOR_SHOOT_SNIPER:
        m_command_point = m_cursor.get_target_point();
        // Lifts low aims to at least 0.35, so a target at height 0.1 becomes 0.35; higher ones
        // stay as they are.
        m_command_point.z = std::max(m_command_point.z, 0.35f);
        if (open)
            g->issue_command(pcmdShot, T, m_command_point, true);
        else
            free_kick(t, T, *g);
        written();
        break;
    default:
        break;
    }
    return 0;
}
