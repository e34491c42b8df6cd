// A footballer's frame: AI on the controlling client, due commands run once each and in
// order, standing still between commands, running commands kept in line with the situation.
#include "libs/match_engine/player/c_fb_player.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/fb_player_actions.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"
#include "libs/match_engine/player/c_fb_team.h"
#include "libs/match_engine/player/fb_team_match.h"

#include "libs/engine/core/math/NiMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
const float k_radians_per_degree = 3.14159265f / 180.0f;
// How long a stand lasts when nothing follows it.
const float k_stand_length = 300.0f;

// Whether the player's speed at t differs from his speed at the command's start. A plain command
// carries no speed (its message has none); read at its writing, the clients would differ where a
// card played at that instant reaches one of them later.
bool speed_changed(c_fb_player& player, float t, const kf_cmd_t& k)
{
    const float change = player.get_speed_at(t) - player.get_speed_at(k.start);
    return change * change > 0.01f;
}

float length_3d(const NiPoint3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
} // namespace

bool c_fb_player::is_local_side() const
{
    fb_team_match* match = get_match();
    return match && m_team && match->local_user_team() == m_team->get_index();
}

int c_fb_player::update(float t)
{
    if (!is_initialized() || !m_started)
        return 0;
    update_cards(t);
    if (m_ai && is_local_side())
        m_ai->run_update(t);
    process_card_commands(t);
    process_commands(t);
    update_bonus_display(t);
    return 0;
}

int c_fb_player::process_commands(float t)
{
    if (!is_initialized() || !m_started)
        return 0;
    const int i = m_kfv_cmd_state.find_index_at(m_last_command_time);
    const int j = m_kfv_cmd_state.find_index_at(t);
    if (j < 0)
        return 0;
    const kf_base_t* k = m_kfv_cmd_state.get(j);
    if (!k)
        return 0;
    if (!is_local_side() && !k->executed && k->start < t)
    {
        // The game clock reads and resets these.
        m_context->g_lateness_sum += t - k->start;
        m_context->g_lateness_count += 1.0f;
    }
    if (k->start < m_reset_time && !k->executed)
        return 0;
    // Commands whose start passed between two frames run in order, each at its own start; also
    // one written since the last frame at or before its time (a stand after a command just run).
    std::vector<float> skipped;
    for (int n = std::max(i, 0); n < j; ++n)
        if (!m_kfv_cmd_state.get(n)->executed)
            skipped.push_back(m_kfv_cmd_state.get(n)->start);
    for (float start : skipped)
    {
        stand_in_gap_before(start);
        apply_command(start);
    }
    kf_base_t* current = m_kfv_cmd_state.get_keyframe_at(t);
    if (!current)
        return 0;
    if (!current->executed)
    {
        stand_in_gap_before(current->start);
        return apply_command(t);
    }
    extend_cut_stand(*static_cast<kf_cmd_t*>(current));
    // Copied: standing still may write over the timeline.
    const kf_cmd_t ended = *static_cast<const kf_cmd_t*>(current);
    fill_idle(t, ended);
    supervise_command(t, ended);
    return 0;
}

void c_fb_player::run_commands_due_by(float s)
{
    // Not while this player's own command runs: two commands starting together may each read
    // the other's player.
    if (!is_initialized() || !m_started || m_applying_command)
        return;
    const int i = m_kfv_cmd_state.find_index_at(m_last_command_time);
    const int j = m_kfv_cmd_state.find_index_at(s);
    std::vector<float> due;
    for (int n = std::max(i, 0); n <= j; ++n)
    {
        const kf_base_t* k = m_kfv_cmd_state.get(n);
        if (k && !k->executed && k->start <= s && !(k->start < m_reset_time))
            due.push_back(k->start);
    }
    for (float start : due)
    {
        stand_in_gap_before(start);
        apply_command(start);
    }
}

void c_fb_player::stand_after_last_command_by(float s)
{
    // The stand a frame after the last command's end writes (fill_idle), written and run now
    // when it starts by s, as if this player's frame had come first: a command deleted by a
    // stop, taken back, leaves the one it cut with its course restored past its cut end.
    if (!is_initialized() || !m_started || m_applying_command)
        return;
    kf_base_t* current = m_kfv_cmd_state.get_keyframe_at(s);
    if (!current || !current->executed || m_kfv_cmd_state.get_next_after(s))
        return;
    kf_cmd_t& last = *static_cast<kf_cmd_t*>(current);
    extend_cut_stand(last);
    const kf_cmd_t ended = last;
    if (ended.end > s || fill_idle(s, ended) != 0)
        return;
    const kf_base_t* stand = m_kfv_cmd_state.get_keyframe_at(s);
    if (stand && stand != current && !stand->executed && stand->start <= s)
        apply_command(stand->start);
}

namespace
{
// Commands whose run sends nothing and reads the ball, if at all, only to turn and meet it.
bool runs_quietly(int command)
{
    switch (command)
    {
        case pcmdIdle:
        case pcmdIdleFacing:
        case pcmdIdle2:
        case pcmdAwaitBall:
        case pcmdWalk:
        case pcmdRun:
        case pcmdRun2:
        case pcmdTurnRun:
        case pcmdReceive: return true;
        default: return false;
    }
}
} // namespace

void c_fb_player::run_again_after_ball_joined(float t)
{
    fb_team_match* match = get_match();
    if (!match || m_applying_command)
        return;
    const float now = match->current_time();
    const auto ran_here = [&](const kf_base_t* k)
    { return k->start > t && !(k->start > now) && !(k->start < m_reset_time) && k->executed; };
    const int first = std::max(m_kfv_cmd_state.find_index_at(t), 0);
    if (is_local_side())
    {
        // This client's own players ran their commands as planned here; only a receive read
        // the ball (the other client decided the new owner and told this one late), and it
        // runs again with what follows it when all of that runs quietly.
        bool receive = false;
        for (int n = first; n < m_kfv_cmd_state.count(); ++n)
        {
            const kf_cmd_t* k = static_cast<const kf_cmd_t*>(m_kfv_cmd_state.get(n));
            if (!ran_here(k))
                continue;
            if (!runs_quietly(k->command))
                return;
            receive = receive || k->command == pcmdReceive;
        }
        if (!receive)
            return;
    }
    bool ran = false;
    for (int n = first; n < m_kfv_cmd_state.count(); ++n)
    {
        kf_base_t* k = m_kfv_cmd_state.get(n);
        if (ran_here(k))
        {
            k->executed = 0;
            ran = true;
        }
    }
    if (!ran)
        return;
    // A stand this client's frames wrote since (run or not yet) faced as the commands before it
    // had left the player; they run again and may leave him otherwise: it faces as they leave him
    // now, as on the client whose frame stood him only after they ran as they do now.
    for (int n = first; n < m_kfv_cmd_state.count(); ++n)
    {
        kf_cmd_t* k = static_cast<kf_cmd_t*>(m_kfv_cmd_state.get(n));
        if (k->start > t && !(k->start > now) && k->command == pcmdIdle && k->user == 0)
            k->user = PCMD_USER_REFACE;
    }
    m_last_command_time = t;
    run_commands_due_by(now);
}

int c_fb_player::apply_command(float t)
{
    if (!is_initialized() || !m_started)
        return 0;
    kf_base_t* found = m_kfv_cmd_state.get_keyframe_at(t);
    if (!found || found->executed)
        return 0;
    kf_cmd_t& k = *static_cast<kf_cmd_t*>(found);
    m_last_command_time = k.start;
    m_set_piece_offset = NiPoint3(0.0f, 0.0f, 0.0f);
    fb_team_match* match = get_match();
    fb_player_actions* actions = match ? match->actions() : nullptr;
    if (!actions)
        return 0;
    // The command turns the player from its start on: turns an earlier command planned beyond
    // it go, as its moves do (or they would outlive it on the client that ran that command),
    // also one starting at the same instant (a command the other client replaced before it ran).
    if (m_gfx_node)
        m_gfx_node->delete_turns_from(std::nextafter(k.start, -1.0e30f));
    if (k.user == PCMD_USER_REFACE)
    {
        pcmd_set_float(k, PCMD_WORD_FACING, get_rotation_at(k.start));
        k.user = 0;
    }
    const kf_cmd_t command = k;
    m_applying_command = true;
    int result = 0;
    if (is_keeper())
        result = actions->apply_keeper_command(*this, t, k);
    else
    {
        set_kick_outputs(-1.0f, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 0.0f),
                         NiPoint3(0.0f, 0.0f, 0.0f));
        result = actions->apply_field_command(*this, t, k);
        notify_keeper_of_kick(command);
    }
    m_applying_command = false;
    // A frame of this client may have joined the ball to him within the command before the
    // command ran here (a stand written for an end already passed, a command that came late);
    // the other client's frame, after it: the join is read again from the command.
    if (c_fb_ball* ball = match->get_ball())
        ball->reread_joins_of(m_id, command.start, command.end);
    return result;
}

void c_fb_player::set_kick_outputs(float kick_time, const NiPoint3& from, const NiPoint3& velocity,
                                   const NiPoint3& spin)
{
    m_kick_time = kick_time;
    m_kick_from = from;
    m_kick_velocity = velocity;
    m_kick_spin = spin;
}

void c_fb_player::notify_keeper_of_kick(const kf_cmd_t& k)
{
    fb_team_match* match = get_match();
    if (!match || is_local_side())
        return;
    c_fb_ball* ball = match->get_ball();
    const bool holds = ball && ball->get_owner_at(k.start) == m_id;
    if (!holds && !(m_kick_time > 0.0f))
        return;
    c_fb_team* local = match->local_user_team() >= 0 ? match->get_team(match->local_user_team()) : nullptr;
    c_fb_player* keeper = local ? local->get_player(0) : nullptr;
    fb_player_ai* ai = keeper ? keeper->get_ai() : nullptr;
    if (!ai)
        return;
    ai->set_incoming_ball(m_kick_time, m_kick_from, m_kick_velocity, NiPoint3(0.0f, 0.0f, 0.0f));
    ai->notify_kick(k.command, k.start, k.start + pcmd_float(k, PCMD_WORD_DURATION),
                    pcmd_point(k, PCMD_WORD_FROM), pcmd_point(k, PCMD_WORD_TO), m_id);
}

bool c_fb_player::stands_after(const kf_cmd_t& k)
{
    // A command that ended before the history was trimmed: its answer as read then (a stun at
    // its end may be gone with the trim on this client, and not yet on the other).
    if (k.start == m_stand_before_trim.start && k.end == m_stand_before_trim.end &&
        k.command == m_stand_before_trim.command)
        return m_stand_before_trim.stands;
    return k.command != pcmdIdle && !has_condition_at(k.end, COND_STUNNED) &&
           !has_condition_at(k.end, COND_KO) && m_ai_kind != FB_AI_KEEPER;
}

void c_fb_player::keep_stand_before_trim(float t)
{
    m_stand_before_trim = stand_before_trim();
    const kf_base_t* k = is_initialized() ? m_kfv_cmd_state.get_keyframe_at(t) : nullptr;
    if (!k || !(k->end < t))
        return;
    const kf_cmd_t& ended = *static_cast<const kf_cmd_t*>(k);
    const bool stands = stands_after(ended);
    m_stand_before_trim = {ended.start, ended.end, ended.command, stands};
}

void c_fb_player::stand_in_gap_before(float start)
{
    // The stand a frame inside the gap would have written (fill_idle): whether a frame fell
    // there differs between the clients, the record must not.
    // The first of the records starting then: an instant and the command after it share a start.
    int n = m_kfv_cmd_state.find_index_at(start);
    while (n >= 1 && m_kfv_cmd_state.get(n - 1)->start == start)
        --n;
    if (n < 1)
        return;
    const kf_base_t* next = m_kfv_cmd_state.get(n);
    const kf_cmd_t* before = static_cast<const kf_cmd_t*>(m_kfv_cmd_state.get(n - 1));
    if (!next || next->start != start || !before || !before->executed || !(before->end < start))
        return;
    const kf_cmd_t ended = *before;
    if (stands_after(ended) && stand_between(ended, start) == 0)
        apply_command(ended.end);
}

int c_fb_player::stand_between(const kf_cmd_t& ended, float until)
{
    const NiPoint3 here = get_position_at(ended.end);
    const int status =
        insert_command(pcmdIdle, ended.end, until, get_rotation_at(ended.end), here, here, false);
    // Written as the stand of a frame that found no later command yet (300 s, cut short when
    // the later one was written), so that all three ways give the same record: its duration
    // word is that stand's end less its start, which is 300 only to within the rounding of
    // the match time.
    kf_base_t* stand = m_kfv_cmd_state.get_keyframe_at(ended.end);
    if (status == 0 && stand && stand->start == ended.end)
        pcmd_set_float(*static_cast<kf_cmd_t*>(stand), PCMD_WORD_DURATION,
                       (ended.end + k_stand_length) - ended.end);
    return status;
}

void c_fb_player::extend_cut_stand(kf_cmd_t& k)
{
    if (k.command != pcmdIdle)
        return;
    const kf_base_t* next = m_kfv_cmd_state.get_next_after(k.start);
    const float natural = k.start + pcmd_float(k, PCMD_WORD_DURATION);
    const float until = next && next->start < natural ? next->start : natural;
    if (k.end < until)
        k.end = until;
}

int c_fb_player::fill_idle(float t, const kf_cmd_t& k)
{
    if (!is_initialized() || k.end > t || !stands_after(k))
        return 0;
    const int b = get_command_at(t);
    const kf_base_t* next = m_kfv_cmd_state.get_next_after(t);
    // Both clients stand their players alike, so nothing is sent. The stand begins where the
    // ended command ended, not at this client's frame: the other client's frames fall elsewhere.
    if (next)
    {
        return b != pcmdIdle ? stand_between(k, next->start) : 0;
    }
    if (b != pcmdIdle)
        return issue_command(pcmdIdle, k.end, get_position_at(k.end), false);
    return 0;
}

int c_fb_player::supervise_command(float t, const kf_cmd_t& k)
{
    if (!is_initialized())
        return 0;
    fb_team_match* match = get_match();
    c_fb_ball* ball = match ? match->get_ball() : nullptr;
    const int owner = ball ? ball->get_owner_at(t) : FB_BALL_FREE;
    if (has_condition_at(t, COND_BOOST_MANDEKKER))
    {
        c_fb_player* marked = match ? match->get_player(m_marked_id) : nullptr;
        if (marked && owner != marked->get_id() && owner != m_id)
        {
            const float look_ahead = m_context->g_command_lead_time;
            const NiPoint3 p = marked->get_position_at(t + look_ahead);
            const NiPoint3 q = get_position_at(t + look_ahead);
            if (q != p && t - k.start > 0.25f && !m_kfv_cmd_state.get_next_after(t))
                do_command(pcmdMark, t + look_ahead, static_cast<float>(m_marked_id), p, 0.0f, true);
            return 0;
        }
        clear_condition(t, COND_BOOST_MANDEKKER);
    }
    switch (k.command)
    {
        case pcmdWalk:
        case pcmdRun:
            // Sent, so it starts the command lead after this frame and reaches the other client
            // before it falls due there; none while one already waits.
            if (k.start <= t && t < k.end && !m_kfv_cmd_state.get_next_after(t) && speed_changed(*this, t, k))
                issue_command(k.command, t + m_context->g_command_lead_time, pcmd_point(k, PCMD_WORD_TO),
                              true);
            return 0;
        case pcmdApproach:
        {
            m_marked_id = static_cast<int>(pcmd_float(k, PCMD_WORD_FACING));
            c_fb_player* victim = match ? match->get_player(m_marked_id) : nullptr;
            const kf_base_t* next = m_kfv_cmd_state.get_next_after(t);
            if (!victim || !next)
                return issue_command(pcmdRun, t, pcmd_point(k, PCMD_WORD_TO), true);
            const kf_cmd_t attack = *static_cast<const kf_cmd_t*>(next);
            float w;
            switch (attack.command)
            {
                case pcmdSlidingMega:
                case pcmdRazorTackle: w = t + 2.0f * fb_command_contact_time(attack.command); break;
                case pcmdShirtPull: w = t; break;
                case pcmdShove:
                case pcmdSliding:
                case pcmdElbow:
                case pcmdHeadButt:
                case pcmdPush: w = t + fb_command_contact_time(attack.command); break;
                default: w = t + 1.0f; break;
            }
            const NiPoint3 aim = victim->get_position_at(w);
            if (speed_changed(*this, t, k) || length_3d(aim - pcmd_point(attack, PCMD_WORD_TO)) > 2.0f)
                add_attack_command(attack.command, t, aim, victim->get_id(), m_attack_approach, true);
            return 0;
        }
        case pcmdKeeperPosition:
            if (match && match->get_period_kind_at(t) == 5)
                return 0;
            // Otherwise as standing.
            [[fallthrough]];
        case pcmdIdle:
        case pcmdAwaitBall:
        case pcmdKeeperAlert:
        case pcmdIdle2:
        {
            const int user_team = match ? match->local_user_team() : -1;
            c_fb_team* team = user_team >= 0 ? match->get_team(user_team) : nullptr;
            if (!team || !ball || !m_gfx_node || team->get_selected_player_at(t) == m_id)
                return 0;
            // Standing players turn towards the ball on screen only: the turn falls at this
            // client's frame, so it stays out of the facing the match reads.
            const float a = m_gfx_node->get_shown_rotation_at(t);
            const float e =
                relative_direction_angle(a, pcmd_point(k, PCMD_WORD_FROM), ball->get_position_at(t));
            if (std::fabs(a - e) > 10.0f)
                m_gfx_node->add_screen_turn(t, 0.1f, a, e);
            return 0;
        }
        default: return 0;
    }
}

int c_fb_player::process_card_commands(float t)
{
    if (!is_initialized())
        return 0;
    // Every card record due by t that has not run runs, in start order: one that arrived while
    // a later one came in before this client's next frame (a card played ahead and the duel
    // result after it) runs as on the client whose frame fell between them.
    for (;;)
    {
        kf_base_t* due = nullptr;
        for (int i = 0; i < m_kfv_cmd_card.count(); ++i)
        {
            kf_base_t* k = m_kfv_cmd_card.get(i);
            if (k->start > t)
                break;
            if (!k->executed)
            {
                due = k;
                break;
            }
        }
        if (!due)
            return 0;
        run_card_record(*due);
    }
}

void c_fb_player::run_card_record(kf_base_t& record)
{
    kf_base_t* k = &record;
    k->executed = 1;
    if (k->start < m_reset_time)
        return;
    const kf_cmd_t& command = *static_cast<const kf_cmd_t*>(k);
    if (command.command != pcmdCard && command.command != pcmdInfo)
        return;
    const int target_id = command.args[PCMD_WORD_TARGET_ID];
    m_marked_id = target_id;
    c_fb_player_card* card = find_card(command.args[PCMD_WORD_CARD_ID]);
    fb_team_match* match = get_match();
    if (!card || !match)
        return;
    const bool local = is_local_side();
    if (command.command == pcmdInfo)
    {
        if (!local)
            card->mirror_info(match->get_player(target_id), command.args[PCMD_WORD_CARD_ID], k->start);
        return;
    }
    const int play = static_cast<int>(pcmd_float(command, PCMD_WORD_VALUE));
    if (play == PCARD_STOP || !fb_is_card_play_state(match->get_state_at(k->start)))
    {
        if (!local && !card->is_fixed())
            card->finish();
        return;
    }
    play_card_record(*card, target_id >= 0 ? match->get_player(target_id) : nullptr, *k, play);
    if (!local)
        card->mirror_play(command.args[PCMD_WORD_CARD_ID]);
}

int c_fb_player::update_bonus_display(float t)
{
    if (!is_initialized() || !m_gfx_node)
        return 0;
    const kf_base_t* k = m_kfv_bonus_state.get_keyframe_at(t);
    if (k && k->start <= t && t < k->end)
        m_gfx_node->show_bonus(static_cast<const kf_state_t*>(k)->value, get_position_at(t));
    else
        m_gfx_node->hide_bonus();
    return 0;
}

NiPoint3 c_fb_player::get_ball_offset_at(float t)
{
    const kf_base_t* found = is_initialized() ? m_kfv_cmd_state.get_keyframe_at(t) : nullptr;
    if (!found)
        return NiPoint3(0.0f, 0.0f, 0.0f);
    const kf_cmd_t& k = *static_cast<const kf_cmd_t*>(found);
    // After a command that ends in a stand the player stands, whether a frame of this client has
    // written the stand yet or not.
    const int command = k.end <= t && stands_after(k) ? pcmdIdle : k.command;
    float distance = 0.5f;
    switch (command)
    {
        case pcmdThrowIn:
        case pcmdKeeperHoldBall:
        case pcmdCatchChest:
        case pcmdCatchLow:
        case pcmdCatchHigh:
        case pcmdDiveLowLeft:
        case pcmdDiveHighLeft:
        case pcmdDiveLowRight:
        case pcmdDiveHighRight:
        case pcmdStealLeft:
        case pcmdStealRight:
        {
            NiPoint3 hands;
            if (m_gfx_node && m_gfx_node->get_hands_offset_at(t, hands))
                return hands;
            break;
        }
        case pcmdScissors:
        case pcmdZigZag:
        case pcmdSpin: distance = 0.3f; break;
        case pcmdHeader:
        case pcmdBicycleKick:
        case pcmdVolley:
        case pcmdHeader2: return m_ball_path.get_position_at(t);
        case pcmdFreeKick:
        case pcmdFreeKickPass:
        case pcmdFreeKickPower:
            if (k.executed)
            {
                const NiPoint3 position = get_position_at(t);
                const NiPoint3 target = get_target_position_at(t);
                debug_msg("- Player free kick position (%5.2f,%5.2f,%5.2f)->(%5.2f,%5.2f,%5.2f)\n",
                          static_cast<double>(position.x), static_cast<double>(position.y),
                          static_cast<double>(position.z), static_cast<double>(target.x),
                          static_cast<double>(target.y), static_cast<double>(target.z));
                return target - position;
            }
            return m_set_piece_offset;
        case pcmdSetPiece: return m_set_piece_offset;
        default: break;
    }
    const float a = get_rotation_at(t) * k_radians_per_degree;
    return NiPoint3(NiSin(a), NiCos(a), 0.0f) * distance;
}

int c_fb_player::update_cards(float t)
{
    for (auto& card : m_attack_moves)
        card->update(t);
    for (auto& card : m_defense_moves)
        card->update(t);
    return 0;
}

int c_fb_player::end_active_cards()
{
    for (auto* list : {&m_attack_moves, &m_defense_moves})
        for (auto& card : *list)
            card->finish();
    return 0;
}

int c_fb_player::end_active_card(int card_id)
{
    for (auto* list : {&m_attack_moves, &m_defense_moves})
        for (auto& card : *list)
            if (card->get_card()->id == card_id)
                card->finish();
    return 0;
}

c_fb_player_card* c_fb_player::get_active_card()
{
    for (auto* list : {&m_attack_moves, &m_defense_moves})
        for (auto& card : *list)
            if (card->get_state() == PLAYER_CARD_ACTIVE)
                return card.get();
    return nullptr;
}

c_fb_player_card* c_fb_player::find_card(int card_id)
{
    for (auto* list : {&m_attack_moves, &m_defense_moves})
        for (auto& card : *list)
            if (card->get_card()->id == card_id)
                return card.get();
    return nullptr;
}
