// Restarts (throw-in, corner, goal kick, free kick, keeper kick-out) and penalties. Every
// client prepares the scene alike; only the client whose user takes the restart drives it and
// writes the PLAY command.
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/match/fb_match_state_table.h"

#include "libs/match_engine/ai/c_fb_keeper_ai.h"
#include "libs/match_engine/player/fb_player_commands.h"

#include "libs/foundation/system/QNVResult.h"

#include <cmath>

namespace
{
const int kActionKey = 7;
// The pass actions follow the team's slots: slot 3 is action 27.
const int kPassActionBase = 24;
// Passed when the game presses a key itself because the user let the time run out.
const int kAutomaticFlag = 2;
// Seconds the taker's waiting command is written for, counted from the state's start. His kick or
// throw takes its place long before that.
const float kSetPieceHold = 300.0f;
// Seconds after a set piece's time has run out that the key pressed for its taker may go
// unanswered before play goes on without the kick.
const float kUnansweredSetPieceSeconds = 5.0f;
// Length 1, so a factor is a distance along the run-up: times 5 puts the taker 5 m from the spot.
// It is subtracted at the positive end and added at the negative one, which keeps him on the field
// side of the ball.
const NiPoint3 kPenaltyRun(0.37139067f, 0.9284767f, 0.0f);
// Long enough to count as open-ended: the keeper stays in the state until another is written.
const float kKeeperStateLength = 999.0f;

NiPoint3 unit(const NiPoint3& v)
{
    // The length takes height into account, so callers that want a direction along the ground pass
    // z as 0. Points that coincide give a zero vector and thus no offset.
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.000001f ? v * (1.0f / length) : NiPoint3(0.0f, 0.0f, 0.0f);
}

float distance(const NiPoint3& a, const NiPoint3& b)
{
    const NiPoint3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

bool is_kick(int command)
{
    // A throw-in is not among them, which is why drive_set_piece asks for pcmdThrowIn on its own.
    return command == pcmdKickHigh || command == pcmdPass || command == pcmdShot || command == pcmdFreeKick ||
           command == pcmdFreeKickPass || command == pcmdFreeKickPower;
}

// The first occupied slot, keeper's first: who takes the keeper's restart when slot 0 is empty.
c_fb_player* keeper_or_stand_in(c_fb_team& team)
{
    for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
        if (c_fb_player* p = team.get_player(slot))
            return p;
    return nullptr;
}
} // namespace

// Takes the distance from the ball to the goal's middle: 25 m gives three players, and from 44 m
// on there is no wall. place_free_kick_wall has room for four, so a larger answer here needs
// larger arrays there.
int c_fb_match::wall_size(float g)
{
    return g < 20.0f ? 4 : g < 28.0f ? 3 : g < 36.0f ? 2 : g < 44.0f ? 1 : 0;
}

NiPoint3 c_fb_match::corner_target(int corner_code)
{
    // Corners at the maximum y belong to goal 0 and the others to goal 1. The taker faces that
    // goal's penalty spot, and the camera looks there too.
    const int goal = corner_code == FB_CORNER_MIN_X_MAX_Y || corner_code == FB_CORNER_MAX_X_MAX_Y ? 0 : 1;
    return m_field.goal(goal).penalty_spot;
}

// The middle of the goal the kick is aimed at: the one the side without the kick defends at s,
// since the sides change ends.
NiPoint3 c_fb_match::free_kick_goal(float s)
{
    c_fb_team& other = m_teams[event_team == 0 ? 1 : 0];
    const int goal = other.get_play_direction_at(s) != 0 ? 1 : 0;
    return NiPoint3(0.0f, m_field.goal(goal).line_y, 0.0f);
}

// The choice goes by the places of the corner formation, not by where the players stand. Slot 0 is
// left out, so the keeper is not sent to the corner, and on equal distances the lower slot wins.
c_fb_player* c_fb_match::find_corner_taker(int team_index, int corner_code, const NiPoint3& p)
{
    c_fb_team* team = get_team(team_index);
    if (!team)
        return nullptr;
    int best = -1;
    float best_distance = 0.0f;
    for (int slot = 1; slot < c_fb_team::kFieldSlots; ++slot)
    {
        const float d = distance(team->get_formation_position(slot, corner_code), p);
        if (best < 0 || d < best_distance)
        {
            best = slot;
            best_distance = d;
        }
    }
    return best < 0 ? nullptr : team->get_player(best);
}

c_fb_player* c_fb_match::find_penalty_taker(int team_index)
{
    c_fb_team* team = get_team(team_index);
    if (!team)
        return nullptr;
    if (m_period_kind != MATCH_PERIOD_SHOOT_OUT)
    {
        // In a match penalty the highest occupied slot shoots, so it is the same player as long as
        // the line-up does not change.
        for (int slot = c_fb_team::kFieldSlots - 1; slot >= 1; --slot)
            if (c_fb_player* p = team->get_player(slot))
                return p;
        return nullptr;
    }
    // Periods below 5 come before the shoot-out's kicks proper, so the order starts anew with slot
    // 10.
    if (get_play_period_at(m_now) < 5)
        m_penalty_rotation = 0;
    // Slots 10, 9, ..., 1 in turn, skipping empty ones.
    for (int tries = 0; tries < c_fb_team::kFieldSlots - 1; ++tries)
    {
        // A rotation of 0 gives slot 10, 9 gives slot 1, and 10 gives slot 10 again.
        const int slot = c_fb_team::kFieldSlots - 1 - (m_penalty_rotation % (c_fb_team::kFieldSlots - 1));
        // The count moves on for empty slots too, and each call uses up a turn: ask once per kick,
        // or a player is skipped.
        ++m_penalty_rotation;
        if (c_fb_player* p = team->get_player(slot))
            return p;
    }
    return nullptr;
}

// Places the whole defending side, not only the wall: those chosen for it stand in a row between
// ball and goal, the rest in formation. w is the unit direction from the ball to the goal and
// facing its angle.
void c_fb_match::place_free_kick_wall(float s, const NiPoint3& p, const NiPoint3& w, float facing)
{
    c_fb_team& defending = m_teams[event_team == 0 ? 1 : 0];
    const NiPoint3 goal(0.0f, m_field.goal(defending.get_play_direction_at(s) != 0 ? 1 : 0).line_y, 0.0f);
    const int n = wall_size(distance(p, goal));
    const int flags[4] = {0, FB_NEAREST_SECOND, FB_NEAREST_THIRD, FB_NEAREST_FOURTH};
    // A quarter turn from the kick's direction: the line along which the wall's players stand side
    // by side.
    const NiPoint3 q = c_fb_player::direction_from_angle(facing + 1.5707964f);
    // Whole-number halving centres the row as far as it can: three players stand at -1, 0 and 1,
    // four at -2, -1, 0 and 1.
    const int h = n / 2;
    c_fb_player* wall[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int j = 0; j < n; ++j)
        wall[j] = defending.find_nearest_to_formation(p, flags[j]);
    for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
    {
        c_fb_player* player = defending.get_player(slot);
        if (!player)
            continue;
        NiPoint3 to = defending.get_formation_position_now(slot);
        // Wall places are 6 m from the ball toward the goal and 1 m apart. A player not in the
        // wall keeps his formation place.
        for (int j = 0; j < n; ++j)
            if (wall[j] == player)
                to = p + w * 6.0f - q * static_cast<float>(h) + q * static_cast<float>(j);
        player->do_command(pcmdPlace, s, c_fb_player::direction_angle(to, p), to, 0.0f, true);
    }
}

// Builds the scene at the state's start: clears what was planned later, finds the taker, sets both
// sides' sectors, places everyone, and gives the ball to the taker last. Returns null when there
// is no taking side or no taker, by which time the timelines have already been cleared and
// trimmed.
c_fb_player* c_fb_match::prepare_set_piece(kf_state_t& k, int state_id)
{
    const float s = k.start;
    const bool kick_out = state_id == MATCH_STATE_KEEPER_HAS_BALL;
    cancel_future(s);
    // The taker is found by where the players stand at s and a throw-in's others keep their
    // facing: read once the commands due before s ran, as on a client whose frame fell
    // between such a command's start and s.
    run_players_commands_before(s);
    // A keeper's kick-out does not stop play the way the other restarts do, so sent-off players
    // are left in place for it.
    if (!kick_out)
        remove_sent_off_players();
    trim_before_restart(k);
    c_fb_team* taking = get_team(event_team);
    if (!taking)
        return nullptr;
    c_fb_team& other = m_teams[event_team == 0 ? 1 : 0];
    const NiPoint3 p = event_position;
    const NiPoint3 centre(0.0f, 0.0f, 0.0f);
    c_fb_player* taker = nullptr;
    // Index 0 is the taking side and 1 the other. Both use the sector of the ball's place unless
    // the restart has formations of its own, as corners and the keeper's restarts have.
    int sectors[2] = {m_field.get_sector(p), m_field.get_sector(p)};
    switch (fb_match_state_taker(state_id))
    {
        case FB_TAKER_NEAREST_PLAYER: taker = taking->find_nearest_player(s, p, 0); break;
        case FB_TAKER_CORNER:
            sectors[0] = sectors[1] = m_field.get_corner_area(p);
            taker = find_corner_taker(event_team, sectors[0], p);
            break;
        case FB_TAKER_NEAREST_IN_FORMATION:
            // In the formation for the place of the kick: the sector play wrote for s was read
            // from where each client then expected the ball, which late news can make differ.
            taker = taking->find_nearest_to_sector_formation(sectors[0], p, 0);
            break;
        case FB_TAKER_KEEPER:
            sectors[0] = 130;
            sectors[1] = 131;
            // A keeper who was sent off leaves the restart to the next occupied slot.
            taker = keeper_or_stand_in(*taking);
            if (state_id == MATCH_STATE_GOAL_KICK)
                set_keeper_state(taking->get_player(0), s, KEEPER_HOLD, kKeeperStateLength);
            break;
    }
    if (!taker)
        return nullptr;
    // Written before anyone is placed, because the others' formation positions are asked for below
    // at this same s.
    taking->set_sector(s, m_match_duration, sectors[0], true);
    other.set_sector(s, m_match_duration, sectors[1], true);

    NiPoint3 from = p;
    NiPoint3 faces = centre;
    if (state_id == MATCH_STATE_THROW_IN)
    {
        // He stands 0.8 m outside the touchline: a ball at x -30 puts him at -30.8.
        const NiPoint3 at(p.x < 0.0f ? p.x - 0.8f : p.x + 0.8f, p.y, p.z);
        // Written on both clients, as the others' places are: the ball joins him there at s.
        taker->do_command(pcmdIdleFacing, s, c_fb_player::direction_angle(at, p), at, 0.0f, false);
    }
    else
    {
        if (state_id == MATCH_STATE_CORNER)
        {
            // The taker stands 2 m behind the ball on the line through its target, so his run-up
            // points where he faces.
            faces = corner_target(sectors[0]);
            from = p - unit(faces - p) * 2.0f;
        }
        else if (state_id == MATCH_STATE_FREE_KICK)
        {
            faces = free_kick_goal(s);
            // Flattened to the ground, so that neither the run-up nor the wall is shifted in
            // height.
            const NiPoint3 w = unit(NiPoint3(faces.x - p.x, faces.y - p.y, 0.0f));
            from = p - w * 2.0f;
            place_free_kick_wall(s, p, w, c_fb_player::direction_angle(p, faces));
        }
        else if (state_id == MATCH_STATE_GOAL_KICK)
            from = p + unit(p - centre) * 2.0f;
        else
            from = p.y < 0.0f ? p - kPenaltyRun * 2.0f : p + kPenaltyRun * 2.0f;
        // from is where he stands and p where the ball lies. For a goal kick or kick-out he faces
        // the centre of the field.
        taker->add_command(pcmdSetPiece, s, s + kSetPieceHold, c_fb_player::direction_angle(p, faces), from,
                           p, false);
    }
    // The others.
    for (int side = 0; side < 2; ++side)
    {
        c_fb_team& team = m_teams[side];
        const bool taking_side = side == event_team;
        if (state_id == MATCH_STATE_FREE_KICK && !taking_side)
            continue; // placed with the wall, by their own client
        for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
        {
            c_fb_player* player = team.get_player(slot);
            // The taker already has his command for s; a second one here would pull him away from
            // the ball.
            if (!player || player == taker)
                continue;
            const NiPoint3 to = team.refresh_and_get_formation_position(s, slot);
            if (state_id == MATCH_STATE_GOAL_KICK || state_id == MATCH_STATE_KEEPER_HAS_BALL)
            {
                // Here the others run to their places instead of being set there, and slot 0 is
                // left alone because the keeper is busy with the restart.
                if (slot >= 1)
                    player->issue_command(pcmdRun, s, to, false);
            }
            else if (state_id == MATCH_STATE_THROW_IN)
                player->add_command(pcmdPlace, s, s + 0.1f, player->get_rotation_at(s), to, to, false);
            else
                player->add_command(pcmdPlace, s, s + 0.1f, c_fb_player::direction_angle(to, p), to, to,
                                    false);
        }
        team.mark_sector_handled(s);
    }
    // Given once the taker has his place, so at s the ball joins him there.
    m_ball.set_owner(s, taker->get_id(), false);
    return taker;
}

// Works in three stages: the first call prepares the scene, the entering frame sets camera, mode
// and selection, and later frames pass to drive_set_piece on the taking side's client alone.
// event_extra carries the taker's id from the first stage to the second.
int c_fb_match::handle_state_set_piece(kf_state_t& k, float t, bool entering, int state_id)
{
    const float s = k.start;
    const int u = local_user_team();
    if (!k.executed)
    {
        c_fb_player* taker = prepare_set_piece(k, state_id);
        if (!taker)
        {
            const char* line = state_id == MATCH_STATE_THROW_IN ? "[* T%d, error throw player not found! ]\n"
                               : state_id == MATCH_STATE_CORNER
                                   ? "[* T%d, error corner player not found! ]\n"
                                   : "[* T%d, error free kick player not found! ]\n";
            debug_msg(line, u);
            // executed stays 0 on this path, so the state is not marked as prepared.
            return kFailure;
        }
        k.executed = 1;
        // The taker is remembered for the entering frame.
        event_extra = taker->get_id();
    }
    if (entering)
    {
        interrupt_players(s);
        user_action(1);
        if (m_setup.user)
            m_setup.user->show_mouse_pointer();
        // The kick-out has no time of its own here and borrows the goal kick's.
        set_piece_window =
            get_state_duration(state_id == MATCH_STATE_KEEPER_HAS_BALL ? MATCH_STATE_GOAL_KICK : state_id);
        // Also the mark that the set piece is still open: drive_set_piece sets it to -1 once play
        // has been written, and no later frame writes it again.
        set_piece_start = s;
        const NiPoint3 p = event_position;
        // A match without a side of its own (a replay) has no user to steer the set piece.
        if (u < 0)
            return 0;
        if (event_team == u)
        {
            // The user steers the taker until half the match's length has passed from s, or until
            // another selection is written.
            m_teams[u].set_selected_player(s, get_half_duration(), event_extra);
            if (m_setup.camera)
            {
                const NiPoint3 centre(0.0f, 0.0f, 0.0f);
                if (state_id == MATCH_STATE_THROW_IN)
                {
                    // The nearest player to the ball is the taker himself, so the camera is given
                    // the second nearest, or the ball's place when there is none.
                    c_fb_player* second = m_teams[u].find_nearest_player(s, p, FB_NEAREST_SECOND);
                    m_setup.camera->select_behaviour_with_points(
                        CT_FREE_ACTION, p, NiPoint3(p.x < 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f),
                        second ? second->get_position_at(s) : p);
                }
                else if (state_id == MATCH_STATE_GOAL_KICK)
                    m_setup.camera->select_behaviour_at(CT_FREE_ACTION, p, unit(centre - p));
                else if (state_id == MATCH_STATE_KEEPER_HAS_BALL)
                    m_setup.camera->select_behaviour_looking(CT_FREE_ACTION, p, centre);
                else if (state_id == MATCH_STATE_CORNER)
                    m_setup.camera->select_behaviour_looking(CT_FREE_ACTION, p,
                                                             corner_target(m_field.get_corner_area(p)));
                else
                {
                    const NiPoint3 goal = free_kick_goal(s);
                    m_setup.camera->select_behaviour_at(CT_FREE_ACTION, p,
                                                        unit(NiPoint3(goal.x - p.x, goal.y - p.y, 0.0f)));
                }
            }
            if (m_setup.user)
                m_setup.user->set_mode(state_id == MATCH_STATE_THROW_IN    ? 2
                                       : state_id == MATCH_STATE_FREE_KICK ? 5
                                                                           : 6);
        }
        else
        {
            // The side without the kick gets its player nearest to the ball, ready for when play
            // goes on.
            if (c_fb_player* nearest = m_teams[u].find_nearest_player(s, p, 0))
                m_teams[u].set_selected_player(s, get_half_duration(), nearest->get_id());
            user_camera();
            if (m_setup.user)
                m_setup.user->set_mode(state_id == MATCH_STATE_FREE_KICK ? 9 : 3);
        }
        return 0;
    }
    // Frames without a local side, those of the other side and those after the kick have nothing
    // left to drive.
    if (u < 0 || event_team != u || set_piece_start == -1.0f)
        return 0;
    return drive_set_piece(k, t, state_id);
}

// Runs each frame on the taker's client until it has written one PLAY command. It waits for the
// kick, then for the foot or hand to meet the ball; when the user's time is up it presses a key
// for him, and after a further 5 s play goes on without a kick.
int c_fb_match::drive_set_piece(kf_state_t&, float t, int state_id)
{
    const int u = local_user_team();
    if (!m_setup.user || !m_setup.user->has_input_action(kActionKey))
    {
        debug_msg("[* T%d, input action ACTION is not defined ]\n", u);
        return kFailure;
    }
    // Without a kick, play after a throw-in or corner starts 0.2 s later than after the other
    // restarts.
    const bool later_play = state_id == MATCH_STATE_THROW_IN || state_id == MATCH_STATE_CORNER;
    // Read at the set piece's start and not at t, so a selection changed since then does not swap
    // the taker.
    c_fb_player* selected = get_player(m_teams[u].get_selected_player_at(set_piece_start));
    if (!selected)
    {
        add_command_play(later_play ? t + 0.2f : t, true);
        set_piece_start = -1.0f;
        return 0;
    }
    const int command = selected->get_command_at(t);
    const bool kicked = state_id == MATCH_STATE_THROW_IN ? command == pcmdThrowIn : is_kick(command);
    if (kicked)
    {
        // Play starts once the ball is met, or at half that time for corners and free kicks. With
        // a start at 10 and a contact of 0.6, a corner is due at 10.3 and a goal kick at 10.6.
        const float contact = fb_command_contact_time(command);
        const float start = selected->get_command_start_at(t);
        const float due = state_id == MATCH_STATE_CORNER || state_id == MATCH_STATE_FREE_KICK
                              ? start + contact * 0.5f
                              : start + contact;
        if (due < t)
        {
            // The keeper is sent back at the same moment play resumes; otherwise his open-ended
            // hold would go on.
            if (state_id == MATCH_STATE_GOAL_KICK || state_id == MATCH_STATE_KEEPER_HAS_BALL)
                set_keeper_state(m_teams[u].get_player(0), t + 0.05f, KEEPER_BACK_TO_GOAL,
                                 kKeeperStateLength);
            add_command_play(state_id == MATCH_STATE_FREE_KICK ? t : t + 0.05f, true);
            set_piece_start = -1.0f;
        }
        // The kick has begun but is not yet due: no key is pressed for him meanwhile.
        return 0;
    }
    // The user still has time to act himself.
    if (get_set_piece_time_left(t) > 0.0f)
        return 0;
    // The key pressed below cannot always move the taker: a team-mate's set-piece kick planned
    // before the taker was known can cut his kick short and leave him waiting for the ball he
    // holds. Play goes on once the key has gone unanswered that long, rather than never.
    if (t - set_piece_start > set_piece_window + kUnansweredSetPieceSeconds)
    {
        add_command_play(later_play ? t + 0.2f : t, true);
        set_piece_start = -1.0f;
        return 0;
    }
    // He is counted among the players near himself, so the third nearest is usually the
    // second-closest team-mate.
    c_fb_player* partner = m_teams[u].find_nearest_player(t, selected->get_position_at(t), FB_NEAREST_THIRD);
    const int partner_slot = partner ? m_teams[u].find_player_index(partner->get_id()) : -1;
    // A pass to the partner is tried first. The plain action key is the fallback when there is no
    // partner or when the pass action is not taken. As nothing is marked done here, this repeats
    // each frame until a kick shows or the grace time ends.
    if (partner_slot < 0 ||
        !m_setup.user->trigger_input_action(kPassActionBase + partner_slot, kAutomaticFlag))
        m_setup.user->trigger_input_action(kActionKey, kAutomaticFlag);
    return 0;
}

// Penalties.

int c_fb_match::handle_state_penalty_intro(kf_state_t& k, float, bool entering, int)
{
    const float s = k.start;
    const int u = local_user_team();
    const bool shoot_out = m_period_kind == MATCH_PERIOD_SHOOT_OUT;
    if (!k.executed)
    {
        k.executed = 1;
        cancel_future(s);
        remove_sent_off_players();
        trim_before_restart(k);
        if (shoot_out)
        {
            // The ends follow the period: in an even one team 0 has direction 0 and team 1
            // direction 1, in an odd one they are swapped.
            const int r = get_play_period_at(s);
            for (int i = 0; i < 2; ++i)
                m_teams[i].set_play_direction(s, (k.end - k.start), r % 2 == 0 ? i : 1 - i);
        }
        c_fb_team* shooting = get_team(event_team);
        // The work is split by client: the shooting side's writes its players and the ball, the
        // other side's writes its keeper and field players. Neither writes commands for the
        // opponent.
        if (shooting && u == event_team)
        {
            c_fb_team& other = m_teams[1 - event_team];
            // The shot goes at the goal the other side defends.
            const c_fb_goal& goal = m_field.goal(other.get_play_direction_at(s) != 0 ? 1 : 0);
            const bool positive = goal.line_y > 0.0f;
            c_fb_player* taker = find_penalty_taker(event_team);
            if (taker)
            {
                // 5 m back from the spot along the run-up, on the side toward the middle of the
                // field.
                const NiPoint3 at = positive ? goal.penalty_spot - kPenaltyRun * 5.0f
                                             : goal.penalty_spot + kPenaltyRun * 5.0f;
                taker->add_command(pcmdSetPiece, s, s + kSetPieceHold,
                                   c_fb_player::direction_angle(at, goal.penalty_spot), at, goal.penalty_spot,
                                   true);
                shooting->set_selected_player(s, (k.end - k.start), taker->get_id());
            }
            // Everyone else stands 5 m outside the penalty area's edge, toward the middle of the
            // field.
            const float line = positive ? goal.penalty_near_y - 5.0f : goal.penalty_far_y + 5.0f;
            for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
            {
                c_fb_player* p = shooting->get_player(slot);
                if (!p || p == taker)
                    continue;
                if (shoot_out)
                    p->issue_command(pcmdPlace, s, shooting->get_lineup_point(slot), true);
                else if (slot >= 1)
                {
                    NiPoint3 to = shooting->refresh_and_get_formation_position(s, slot);
                    // The x of the formation place is kept, so the players spread across the field
                    // on that one line.
                    to.y = line;
                    p->issue_command(pcmdPlace, s, to, true);
                }
            }
            // Without a taker the ball is given to nobody, and handle_state_penalty_take_shot then
            // finds no owner and ends the shot at once.
            if (taker)
                m_ball.add_command_set_player(s, taker->get_id(), true);
        }
        else if (u >= 0 && u != event_team)
        {
            c_fb_team& defending = m_teams[u];
            const c_fb_goal& goal = m_field.goal(defending.get_play_direction_at(s) != 0 ? 1 : 0);
            const bool positive = goal.line_y > 0.0f;
            const float line = positive ? goal.penalty_near_y - 5.0f : goal.penalty_far_y + 5.0f;
            // A side whose keeper was sent off has nobody in goal: its field players line up alone.
            c_fb_player* keeper = defending.get_player(0);
            if (keeper)
            {
                // Lasts for the first half of the intro only.
                set_keeper_state(keeper, s, KEEPER_ON_GOAL_LINE, (k.end - k.start) * 0.5f);
                defending.set_selected_player(s, (k.end - k.start), keeper->get_id());
                if (shoot_out)
                    keeper->issue_command(pcmdPlace, s - 0.1f,
                                          (NiPoint3(0.0f, goal.line_y, 0.0f) + goal.penalty_spot) * 0.5f,
                                          true);
            }
            // Slot 0 was dealt with above, with or without a keeper.
            for (int slot = 1; slot < c_fb_team::kFieldSlots; ++slot)
            {
                c_fb_player* p = defending.get_player(slot);
                if (!p)
                    continue;
                if (shoot_out)
                    p->issue_command(pcmdPlace, s, defending.get_lineup_point(slot), true);
                else
                {
                    NiPoint3 to = defending.refresh_and_get_formation_position(s, slot);
                    to.y = line;
                    p->issue_command(pcmdPlace, s, to, true);
                }
            }
        }
    }
    if (entering)
    {
        user_action(0);
        event_player = -1;
        interrupt_players(s);
        camera(CT_PENALTY);
        if (u >= 0 && u != event_team && m_setup.user)
            m_setup.user->set_mode(8);
    }
    return 0;
}

// The entering frame opens the window. After that only the shooting side's client acts: it waits
// for the kick to end and writes the shot as taken once. When the time runs out it presses the
// action key, each frame until a kick shows.
int c_fb_match::handle_state_penalty_take_shot(kf_state_t& k, float t, bool entering, int)
{
    const float s = k.start;
    const int u = local_user_team();
    k.executed = 1;
    if (entering)
    {
        user_action(1);
        if (m_setup.user)
            m_setup.user->show_mouse_pointer();
        // The taker gets as long as a corner allows.
        set_piece_window = get_state_duration(MATCH_STATE_CORNER);
        set_piece_start = s;
        camera(CT_PENALTY);
        return 0;
    }
    if (u == event_team && m_setup.user)
        m_setup.user->set_mode(7);
    if (u != event_team || set_piece_start == -1.0f)
        return 0;
    if (!m_setup.user || !m_setup.user->has_input_action(kActionKey))
    {
        debug_msg("[* T%d, input action ACTION is not defined ]\n", u);
        return kFailure;
    }
    // The taker is the one the intro gave the ball. The intro's selection of him ends where
    // this state begins, so the side's selection at its start may be another player's, written
    // earlier for a later time.
    c_fb_player* selected = m_teams[u].get_player_by_id(m_ball.get_owner_at(s));
    // With no owner there is nobody to wait for, so the shot counts as taken right away and the
    // match does not hang here.
    if (!selected)
    {
        add_command_penalty_shot_taken(t, event_team, true);
        set_piece_start = -1.0f;
        return 0;
    }
    // The kick has ended: it is still the command at t, or the stand after it has begun (written
    // before this frame when a later command of the player's arrived).
    const float current = selected->get_command_start_at(t);
    // The last representable time before the current command began: asking there gives the command
    // that came before it.
    const float before = std::nextafter(current, -1.0e30f);
    // That earlier command counts only when it is a kick and both it and the current one began in
    // this state; a kick from before the penalty must not end it.
    const bool kicked = !(current < set_piece_start) && is_kick(selected->get_command_at(before)) &&
                        !(selected->get_command_start_at(before) < set_piece_start);
    if (is_kick(selected->get_command_at(t)) || kicked)
    {
        // A kick still running is waited out. Only its end, or a command already following it,
        // lets the state go on.
        if (selected->get_command_end_at(t) < t || kicked)
        {
            add_command_penalty_shot_taken(t, event_team, true);
            set_piece_start = -1.0f;
        }
    }
    else if (get_set_piece_time_left(t) <= 0.0f)
        m_setup.user->trigger_input_action(kActionKey, kAutomaticFlag);
    return 0;
}

int c_fb_match::handle_state_penalty_await_shot(kf_state_t& k, float, bool entering, int)
{
    const float s = k.start;
    k.executed = 1;
    if (entering)
    {
        user_action(1);
        if (m_setup.user)
            m_setup.user->set_mode(8);
        // Compares s rounded to the nearest whole with s cut down, so the side is 1 when the
        // fraction is at least a half: 12.3 gives 0 and 12.7 gives 1. The keeper's penalty dive in
        // plan_keeper_miss and resolve_shot_on_keeper goes by this value.
        set_turn_team(s, std::trunc((2.0f * s + 1.0f) * 0.5f) > std::trunc(s) ? 1 : 0, false);
        camera(CT_PENALTY);
    }
    return 0;
}

int c_fb_match::handle_state_penalty_show_action(kf_state_t& k, float t, bool entering, int)
{
    const float s = k.start;
    const int u = local_user_team();
    const bool shoot_out = m_period_kind == MATCH_PERIOD_SHOOT_OUT;
    k.executed = 1;
    if (entering)
    {
        user_action(0);
        camera(CT_GOAL);
        event_player = -1;
        // Marks the result as still open; -1 means it has been written.
        set_piece_start = s;
        // In a match penalty play goes on after a second by itself. A shoot-out kick waits for a
        // goal, a ball gone out, or the state's end.
        if (!shoot_out)
            add_command_play(s + 1.0f, true);
        return 0;
    }
    // The side that did not shoot judges the result, so that only one client writes it.
    if (u < 0 || u == event_team)
        return 0;
    const int other = event_team == 0 ? 1 : 0;
    // A ball held by any player of this side counts as saved, and neither the goal nor the way out
    // is looked at.
    const bool saved = m_teams[u].get_player_by_id(m_ball.get_owner_at(t)) != nullptr;
    if (!saved && set_piece_start != -1.0f)
    {
        // The goal is asked before the sector, because a ball in the net is also past the line and
        // would otherwise count as out.
        if (ball_entered_goal(t, event_team))
        {
            // The last to kick scores; without a kick on record it is the last who held the ball.
            int scorer = m_ball.get_last_kicker_before(t);
            if (scorer < 0)
                scorer = m_ball.get_last_owner_before(t);
            add_command_goal(t, event_team, scorer, m_teams[event_team].get_score_at(t) + 1,
                             m_teams[other].get_score_at(t), true);
            set_piece_start = -1.0f;
            return 0;
        }
        const int code = m_field.get_sector(m_ball.get_position_at(t));
        if (code >= FB_OUTSIDE_MIN_X && code <= FB_OUTSIDE_MIN_Y)
        {
            set_piece_start = -1.0f;
            // Out in a shoot-out passes the turn to the other side, while in a match that side
            // gets a goal kick.
            if (shoot_out)
                add_command_off_field(t, other, NiPoint3(0.0f, 0.0f, 0.0f), true);
            else
                add_command_goal_kick(t, other, m_field.get_goal_kick_spot(m_ball.get_position_at(t)), true);
            return 0;
        }
    }
    // True only in the frame that passes the state's end: with an end at 100, a step of 0.03 and t
    // at 100.02, the last frame was at 99.99. A saved shot gets here too, as does one that neither
    // went in nor out.
    if (k.end > t - get_last_step() && k.end < t && set_piece_start != -1.0f)
    {
        set_piece_start = -1.0f;
        add_command_off_field(t, other, NiPoint3(0.0f, 0.0f, 0.0f), true);
    }
    return 0;
}
