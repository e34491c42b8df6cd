// The handlers of the flow states of a match and the steps they share.
#include "libs/match_engine/match/c_fb_match.h"

#include "libs/match_engine/ai/c_fb_keeper_ai.h"
#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"

#include <algorithm>
#include <cmath>

namespace
{
// Cleared on each player when interrupt_players or halt_players opens a state entry for him.
const int kSwitchingCondition = 14;
// END_PERIOD and END_MATCH only whistle for their first 0.9 s; the set-piece start marks the
// window whose whistle has played.
const float kWhistleWindow = 0.9f;
// Both markers are negative whole numbers that a float holds exactly, so the handlers can compare
// set_piece_start with them by != and need no tolerance. They differ from each other, so a marker
// left by one end state does not silence the whistle of the other.
const float kEndPeriodWhistled = -256.0f;
const float kEndMatchWhistled = -255.0f;
// How long a received command's deleted travelling commands are kept for a state at its start.
const float kDeletedTravellingKept = 10.0f;

// Keeps a duration from going negative when a state's end lies before its start.
float max0(float v)
{
    return v < 0.0f ? 0.0f : v;
}

float facing_from_to(const NiPoint3& from, const NiPoint3& to)
{
    return c_fb_player::direction_angle(from, to);
}

// Where the goal camera, which the card states select, settles in the ground plane: 25 m
// behind the ball on the line from the centre spot through it (on the ball at the centre
// spot). Both clients compute it from the ball, whatever their own cameras show.
NiPoint3 goal_camera_spot(const NiPoint3& ball)
{
    // With the ball at (30, 40), d is 50 and the spot is (30 - 15, 40 - 20) = (15, 20), on the
    // centre's side of the ball. A ball nearer than 25 m puts the spot beyond the centre: (3, 4)
    // gives (-12, -16).
    const float kDistance = 25.0f;
    const float d = std::sqrt(ball.x * ball.x + ball.y * ball.y);
    // The test is written as a negation so that a NaN distance takes this exit too, as well as a
    // zero one that would divide by zero below.
    if (!(d > 0.000001f))
        return NiPoint3(ball.x, ball.y, 0.0f);
    return NiPoint3(ball.x - kDistance * ball.x / d, ball.y - kDistance * ball.y / d, 0.0f);
}
} // namespace

// Shared steps.

namespace
{
bool cancels_commands(int state)
{
    return fb_match_state_has(state, FB_STATE_CANCELS_COMMANDS);
}
} // namespace

// Finds the start of a prepared, command-cancelling state whose opening contains t, or -1 if there
// is none. A command at exactly the state's start is not inside the opening; one at start +
// PCMD_VOID_OPENING is already past it.
float c_fb_match::voiding_state_start(float t)
{
    for (int i = m_kfv_state.count() - 1; i >= 0; --i)
    {
        const auto* k = static_cast<const kf_state_t*>(m_kfv_state.get(i));
        if (!(k->start < t))
            continue;
        // The walk goes from the latest state back, so once t is past the opening of this one it
        // is past the opening of every earlier one as well.
        if (!(t < k->start + PCMD_VOID_OPENING))
            break;
        // A state that is not prepared yet, or that cancels nothing, does not end the search: an
        // earlier state close before it may still have an opening that covers t.
        if (k->executed && cancels_commands(k->value))
            return k->start;
    }
    return -1.0f;
}

void c_fb_match::prepare_passed_states(float previous, float t)
{
    // A keeper's catch that began after the last frame and is over by this one (a second
    // catch or hold of his begins within a few milliseconds) never is this client's current
    // state; the other client, whose frame fell inside it, prepared it: deleted what was
    // written for after its start, stopped the players and let its crowd react. So it is
    // prepared here too, before the ball runs what has become due.
    for (int i = 0; i < m_kfv_state.count(); ++i)
    {
        auto* k = static_cast<kf_state_t*>(m_kfv_state.get(i));
        // Takes only catches that lie wholly between two frames. With previous 10.00 and t 10.05,
        // a catch from 10.01 to 10.03 is prepared; one that ends at 10.06 is left to its own
        // handler.
        if (k->executed || !(k->start > previous) || k->start > t || k->end > t ||
            k->value != MATCH_STATE_KEEPER_CATCHES_BALL)
            continue;
        // These are the steps of handle_state_keeper_catches_ball without the camera and the user
        // action, so a change to the preparation there belongs here too. The flag keeps a later
        // call from preparing the same record twice.
        k->executed = 1;
        cancel_future(k->start);
        interrupt_players(k->start);
        crowd_state(*k);
    }
}

bool c_fb_match::trims_history(int state)
{
    return fb_match_state_has(state, FB_STATE_TRIMS_HISTORY);
}

// Trims nothing itself: it only leaves the state's start in pending_trim, and leaves that field
// alone for states without the trimming flag.
void c_fb_match::trim_before_restart(const kf_state_t& k)
{
    if (trims_history(k.value))
        pending_trim = k.start;
}

// Returns the start of the first prepared cancelling state strictly after t, or -1. Taking the
// first match as the earliest relies on the states being listed in start order.
float c_fb_match::prepared_cut_after(float t)
{
    for (int i = 0; i < m_kfv_state.count(); ++i)
    {
        const auto* k = static_cast<const kf_state_t*>(m_kfv_state.get(i));
        if (t < k->start && k->executed && cancels_commands(k->value))
            return k->start;
    }
    return -1.0f;
}

// Finds the earliest time after t at which play is cut, whether by a state already listed,
// prepared or not, or by a stop command that has not run. Returns -1 when neither exists.
float c_fb_match::cutting_state_after(float t)
{
    float first = -1.0f;
    for (int i = 0; i < m_kfv_state.count(); ++i)
    {
        const auto* k = static_cast<const kf_state_t*>(m_kfv_state.get(i));
        if (t < k->start && cancels_commands(k->value))
        {
            first = k->start;
            break;
        }
    }
    // A stop's command not yet run here begins its state at its own time: a client whose frame
    // has passed it holds the state already.
    for (int i = 0; i < m_kfv_command.count(); ++i)
    {
        const auto* k = static_cast<const kf_cmd_t*>(m_kfv_command.get(i));
        if (!(t < k->start) || k->executed || !stops_play_at_start(*k))
            continue;
        // The command wins only if it comes before the state found above: with a state at 42.0 and
        // a command at 41.5 the answer is 41.5. Later commands start no earlier, so the loop ends
        // after the first stop.
        if (first < 0.0f || k->start < first)
            first = k->start;
        break;
    }
    return first;
}

bool c_fb_match::stops_play_at_start(const kf_cmd_t& command)
{
    switch (command.command)
    {
        case MATCH_CMD_GOAL:
        case MATCH_CMD_OFF_FIELD:
        case MATCH_CMD_CORNER:
        case MATCH_CMD_OFFENCE:
        case MATCH_CMD_OFFENCE_YELLOW:
        case MATCH_CMD_OFFENCE_RED:
        case MATCH_CMD_KEEPER_HAS_BALL:
        case MATCH_CMD_PENALTY: return true;
        // A goal kick counts as a stop only while time is left at its start; with exactly zero
        // left it does not.
        case MATCH_CMD_GOAL_KICK: return get_time_left_at(command.start) > 0.0f;
        default: return false;
    }
}

// Tells whether a stop earlier than t still waits for its preparation, as a state or as a command.
// Both loops end at the first record that starts at t or later, which depends on start order; a
// stop at t itself does not count.
bool c_fb_match::stop_to_prepare_before(float t)
{
    for (int i = 0; i < m_kfv_state.count() && m_kfv_state.get(i)->start < t; ++i)
    {
        const auto* k = static_cast<const kf_state_t*>(m_kfv_state.get(i));
        if (!k->executed && cancels_commands(k->value))
            return true;
    }
    for (int i = 0; i < m_kfv_command.count() && m_kfv_command.get(i)->start < t; ++i)
    {
        const auto* k = static_cast<const kf_cmd_t*>(m_kfv_command.get(i));
        if (!k->executed && stops_play_at_start(*k))
            return true;
    }
    return false;
}

bool c_fb_match::prepared_cut_at(float t)
{
    // The search is strictly after its argument, so it starts from the largest float below t. No
    // float lies between the two, so the first hit equals t exactly when a prepared cut begins
    // there.
    return prepared_cut_after(std::nextafter(t, -1.0e30f)) == t;
}

// Unlike prepared_cut_at, this also accepts a cancelling state that has not been prepared yet.
bool c_fb_match::cutting_state_starts_at(float t)
{
    for (int i = 0; i < m_kfv_state.count(); ++i)
    {
        const auto* k = static_cast<const kf_state_t*>(m_kfv_state.get(i));
        if (k->start == t && cancels_commands(k->value))
            return true;
    }
    return false;
}

// Clears what was written for after t from the ball, the team sectors and the players. Handlers
// call it before they write anything of their own for the new state, since it would delete that
// too. Travelling commands are set aside in m_kept_commands until restore_kept_commands puts them
// back.
void c_fb_match::cancel_future(float t)
{
    m_ball.cancel_from(t);
    for (c_fb_team& team : m_teams)
    {
        // Play writes each side's sector half a second ahead from where the ball will be: one
        // written by a client that had not yet heard of the stop is no formation of anybody's.
        team.cancel_sectors_after(t);
        for (int k = 0; k < c_fb_team::kFieldSlots; ++k)
            if (c_fb_player* p = team.get_player(k))
            {
                // Has to come before the deletion on the next line, which would take away the
                // commands it copies.
                keep_travelling_commands(*p, t);
                p->delete_commands_after(t);
            }
    }
}

void c_fb_match::keep_travelling_commands(c_fb_player& p, float s)
{
    // Sent knowing of the state at s (for its start, or after its opening): the other client
    // may get them only after its own preparation. One of this client's own for the state's
    // start was written before this preparation, which writes the player's command there.
    // Run again once put back: the deletion undid what they wrote when they ran.
    fb_player_network* net = network();
    // Without a network object no player counts as owned, so the commands of all players are
    // treated as received.
    const bool received = !(net && net->owns_player(p.get_id()));
    std::vector<kf_cmd_t> travelled = p.commands_to_run_again_from(
        s,
        [s, received](const kf_cmd_t& k)
        {
            // Two groups survive: received commands that start exactly at s, and commands of
            // either origin that start at s + PCMD_VOID_OPENING or later. Those strictly inside
            // the opening are lost, and so are this client's own at s.
            return k.user == PCMD_USER_TRAVELLED &&
                   ((k.start == s && received) || !(k.start < s + PCMD_VOID_OPENING));
        });
    // Those a command received here before this preparation deleted, written on its sender in
    // the same preparation, come back with them.
    const std::size_t present = travelled.size();
    // Uses up the notes made by note_travelling_deleted_by for this player and exactly this state
    // start. Each matching note is erased once looked at, so it cannot be brought back a second
    // time.
    for (auto it = m_deleted_travelling.begin(); it != m_deleted_travelling.end();)
    {
        if (it->player_id != p.get_id() || it->deleted_at != s)
        {
            ++it;
            continue;
        }
        const auto same = [&](const kf_cmd_t& k)
        { return k.start == it->command.start && k.command == it->command.command; };
        // Compares only with the first `present` entries, those still on the player's timeline. A
        // note that is already there, by start and command, is dropped instead of being kept
        // twice.
        if (std::none_of(travelled.begin(), travelled.begin() + present, same))
            travelled.push_back(it->command);
        it = m_deleted_travelling.erase(it);
    }
    // The noted commands were appended at the end whatever their times, so the list is sorted
    // again. The stable sort leaves commands with equal starts in the order they were gathered.
    std::stable_sort(travelled.begin(), travelled.end(),
                     [](const kf_cmd_t& a, const kf_cmd_t& b) { return a.start < b.start; });
    // As cancel_future goes player by player, each player's entries end up next to each other and
    // in start order. restore_kept_commands depends on both.
    for (const kf_cmd_t& command : travelled)
        m_kept_commands.push_back({p.get_id(), command});
}

void c_fb_match::note_travelling_deleted_by(c_fb_player& p, float s)
{
    // Old notes are thinned out before new ones are added. With s at 50, this player's notes of
    // commands starting at 50 or later go, and so do any player's notes whose deletion time is
    // below 40.
    const int id = p.get_id();
    // What a later command deletes went on its sender too, which had them when it wrote it;
    // notes from long before are of no state still to come.
    m_deleted_travelling.erase(std::remove_if(m_deleted_travelling.begin(), m_deleted_travelling.end(),
                                              [&](const deleted_travelling& d) {
                                                  return (d.player_id == id && !(d.command.start < s)) ||
                                                         d.deleted_at < s - kDeletedTravellingKept;
                                              }),
                               m_deleted_travelling.end());
    // The time s is stored with each command because keep_travelling_commands later takes back
    // only notes whose deleted_at equals the start of the state it prepares.
    for (const kf_cmd_t& k : p.commands_to_run_again_from(s + PCMD_VOID_OPENING, [](const kf_cmd_t& k)
                                                          { return k.user == PCMD_USER_TRAVELLED; }))
        m_deleted_travelling.push_back({id, s, k});
}

// Puts the commands set aside by keep_travelling_commands back on their players' timelines, after
// the preparation has written its own. It works on runs of entries with the same player: the first
// entry of a run clears the timeline from its start, and the others are added behind it.
void c_fb_match::restore_kept_commands()
{
    fb_player_network* net = network();
    int player_id = -1;
    c_fb_player* sender = nullptr;
    std::vector<kf_cmd_t> sent_after;
    // The commands this client sent in the preparation after its own kept ones reach the other
    // client after those and cut them there: they stay here too, put back after them.
    const auto put_back_sent = [&]()
    {
        // Does nothing when no owned player is pending, and resets its state afterwards, so it can
        // be called at each change of player and once more at the end.
        if (sender)
            for (const kf_cmd_t& k : sent_after)
                sender->put_back_command(k);
        sender = nullptr;
        sent_after.clear();
    };
    for (const auto& kept : m_kept_commands)
    {
        c_fb_player* p = get_player(kept.first);
        // A player may have been taken off between the two steps, as handlers call
        // remove_sent_off_players after cancel_future; his kept commands are passed over.
        if (!p)
            continue;
        c_game_var& commands = p->command_timeline();
        // The first one deletes what the preparation wrote after it, as a command that
        // arrives then does; the player's others follow in start order.
        if (kept.first != player_id)
        {
            put_back_sent();
            if (net && net->owns_player(kept.first))
            {
                sender = p;
                // The commands have to be collected before delete_from below wipes them. Example:
                // with kept commands at 20.0 and 21.0 and one sent at 20.5, the timeline is
                // cleared from 20.0, then 20.0 and 21.0 go back, and 20.5 last.
                for (int i = 0; i < commands.count(); ++i)
                {
                    const auto* k = static_cast<const kf_cmd_t*>(commands.get(i));
                    const bool is_kept = std::any_of(m_kept_commands.begin(), m_kept_commands.end(),
                                                     [&](const std::pair<int, kf_cmd_t>& other)
                                                     {
                                                         return other.first == kept.first &&
                                                                other.second.start == k->start &&
                                                                other.second.command == k->command;
                                                     });
                    // Kept commands are left out, as they are put back by the main loop and would
                    // otherwise be written twice.
                    if (!(k->start < kept.second.start) && k->user == PCMD_USER_TRAVELLED && !is_kept)
                        sent_after.push_back(*k);
                }
            }
            commands.delete_from(kept.second.start);
        }
        player_id = kept.first;
        p->put_back_command(kept.second);
    }
    // The last player's run has no following player to trigger this, so it is done once more after
    // the loop.
    put_back_sent();
    m_kept_commands.clear();
}

// A yellow card adds one to the count and a red card two, so a second yellow or a single red
// passes the limit. The card handler calls this before it adds to the count, so the player stays
// on for his card state and goes when a later state calls this.
void c_fb_match::remove_sent_off_players()
{
    for (c_fb_team& team : m_teams)
        for (int k = 0; k < c_fb_team::kFieldSlots; ++k)
            if (c_fb_player* p = team.get_player(k))
                if (p->get_offence_count() > 1)
                    team.remove_player(p->get_id());
}

void c_fb_match::run_players_commands_before(float t)
{
    // Stepping to the float just below t leaves commands that start exactly at t unrun, for the
    // state that begins there.
    const float before = std::nextafter(t, -1.0e30f);
    for (c_fb_team& team : m_teams)
        for (int k = 0; k < c_fb_team::kFieldSlots; ++k)
            if (c_fb_player* p = team.get_player(k))
                p->run_commands_due_by(before);
}

// Cuts the current action of each player at t and opens his entry into the state that holds at t.
// The state has to be on the timeline already, since it is looked up and not passed in as in
// halt_players.
void c_fb_match::interrupt_players(float t)
{
    const int state = get_state_at(t);
    for (c_fb_team& team : m_teams)
        for (int k = 0; k < c_fb_team::kFieldSlots; ++k)
            if (c_fb_player* p = team.get_player(k))
            {
                p->cut_action_at(t);
                p->begin_state_entry(t, state);
                p->clear_condition(t, kSwitchingCondition);
            }
    finish_state_entry(t);
}

// Differs from interrupt_players in that it gives each player an idle command, at the position he
// was heading for at t, instead of cutting his action.
void c_fb_match::halt_players(float t, int state)
{
    for (c_fb_team& team : m_teams)
        for (int k = 0; k < c_fb_team::kFieldSlots; ++k)
            if (c_fb_player* p = team.get_player(k))
            {
                p->issue_command(pcmdIdle, t, p->get_target_position_at(t), false);
                p->begin_state_entry(t, state);
                p->clear_condition(t, kSwitchingCondition);
            }
    finish_state_entry(t);
}

// Closes the entries opened by begin_state_entry. The card conditions of both teams are restored
// first, while every player's entry is still open; only then are the entries ended.
void c_fb_match::finish_state_entry(float t)
{
    for (c_fb_team& team : m_teams)
        team.restore_card_conditions_after(t);
    for (c_fb_team& team : m_teams)
        for (int k = 0; k < c_fb_team::kFieldSlots; ++k)
            if (c_fb_player* p = team.get_player(k))
                p->end_state_entry();
}

bool c_fb_match::check_goal(float t)
{
    // The last kicker is credited even if someone has owned the ball since; the last owner counts
    // only when no kicker is known.
    int scorer = m_ball.get_last_kicker_before(t);
    if (scorer < 0)
        scorer = m_ball.get_last_owner_before(t);
    for (int i = 0; i < 2; ++i)
    {
        if (!ball_entered_goal(t, i))
            continue;
        // Index i is the side that gains the goal: at 1-0 a goal for side 1 is sent with the
        // scores 1 and 1, its own first. Only the deciding client adds the command, but the
        // function returns true on both, so that neither goes on to treat the ball as out.
        if (decides_locally(t))
            add_command_goal(t, i, scorer, m_teams[i].get_score_at(t) + 1, m_teams[1 - i].get_score_at(t),
                             true);
        return true;
    }
    return false;
}

// Returns 0 for a ball that is not newly out, 1 for either side line, 2 for the end at maximum y
// and 3 for the end at minimum y. handle_ball_out does arithmetic on 2 and 3, so the numbers
// matter.
int c_fb_match::get_ball_out_kind(float t)
{
    const int owner = m_ball.get_owner_at(t);
    // A ball held by either goalkeeper, the player in slot 0, is never reported as out.
    for (c_fb_team& team : m_teams)
        if (c_fb_player* keeper = team.get_player(0))
            if (owner >= 0 && keeper->get_id() == owner)
                return 0;
    const int code = m_field.get_sector(m_ball.get_position_at(t));
    // Only a change of sector since the last step counts, so a ball lying in the same outside
    // sector is not reported again on each frame.
    if (code == m_field.get_sector(m_ball.get_position_at(t - get_last_step())))
        return 0;
    switch (code)
    {
        case FB_OUTSIDE_MIN_X:
        case FB_OUTSIDE_MAX_X: return 1;
        case FB_OUTSIDE_MAX_Y: return 2;
        case FB_OUTSIDE_MIN_Y: return 3;
        default: return 0;
    }
}

bool c_fb_match::handle_ball_out(float t)
{
    const int kind = get_ball_out_kind(t);
    if (kind == 0)
        return false;
    const int last = m_ball.get_last_owner_before(t);
    // The side that last owned the ball loses it. An owner not found in team 0, or no owner at
    // all, counts as team 1, so team 0 then gets the restart.
    const int p = m_teams[0].get_player_by_id(last) ? 0 : 1;
    const int other = 1 - p;
    const NiPoint3 ball = m_ball.get_position_at(t);
    if (!decides_locally(t))
        return true;
    if (kind == 1)
        add_command_off_field(t, other, m_field.get_throw_in_spot(ball), true);
    else if (m_teams[p].get_play_direction_at(t) == kind - 2)
        add_command_corner(t, other, m_field.get_corner_spot(ball), true);
    else
        add_command_goal_kick(t, other, m_field.get_goal_kick_spot(ball), true);
    return true;
}

// Handlers.

int c_fb_match::handle_state_connecting(kf_state_t& k, float t, bool entering, int)
{
    const float s = k.start;
    // The handlers split their work: what is under !k.executed is done once for each state record,
    // mostly writing to the timelines, while what is under entering is done on the frame the
    // caller marks as the entry, such as camera, whistle and crowd.
    if (!k.executed)
    {
        k.executed = 1;
        remove_sent_off_players();
        for (c_fb_team& team : m_teams)
        {
            team.set_sector(t, m_match_duration, -1, false);
            for (int i = 0; i < c_fb_team::kFieldSlots; ++i)
                if (c_fb_player* p = team.get_player(i))
                {
                    const NiPoint3 at = team.get_lineup_point(i);
                    p->add_command(pcmdPlace, t, t + 0.1f,
                                   facing_from_to(at, at + NiPoint3(1.0f, 0.0f, 0.0f)), at, at, false);
                }
        }
        m_ball.add_command_set_position(t, NiPoint3(0.0f, 0.0f, 0.0f));
    }
    if (entering)
    {
        user_action(0);
        crowd_state(k);
        if (m_setup.network)
            m_setup.network->clear_clock_start();
    }
    else
    {
        // After 60 s without leaving this state the match is given up. Until then the client of
        // team 0 sends the clock start during every third second: d = 3.4 truncates to 3 and
        // sends, d = 4.9 truncates to 4 and does not.
        const float d = t - s;
        if (d > 60.0f)
            add_command_end_game(t, END_GAME_ABANDONED, true);
        else if (local_user_team() == 0 && static_cast<int>(d) % 3 == 0 && m_setup.network)
            m_setup.network->send_clock_start(t, 0);
    }
    camera(CT_CONNECTING);
    return 0;
}

int c_fb_match::handle_state_enter_field(kf_state_t& k, float, bool entering, int)
{
    const float s = k.start;
    if (!k.executed)
    {
        k.executed = 1;
        remove_sent_off_players();
        for (int i = 0; i < 2; ++i)
        {
            // Written for the state's start s and not for the frame time, so the entries do not
            // depend on when a client's frame falls.
            m_teams[i].set_play_direction(s, m_match_duration, i);
            m_teams[i].set_sector(s, m_match_duration, FB_SECTOR_KICK_OFF + i, false);
            m_teams[i].set_state(s, m_match_duration, TEAM_STATE_FORMATION);
        }
    }
    if (entering)
    {
        user_action(0);
        interrupt_players(s);
        crowd_state(k);
    }
    camera(CT_ENTER_FIELD);
    return 0;
}

int c_fb_match::handle_state_kick_off(kf_state_t& k, float, bool entering, int state_id)
{
    const float s = k.start;
    const float e = k.end;
    // Team 0 kicks off by default and team 1 opens the second half. After a goal the kick goes to
    // the side that is not event_team.
    int kicking = 0;
    if (state_id == MATCH_STATE_KICK_OFF_SECOND_HALF)
        kicking = 1;
    else if (state_id == MATCH_STATE_KICK_OFF_AFTER_GOAL)
        kicking = event_team == 0 ? 1 : 0;
    if (!k.executed)
    {
        k.executed = 1;
        trim_before_restart(k);
        // Must precede everything written below, since the new sectors, ball owner and player
        // commands are set at s or later and would be caught by the deletion.
        cancel_future(s);
        remove_sent_off_players();
        const int r = get_play_period_at(s);
        const NiPoint3 centre(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 2; ++i)
        {
            c_fb_team& team = m_teams[i];
            // The sides swap with each period: in an even period team 0 has direction 0, in an odd
            // one direction 1, and team 1 has the opposite.
            team.set_play_direction(s, m_match_duration, r % 2 == 0 ? i : 1 - i);
            team.set_sector(s, m_match_duration, i == kicking ? FB_SECTOR_KICK_OFF : FB_SECTOR_KICK_OFF_OTHER,
                            true);
            c_fb_player* kicker = nullptr;
            c_fb_player* partner = nullptr;
            if (i == kicking)
            {
                // Searches from the highest slot down and never reaches the goalkeeper in slot 0.
                // The first player found becomes the kicker and the second the partner, which ends
                // the loop.
                for (int slot = c_fb_team::kFieldSlots - 1; slot >= 1 && !partner; --slot)
                    if (c_fb_player* p = team.get_player(slot))
                        (kicker ? partner : kicker) = p;
                if (!kicker || !partner)
                    error_msg("(%d) not enough team members to intiate a kickoff\n", __LINE__);
                // The partner waits 3 m from the centre spot along x, and the kicker stands a
                // fifth of the way there. With direction 0 these are (3, 0) and (0.6, 0); with the
                // other direction both x values are negative.
                const NiPoint3 q(team.get_play_direction_at(s) != 0 ? -3.0f : 3.0f, 0.0f, 0.0f);
                if (kicker)
                {
                    const NiPoint3 at = q * (0.6f / 3.0f);
                    kicker->insert_command(pcmdSetPiece, s, e, facing_from_to(at, q), at, at, false);
                    // The set piece fills the whole state, and the shot to the partner's spot
                    // starts at its end, just when play begins.
                    kicker->add_targeted_command(pcmdShot, e, e + kicker->command_duration(pcmdShot),
                                                 facing_from_to(at, q), at, q,
                                                 kicker->get_kick_range(e, pcmdShot), false);
                    m_ball.set_owner(s, kicker->get_id(), false);
                }
                if (partner)
                    partner->do_command(pcmdAwaitBall, s, facing_from_to(q, centre), q, 0.0f, false);
            }
            for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
            {
                c_fb_player* p = team.get_player(slot);
                if (!p)
                    continue;
                if (p != kicker && p != partner)
                {
                    const NiPoint3 at = team.refresh_and_get_formation_position(s, slot);
                    p->add_command(pcmdPlace, s, s + 0.1f, facing_from_to(at, centre), at, at, false);
                }
                if (slot == 0)
                    set_keeper_state(p, s, KEEPER_HOLD, 999.0f);
                // Half of the missing stamina is passed as the effect: a player at 60 gets (100 -
                // 60) / 2 = 20.
                p->add_stamina_effect(s, get_half_duration(), (100.0f - p->get_stamina_at(s)) / 2.0f, 0.0f);
            }
            if (c_fb_player* nearest = team.find_nearest_to_formation(centre, 0))
                team.set_selected_player(s, get_half_duration(), nearest->get_id());
            team.mark_sector_handled(s);
        }
    }
    if (entering)
    {
        user_action(0);
        if (m_setup.user)
            m_setup.user->show_mouse_pointer();
        camera(CT_KICK_OFF);
        interrupt_players(s);
        whistle(1);
    }
    else
        user_camera();
    return 0;
}

int c_fb_match::handle_state_play(kf_state_t& k, float t, bool entering, int)
{
    const float s = k.start;
    const int u = local_user_team();
    if (!k.executed)
    {
        k.executed = 1;
        remove_sent_off_players();
        const float d = max0(k.end - s);
        // With no local user's team, u is negative; neither team state is set then and nobody is
        // selected.
        if (u >= 0)
        {
            m_teams[u].set_state(s, d, TEAM_STATE_PLAY_USER);
            m_teams[1 - u].set_state(s, d, TEAM_STATE_PLAY_OTHER);
            if (c_fb_player* p = m_teams[u].find_nearest_player(s, m_ball.get_position_at(s), 0))
                m_teams[u].set_selected_player(s, get_period_duration(), p->get_id());
            if (m_setup.user)
                m_setup.user->set_mode(1);
        }
    }
    if (entering)
    {
        user_camera();
        user_action(1);
        event_player = -1;
        return 0;
    }
    // The goal is tested first because a ball in the goal has crossed the end line too, and would
    // otherwise also be given as a corner or goal kick.
    if (check_goal(t) || handle_ball_out(t))
        return 0;
    // The next half-second mark strictly after t: 10.3 gives floor(21.6) / 2 = 10.5, and 10.5
    // itself gives 11.0. Every frame within the same half second therefore works on the same time.
    const float m = std::floor(2.0f * t + 1.0f) * 0.5f;
    const int code = m_field.get_sector(m_ball.get_position_at(m));
    for (c_fb_team& team : m_teams)
        if (team.get_sector_at(m) != code)
            team.set_sector(m, m_match_duration, code, false);
    return 0;
}

int c_fb_match::handle_state_end_period(kf_state_t& k, float t, bool entering, int)
{
    const float s = k.start;
    // The first 0.9 s only whistle, once: the rest waits for the window to pass.
    if (!k.executed && t < s + kWhistleWindow)
    {
        // k.executed stays 0 during the window, so this marker is what keeps the whistle from
        // sounding on each frame.
        if (set_piece_start != kEndPeriodWhistled)
        {
            user_action(0);
            whistle(2);
            set_piece_start = kEndPeriodWhistled;
        }
        return 0;
    }
    if (!k.executed)
    {
        k.executed = 1;
        // Takes the marker away again, so that the next end of a period whistles.
        set_piece_start = 0.0f;
        cancel_future(s);
        remove_sent_off_players();
    }
    // The record stayed unhandled through the window, so this is the first frame after it.
    if (entering)
    {
        user_action(0);
        camera(CT_END_PERIOD);
        next_play_period(s);
        m_kfv_command.delete_from(s);
        m_kfv_conflict.delete_from(s);
        interrupt_players(s);
    }
    return 0;
}

int c_fb_match::handle_state_end_match(kf_state_t& k, float t, bool entering, int)
{
    const float s = k.start;
    // Read before next_play_period below moves the match on, as both the whistle and
    // plan_after_match need the period that has just ended.
    const int n = get_play_period_at(s);
    if (!k.executed && t < s + kWhistleWindow)
    {
        if (set_piece_start != kEndMatchWhistled)
        {
            user_action(0);
            if (n < 4)
                whistle(3);
            // Set even when no whistle sounds, from period 4 on, so this block still runs only
            // once.
            set_piece_start = kEndMatchWhistled;
        }
        return 0;
    }
    if (!k.executed)
    {
        k.executed = 1;
        set_piece_start = 0.0f;
        cancel_future(s);
        remove_sent_off_players();
        // Comes after cancel_future(s), which would otherwise delete the sectors planned for the
        // time after this state.
        plan_after_match(k, n);
    }
    if (entering)
    {
        user_action(0);
        interrupt_players(s);
        camera(CT_END_PERIOD);
        next_play_period(s);
        crowd_state(k);
    }
    return 0;
}

// Decides what follows the end state: extra time, a shoot-out or the end of the game. Period n is
// the one just ended: a drawn final goes to extra time for n up to 2 and to the shoot-out for 3
// and 4; every other case ends the match.
void c_fb_match::plan_after_match(kf_state_t& k, int n)
{
    const float s = k.start;
    float e = k.end;
    const bool draw = m_teams[0].get_score_at(s) == m_teams[1].get_score_at(s);
    // A drawn final goes to extra time, then to the shoot-out; once the shoot-out's periods
    // have run the match ends like any other.
    if (finals && draw && n < 5)
    {
        if (n <= 2)
        {
            m_period_kind = MATCH_PERIOD_EXTRA_TIME;
            const float h = get_half_duration();
            for (int i = 0; i < 2; ++i)
            {
                m_teams[i].set_play_direction(e, h, i);
                m_teams[i].set_sector(e, h, FB_SECTOR_KICK_OFF + i, false);
                m_teams[i].set_state(e, h, TEAM_STATE_FORMATION);
            }
            const float kick_off = get_state_duration(MATCH_STATE_KICK_OFF);
            // The new period is laid out from the end of this state. With e at 100 and a kick-off
            // of 5 s, the kick-off state and the timer's period begin at 100, while play and the
            // running clock begin at 105.
            set_state(e, kick_off, MATCH_STATE_KICK_OFF);
            m_timer.add_period(e, h);
            set_state(e + kick_off, h, MATCH_STATE_PLAY);
            run_clock(e + kick_off, h);
            schedule_half_end(e + kick_off);
        }
        else
        {
            m_period_kind = MATCH_PERIOD_SHOOT_OUT;
            for (c_fb_team& team : m_teams)
                team.set_state(s, max0(e - s), TEAM_STATE_SIDELINE);
            // Both clients send the teams to the side line, but only the deciding one adds the
            // penalty command.
            if (decides_locally(s))
                add_command_penalty(e, 0, true);
        }
        return;
    }
    m_period_kind = MATCH_PERIOD_ENDED;
    // The end state is stretched by 5 s and the end-game command is put at its new end: e = 200
    // becomes 205 for both.
    e += 5.0f;
    k.end = e;
    const int reason = n < 3 ? END_GAME_REGULAR : n < 5 ? END_GAME_EXTRA_TIME : END_GAME_SHOOT_OUT;
    add_command_end_game(e, reason, true);
    if (m_setup.clock)
    {
        m_setup.clock->set_clock_speed(1.0f);
        m_setup.clock->set_synchronising(false);
    }
}

int c_fb_match::handle_state_finished(kf_state_t& k, float, bool entering, int)
{
    // Set on every call, not just the first. The first frame stops the players; the frames after
    // it hand over to the menu.
    k.executed = 1;
    if (entering)
    {
        cancel_future(k.start);
        remove_sent_off_players();
        interrupt_players(k.start);
    }
    else if (m_setup.application)
        m_setup.application->switch_state(MATCH_MENU_STATE);
    return 0;
}

int c_fb_match::handle_state_goal(kf_state_t& k, float, bool entering, int)
{
    const float s = k.start;
    if (!k.executed)
    {
        k.executed = 1;
        cancel_future(s);
        remove_sent_off_players();
        // Frees the ball only if a player owns it at s; a ball without an owner keeps the marker
        // it has.
        if (m_ball.get_owner_at(s) >= 0)
            m_ball.set_owner(s, FB_BALL_FREE, false);
    }
    if (entering)
    {
        user_action(0);
        camera(CT_GOAL);
        interrupt_players(s);
        crowd_state(k);
    }
    return 0;
}

int c_fb_match::handle_state_off_field(kf_state_t& k, float, bool entering, int)
{
    const float s = k.start;
    if (!k.executed)
    {
        k.executed = 1;
        cancel_future(s);
        remove_sent_off_players();
        // Makes the restart's start the pending trim point if this state carries the trimming
        // flag.
        trim_before_restart(k);
    }
    if (entering)
    {
        user_action(0);
        interrupt_players(s);
        camera(CT_GOAL);
        if (m_period_kind != MATCH_PERIOD_SHOOT_OUT)
            whistle(1);
    }
    return 0;
}

int c_fb_match::handle_state_keeper_catches_ball(kf_state_t& k, float t, bool entering, int)
{
    const float s = k.start;
    if (!k.executed)
    {
        k.executed = 1;
        cancel_future(s);
    }
    if (entering)
    {
        user_action(0);
        camera(CT_GOAL);
        interrupt_players(s);
        crowd_state(k);
        return 0;
    }
    // A catch does not end play by itself, so the ball is still watched after the entry frame.
    // While the goalkeeper owns it, get_ball_out_kind returns 0 and no restart is given.
    if (!check_goal(t))
        handle_ball_out(t);
    return 0;
}

int c_fb_match::handle_state_offence(kf_state_t& k, float, bool entering, int)
{
    const float s = k.start;
    if (!k.executed)
    {
        k.executed = 1;
        // Commands after s are deleted, but unlike most of the other stops this handler does not
        // interrupt the players.
        cancel_future(s);
        remove_sent_off_players();
    }
    if (entering)
    {
        user_action(0);
        camera(CT_SHOW_EVENT);
        crowd_state(k);
        whistle(1);
    }
    return 0;
}

int c_fb_match::handle_state_draw_card(kf_state_t& k, float, bool entering, int state_id)
{
    const float s = k.start;
    if (!k.executed)
    {
        k.executed = 1;
        // Has to stay ahead of add_offence_count below: called after it, it would remove the
        // player before his shout and walk.
        remove_sent_off_players();
        c_fb_player* carded = get_player(event_player);
        NiPoint3 eye;
        const bool has_camera = m_setup.camera && m_setup.camera->get_position(eye);
        if (carded)
        {
            // The carded player shouts, stepping towards the goal camera's spot and facing it:
            // a point both clients share, where each client's own camera is not. He is taken
            // where he stands at the state's start, not at this client's frame.
            const NiPoint3 p = carded->get_position_at(s);
            const NiPoint3 spot = goal_camera_spot(m_ball.get_position_at(s));
            NiPoint3 step(0.0f, 0.0f, 0.0f);
            const NiPoint3 flat(spot.x - p.x, spot.y - p.y, 0.0f);
            const float d = std::sqrt(flat.x * flat.x + flat.y * flat.y);
            // Scales the direction to a step of 1.5 m: an offset of (3, 4) has length 5 and
            // becomes (0.9, 1.2). A player already on the spot keeps a zero step, which avoids the
            // division.
            if (d > 0.000001f)
                step = flat * (1.5f / d);
            // The target gets the player's own height, so both points of the direction lie at the
            // same level.
            const float facing = facing_from_to(p, NiPoint3(spot.x, spot.y, p.z));
            const float shout_end = s + carded->command_duration(pcmdShout);
            if (state_id == MATCH_STATE_RED_CARD)
            {
                c_fb_team* team = carded->get_team();
                if (team && team->get_index() == local_user_team())
                    if (c_fb_player* next = team->find_nearest_player(s, p, FB_NEAREST_SECOND))
                        team->set_selected_player(k.end, get_period_duration(), next->get_id());
                m_ball.add_command_set_position(s, m_ball.get_position_at(s));
                m_ball.set_owner(s, FB_BALL_KICKED, false);
                carded->add_command(pcmdShout, s, shout_end, facing, p, p + step, false);
                // Two at once passes the limit in remove_sent_off_players without any earlier
                // card.
                carded->add_offence_count(2);
                if (team)
                    carded->issue_command(pcmdWalk, shout_end,
                                          team->get_lineup_point(team->find_player_index(carded->get_id())),
                                          false);
            }
            else
            {
                carded->add_command(pcmdShout, s, shout_end, facing, p, p + step, false);
                m_ball.add_command_set_position(s, m_ball.get_position_at(s));
                carded->add_offence_count(1);
            }
        }
        if (state_id == MATCH_STATE_RED_CARD && (!carded || !has_camera))
            error_msg("(%d), no player (%d) or no xni_cam (%d)\n", __LINE__, carded ? 1 : 0,
                      has_camera ? 1 : 0);
    }
    if (entering)
    {
        user_action(0);
        camera(CT_GOAL);
        if (state_id == MATCH_STATE_YELLOW_CARD)
            crowd_state(k);
    }
    return 0;
}
