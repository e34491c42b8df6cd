// Match commands and the match script they plan.
#include "libs/match_engine/match/c_fb_match.h"

#include "libs/match_engine/clock/c_game_clock.h"

#include <cmath>
#include <cstring>

namespace
{
// Fills the %s of the failure formats that add_match_command hands to error_msg; the %d after it
// takes __LINE__.
const char* const k_source = "libs/match_engine/Fb_Match";

// Word positions (1-based in the command table; args[] is 0-based).
const int W_SCORE = 0;
const int W_SCORER = 1;
// Meaning depends on the command: a team index for most, but the player id for the three offence
// commands, the reason for end_game and the first value for end_match. run_command must read it
// back the same way.
const int W_TEAM = 2;
const int W_X = 5;
const int W_Y = 6;
const int W_Z = 7;
// Unlike W_SCORE, this word holds the bits of a float, so it must be read through word_float and
// not as a plain int.
const int W_OTHER_SCORE = 11;

// Copies the bits and does not convert the value, so a float can travel in an int argument and
// come back exactly through word_float. memcpy is the well-defined way to do this; reading through
// a cast pointer would break the aliasing rules. Both types must have the same size.
int float_word(float f)
{
    int w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

float word_float(int w)
{
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
}

// Writes just the three position words and leaves the others alone, so it can come before or after
// the other words are set. run_command rebuilds the point from the same three.
void put_position(int* words, const NiPoint3& p)
{
    words[W_X] = float_word(p.x);
    words[W_Y] = float_word(p.y);
    words[W_Z] = float_word(p.z);
}
} // namespace

// Common last step of the add_command methods. It records the command at t and runs nothing:
// process_command_at picks the record up once its time has come. words must have ARGUMENT_COUNT
// entries, since the whole array is copied; callers zero theirs first so that unused arguments are
// 0. line is a format taking a string and a number.
int c_fb_match::add_match_command(float t, int id, const int* words, const char* line)
{
    kf_cmd_t* k = new kf_cmd_t(id);
    k->start = t;
    k->end = t + m_match_duration;
    for (int i = 0; i < kf_cmd_t::ARGUMENT_COUNT; ++i)
        k->args[i] = words[i];
    // A new command takes back what was planned later. The cut must come before the insertion, or
    // it could take the new record as well.
    m_kfv_command.delete_from(t);
    if (m_kfv_command.add_keyframe(k) != 0)
    {
        error_msg(line, k_source, __LINE__);
        // The track did not take the record, so it is still owned here. After a successful add it
        // belongs to the track and must not be deleted.
        delete k;
    }
    script_changed = 1;
    return 0;
}

// True once the state at t is the end of a period, the end of the match or finished. Most play
// commands ask this before sending or recording, so a ball event after the whistle cannot clear
// the script that the whistle belongs to.
bool c_fb_match::after_whistle(float t)
{
    const int state = get_state_at(t);
    return state == MATCH_STATE_END_PERIOD || state == MATCH_STATE_END_MATCH || state == MATCH_STATE_FINISHED;
}

// score is the scoring side's total after the goal and not an increment; run_command compares it
// with the total already held. A goal refused after the whistle returns 0 and is neither sent nor
// recorded.
int c_fb_match::add_command_goal(float t, int team, int scorer_id, int score, int other_score, bool send)
{
    if (after_whistle(t))
        return 0;
    if (fb_match_network* net = send_to(send))
        net->send_goal(t, team, scorer_id, score, other_score);
    int words[kf_cmd_t::ARGUMENT_COUNT] = {};
    words[W_SCORE] = score;
    words[W_SCORER] = scorer_id;
    words[W_TEAM] = team;
    // Stored as a float's bits: 2 becomes 2.0f, whose bits go into the word, and run_command turns
    // them back to 2.0f and then to 2. Both ends must change together.
    words[W_OTHER_SCORE] = float_word(static_cast<float>(other_score));
    return add_match_command(t, MATCH_CMD_GOAL, words, " %s(%d) : error : could not add command goal\n");
}

int c_fb_match::add_command_off_field(float t, int team, const NiPoint3& position, bool send)
{
    if (after_whistle(t))
        return 0;
    if (fb_match_network* net = send_to(send))
        net->send_off_field(t, team, position);
    int words[kf_cmd_t::ARGUMENT_COUNT] = {};
    words[W_TEAM] = team;
    put_position(words, position);
    return add_match_command(t, MATCH_CMD_OFF_FIELD, words,
                             " %s(%d) : error : could not add command OFF_FIELD\n");
}

int c_fb_match::add_command_offence(float t, int player_id, const NiPoint3& position, int offence_type,
                                    bool send)
{
    if (after_whistle(t))
        return 0;
    if (fb_match_network* net = send_to(send))
        net->send_offence(t, player_id, position, offence_type);
    int words[kf_cmd_t::ARGUMENT_COUNT] = {};
    words[W_TEAM] = player_id;
    put_position(words, position);
    // The type is not kept in the words, so the card survives only in the command id: 1 gives
    // yellow, 2 gives red, any other value a plain offence. script_offence later chooses the card
    // state from that id.
    const int id = offence_type == 1   ? MATCH_CMD_OFFENCE_YELLOW
                   : offence_type == 2 ? MATCH_CMD_OFFENCE_RED
                                       : MATCH_CMD_OFFENCE;
    return add_match_command(t, id, words, " %s(%d) : error : could not add command OFFENCE\n");
}

// A request to send an ending is dropped unless this client decides the outcome at t, so that one
// client speaks for the match. Two cases pass without that test: an abandoned game, and a call
// with send false.
int c_fb_match::add_command_end_game(float t, int reason, bool send)
{
    if (reason != END_GAME_ABANDONED && send && !decides_locally(t))
        return 0;
    if (fb_match_network* net = send_to(send))
        net->send_end_game(t, reason);
    int words[kf_cmd_t::ARGUMENT_COUNT] = {};
    words[W_TEAM] = reason;
    add_match_command(t, MATCH_CMD_END_GAME, words, " %s(%d) : error : could not add command end_game\n");
    // The record runs only when process_command_at is given a time that reaches t, so a clock at a
    // tenth of normal speed or slower is put back to 1.0 and taken out of synchronising.
    if (m_setup.clock && m_setup.clock->get_speed() <= 0.1f)
    {
        m_setup.clock->set_clock_speed(1.0f);
        m_setup.clock->set_synchronising(false);
    }
    return 0;
}

// There is no whistle check here, so it is accepted in the end states too. Note the crossed order:
// first goes into the team word and second into the scorer word.
int c_fb_match::add_command_end_match(float t, int first, int second, bool send)
{
    if (fb_match_network* net = send_to(send))
        net->send_end_match(t, first, second);
    int words[kf_cmd_t::ARGUMENT_COUNT] = {};
    words[W_SCORER] = second;
    words[W_TEAM] = first;
    return add_match_command(t, MATCH_CMD_END_MATCH, words,
                             " %s(%d) : error : could not add command end_match\n");
}

int c_fb_match::add_command_play(float t, bool send)
{
    if (after_whistle(t))
        return 0;
    if (fb_match_network* net = send_to(send))
        net->send_play(t);
    int words[kf_cmd_t::ARGUMENT_COUNT] = {};
    return add_match_command(t, MATCH_CMD_PLAY, words, " %s(%d) : error : could not add command PLAY\n");
}

int c_fb_match::add_command_end_period(float t)
{
    int words[kf_cmd_t::ARGUMENT_COUNT] = {};
    return add_match_command(t, MATCH_CMD_END_PERIOD, words,
                             " %s(%d) : error : could not add command END PERIOD\n");
}

int c_fb_match::add_command_corner(float t, int team, const NiPoint3& position, bool send)
{
    if (after_whistle(t))
        return 0;
    if (fb_match_network* net = send_to(send))
    {
        error_msg("[* T%d, Going to send match command CORNER at %5.2f, team %d, at (%5.2f,%5.2f,%5.2f) ]\n",
                  local_user_team(), static_cast<double>(t), team, static_cast<double>(position.x),
                  static_cast<double>(position.y), static_cast<double>(position.z));
        net->send_corner(t, team, position);
    }
    int words[kf_cmd_t::ARGUMENT_COUNT] = {};
    words[W_TEAM] = team;
    put_position(words, position);
    return add_match_command(t, MATCH_CMD_CORNER, words, " %s(%d) : error : could not add command CORNER\n");
}

int c_fb_match::add_command_goal_kick(float t, int team, const NiPoint3& position, bool send)
{
    if (after_whistle(t))
        return 0;
    if (fb_match_network* net = send_to(send))
        net->send_goal_kick(t, team, position);
    int words[kf_cmd_t::ARGUMENT_COUNT] = {};
    words[W_TEAM] = team;
    put_position(words, position);
    return add_match_command(t, MATCH_CMD_GOAL_KICK, words,
                             " %s(%d) : error : could not add command GOAL_KICK\n");
}

int c_fb_match::add_command_keeper_has_ball(float t, int team, const NiPoint3& position, bool send)
{
    if (after_whistle(t))
        return 0;
    // Less than zero is refused before anything is sent; exactly 0 still passes, and
    // script_keeper_has_ball then decides what follows the catch.
    if (get_time_left_at(t) < 0.0f)
    {
        error_msg("(%d) : no time left for keeper to kick out\n", __LINE__);
        return 0;
    }
    if (fb_match_network* net = send_to(send))
        net->send_keeper_has_ball(t, team, position);
    int words[kf_cmd_t::ARGUMENT_COUNT] = {};
    words[W_TEAM] = team;
    put_position(words, position);
    return add_match_command(t, MATCH_CMD_KEEPER_HAS_BALL, words,
                             " %s(%d) : error : could not add command KEEPER HAS BALL\n");
}

// Has no whistle check, unlike the shot that follows it. Its callers here, penalty_next and
// script_offence, pass the time at which the current state ends, which can lie ahead of the frame.
int c_fb_match::add_command_penalty(float t, int team, bool send)
{
    if (fb_match_network* net = send_to(send))
        net->send_penalty(t, team);
    int words[kf_cmd_t::ARGUMENT_COUNT] = {};
    words[W_TEAM] = team;
    return add_match_command(t, MATCH_CMD_PENALTY, words,
                             " %s(%d) : error : could not add command PENALTY\n");
}

int c_fb_match::add_command_penalty_shot_taken(float t, int team, bool send)
{
    if (after_whistle(t))
        return 0;
    if (fb_match_network* net = send_to(send))
        net->send_penalty_shot_taken(t, team);
    int words[kf_cmd_t::ARGUMENT_COUNT] = {};
    words[W_TEAM] = team;
    return add_match_command(t, MATCH_CMD_PENALTY_SHOT_TAKEN, words,
                             " %s(%d) : error : could not add command PENALTY SHOT_TAKEN\n");
}

void c_fb_match::set_turn_team(float t, int team, bool send)
{
    // Replaced before sending, so that the network gets the same team as is stored here.
    if (team == -1)
        team = 1;
    if (fb_match_network* net = send_to(send))
        net->send_turn_team(t, team);
    m_turn_team = team;
    script_changed = 1;
}

// Applying the commands due by t.

int c_fb_match::process_command_at(float t)
{
    if (!is_initialized())
        return 0;
    // Each one due that has not run runs, in start order: two written or arriving within one
    // frame's time both run, as on a client whose frame fell between them.
    while (kf_cmd_t* k = first_command_due_by(t))
    {
        // Marked before it runs, for two reasons: the loop would otherwise find the same record
        // again, and the script may add a command that deletes records, after which k must not be
        // touched.
        k->executed = 1;
        run_command(*k, t);
        // A command can end the match or leave this object uninitialised, and the remaining
        // records must then stay unrun.
        if (!is_initialized() || !m_running)
            break;
    }
    return 0;
}

// Starts at the record in force at t and walks back over those not yet run, to return the earliest
// of that unbroken group. With records 0 (run), 1 and 2 (not run) and t in record 2, it returns 1,
// and on the next call 2. Null means nothing is due, either because no record covers t or because
// the latest has run.
kf_cmd_t* c_fb_match::first_command_due_by(float t)
{
    int i = m_kfv_command.find_index_at(t);
    if (i < 0 || m_kfv_command.get(i)->executed)
        return nullptr;
    while (i > 0 && !m_kfv_command.get(i - 1)->executed)
        --i;
    return static_cast<kf_cmd_t*>(m_kfv_command.get(i));
}

// Turns one record into event_player, event_team and event_position, then calls the script that
// reads them, so these fields must be set before the call. Scripts are laid from the command's own
// start s and not from the frame time t, so a frame that comes late does not shift the plan.
void c_fb_match::run_command(const kf_cmd_t& record, float t)
{
    const kf_cmd_t command = record; // the scripts may write over the record
    const float s = command.start;
    const NiPoint3 position(word_float(command.args[W_X]), word_float(command.args[W_Y]),
                            word_float(command.args[W_Z]));
    switch (command.command)
    {
        case MATCH_CMD_GOAL:
        {
            event_player = command.args[W_SCORER];
            event_team = command.args[W_TEAM];
            c_fb_team* scoring = get_team(event_team);
            c_fb_team* other = get_opponent_team(event_team);
            if (!scoring || !other)
                break;
            const int before = scoring->get_score_at(s);
            // The score may already be right, for instance when the goal was entered before. Then
            // nothing is added again, though the goal script still runs. In a shoot-out the
            // difference is credited: 2 held and 3 in the command adds 1.
            if (before != command.args[W_SCORE])
            {
                scoring->set_score(s, m_match_duration, command.args[W_SCORE]);
                other->set_score(s, m_match_duration,
                                 static_cast<int>(word_float(command.args[W_OTHER_SCORE])));
                if (m_period_kind == MATCH_PERIOD_SHOOT_OUT)
                    scoring->add_shootout_goals(command.args[W_SCORE] - before);
            }
            script_goal(s);
            break;
        }
        case MATCH_CMD_OFF_FIELD:
            event_team = command.args[W_TEAM];
            event_position = position;
            script_off_field(s, MATCH_STATE_THROW_IN);
            break;
        case MATCH_CMD_OFFENCE:
        case MATCH_CMD_OFFENCE_YELLOW:
        case MATCH_CMD_OFFENCE_RED:
        {
            event_player = command.args[W_TEAM];
            event_position = position;
            c_fb_player* offender = get_player(event_player);
            if (!offender || !offender->get_team())
                break;
            // The event belongs to the side that was fouled, so an offender of team 0 gives
            // event_team 1. That side gets the penalty in script_offence.
            event_team = offender->get_team()->get_index() == 0 ? 1 : 0;
            script_offence(s, command.command);
            break;
        }
        case MATCH_CMD_PLAY: script_play(s); break;
        case MATCH_CMD_CORNER:
            event_team = command.args[W_TEAM];
            event_position = position;
            script_off_field(s, MATCH_STATE_CORNER);
            break;
        case MATCH_CMD_GOAL_KICK:
            event_team = command.args[W_TEAM];
            event_position = position;
            script_goal_kick(s);
            break;
        case MATCH_CMD_KEEPER_HAS_BALL:
            event_team = command.args[W_TEAM];
            event_position = position;
            script_keeper_has_ball(s);
            break;
        case MATCH_CMD_PENALTY:
            event_team = command.args[W_TEAM];
            script_penalty(s);
            break;
        case MATCH_CMD_PENALTY_SHOT_TAKEN:
            event_team = command.args[W_TEAM];
            script_shot_taken(s);
            break;
        case MATCH_CMD_END_GAME:
            if (m_setup.application)
                m_setup.application->switch_state(MATCH_MENU_STATE);
            break;
        case MATCH_CMD_END_MATCH:
            m_timer.clear_from(t);
            schedule_half_end(s);
            break;
        default: break;
    }
}

// The script.

void c_fb_match::clear_script_from(float t)
{
    m_kfv_state.delete_from(t);
    // The cut begins at the next float above t, so a crowd reaction at exactly t is kept.
    m_crowd.forget_from(std::nextafter(t, 1.0e30f));
    m_timer.clear_from(t);
    // A whistle entered after t is taken back with its state (an outcome the other client
    // decided before it arrived late): so is the play period it began.
    m_kfv_play_period.delete_starting_after(t);
}

// Lays entering the field, kick-off and play end to end. With durations of 10 and 4 and t = 0,
// kick-off starts at 10 and play at 14, and the timer's first period also starts at 14.
int c_fb_match::start_script(float t)
{
    const float h = get_half_duration();
    set_state(t, get_state_duration(MATCH_STATE_ENTER_FIELD), MATCH_STATE_ENTER_FIELD);
    const float kick_off = t + get_state_duration(MATCH_STATE_ENTER_FIELD);
    set_state(kick_off, get_state_duration(MATCH_STATE_KICK_OFF), MATCH_STATE_KICK_OFF);
    const float s = kick_off + get_state_duration(MATCH_STATE_KICK_OFF);
    set_state(s, h, MATCH_STATE_PLAY);
    m_timer.add_period(s, h);
    run_clock(s, h);
    return schedule_half_end(s);
}

// Plans the whistles that follow from t. A side playing in the direction equal to its own index is
// in its first half, so the break, second kick-off and second half are laid too; otherwise just
// the end of the match is. Scripts call it again whenever play resumes, because clear_script_from
// has removed the earlier plan.
int c_fb_match::schedule_half_end(float t)
{
    // Both clients schedule alike; a match without a side of its own (a replay) as team 0's.
    const int u = local_user_team() < 0 ? 0 : local_user_team();
    const float h = get_half_duration();
    clear_script_from(t);
    float a = t;
    if (m_teams[u].get_play_direction_at(t) == u)
    {
        const float d = get_time_left_at(t);
        if (d == 0.0f)
            debug_msg("(%d) <*** WARNING ***> Match script out of sync due to time_left == 0.0f\n", __LINE__);
        if (d > 0.0f)
        {
            // Example with t = 100, d = 30, an end of period of 5, a kick-off of 3 and h = 60: the
            // whistle falls at 130, the kick-off at 135, second-half play at 138, and a becomes
            // 198.
            const float e = t + d;
            const float end_period = get_state_duration(MATCH_STATE_END_PERIOD);
            set_state(e, end_period, MATCH_STATE_END_PERIOD);
            m_timer.add_period(e, h);
            stop_clock(e, end_period);
            set_state(e + end_period, get_state_duration(MATCH_STATE_KICK_OFF),
                      MATCH_STATE_KICK_OFF_SECOND_HALF);
            const float k = e + end_period + get_state_duration(MATCH_STATE_KICK_OFF);
            set_state(k, h, MATCH_STATE_PLAY);
            m_timer.add_period(k, h);
            run_clock(k, h);
            a = k + h;
        }
    }
    // Read after the periods above were added to the timer, so it counts from the end of the
    // planned second half, or from t if none was planned. A negative value schedules no end.
    const float left = get_time_left_at(a);
    if (left >= 0.0f)
        schedule_end_match(a + left);
    return 0;
}

void c_fb_match::schedule_end_match(float t)
{
    const float d = get_state_duration(MATCH_STATE_END_MATCH);
    set_state(t, d, MATCH_STATE_END_MATCH);
    stop_clock(t, d);
}

// Called when a shoot-out kick has been settled. It either schedules the end of the match and
// returns true, or opens the next play period for team_index, the side to kick next, and returns
// false.
bool c_fb_match::penalty_next(float t, int team_index)
{
    // Positive when team 0 leads. The tests below depend on this sign.
    const int diff = m_teams[0].get_score_at(t) - m_teams[1].get_score_at(t);
    const int n = get_play_period_at(t);
    bool ends;
    // From period 14 on, the shoot-out can end only in an odd period, when both sides have had the
    // same number of kicks, and only if the scores differ.
    if (n >= 14)
        ends = (n % 2) != 0 && diff != 0;
    else
    {
        // j counts kicks from 0 at period 4, two to a round, and k is the round. The match ends
        // once the lead exceeds the kicks the trailing side has left. In period 8, j = 4 and k =
        // 2: team 0 three behind gives -3 - 2 + 4 = -1, and it ends. Team 0 three ahead gives 5 -
        // 2 - 3 = 0, and it goes on, as team 1 still has this round's kick; in period 9 the sum is
        // 4 - 2 - 3 = -1.
        const int j = n - 4;
        const int k = j / 2;
        if (diff < 0)
            ends = diff - k + 4 < 0;
        else if (diff == 0)
            ends = false;
        else if (j % 2 != 0)
            ends = 4 - k - diff < 0;
        else
            ends = 5 - k - diff < 0;
    }
    if (ends)
    {
        schedule_end_match(t);
        return true;
    }
    next_play_period(t);
    // Both clients run this script: each frees the ball itself, ahead of the next taker's
    // placement at t. Sent, it reached the other client after that placement or before it,
    // as the frames fell, and the two held the ball's owners in different orders.
    m_ball.set_owner(t, FB_BALL_FREE, false);
    // The next kick is sent by the client of the side to take it: the client that decided the
    // outcome before it (the keeper's side calls a goal or a miss, and catches the ball), so
    // both commands travel in that client's order. Sent by the last kicker's client, it could
    // reach a third party (the recording's replay) ahead of the goal it follows, whose
    // arrival then deleted it as a later command.
    if (local_user_team() == team_index)
        add_command_penalty(t, team_index, true);
    return false;
}

// Tells whether this client has the say at t: it does if the last owner of the ball before t is a
// local player. With no such owner, or an id that matches no player, the client controlling team 0
// decides.
bool c_fb_match::decides_locally(float t)
{
    if (!is_initialized())
        return false;
    const int last = m_ball.get_last_owner_before(t);
    if (last >= 0 && get_player(last))
        return is_local_team_player(last);
    return local_controls_team0();
}

// team_index is the attacking side. A ball held by either goalkeeper, who is player 0 of his team,
// is no goal even inside the net.
bool c_fb_match::ball_entered_goal(float t, int team_index)
{
    const int owner = m_ball.get_owner_at(t);
    for (c_fb_team& team : m_teams)
        if (c_fb_player* keeper = team.get_player(0))
            if (owner >= 0 && keeper->get_id() == owner)
                return false;
    c_fb_team* team = get_team(team_index);
    if (!team)
        return false;
    // The side attacks the goal its opponent defends: direction 0 defends goal 0.
    c_fb_goal& goal = m_field.goal(team->get_play_direction_at(t) == 0 ? 1 : 0);
    const float previous = t - get_last_step();
    // Compares this step with the one before, so it is true only for the step in which the ball
    // goes in. A ball lying in the net does not score again.
    return goal.is_in_goal(m_ball.get_position_at(t)) && !goal.is_in_goal(m_ball.get_position_at(previous));
}

// Puts the ball back in play 0.2 after the command. The half's end is planned from the same moment
// whether or not time is left, since scripts such as script_off_field leave no whistle behind
// them.
void c_fb_match::script_play(float t)
{
    clear_script_from(t);
    const float s = t + 0.2f;
    const float h = get_half_duration();
    if (get_time_left_at(s) > 0.0f)
    {
        set_state(s, h, MATCH_STATE_PLAY);
        run_clock(s, h);
    }
    schedule_half_end(s);
}

void c_fb_match::script_goal(float t)
{
    clear_script_from(t);
    const float goal = get_state_duration(MATCH_STATE_GOAL);
    set_state(t, goal, MATCH_STATE_GOAL);
    stop_clock(t, goal);
    const float m = t + goal;
    // The order of these tests matters: sudden death and the shoot-out are settled before time
    // left is looked at. In the shoot-out the next kick goes to the opponent of the scorer.
    if (m_period_kind == MATCH_PERIOD_EXTRA_TIME && sudden_death)
        schedule_end_match(m);
    else if (m_period_kind == MATCH_PERIOD_SHOOT_OUT)
        penalty_next(m, event_team == 0 ? 1 : 0);
    else if (get_time_left_at(m) > 0.0f)
    {
        const float kick_off = get_state_duration(MATCH_STATE_KICK_OFF);
        const float h = get_half_duration();
        set_state(m, kick_off, MATCH_STATE_KICK_OFF_AFTER_GOAL);
        set_state(m + kick_off, h, MATCH_STATE_PLAY);
        run_clock(m + kick_off, h);
        schedule_half_end(m + kick_off);
    }
    else
        schedule_half_end(m);
}

// Shared by throw-ins and corners, which differ only in the restart state. With time left, the
// plan stops at that state and holds no whistle until a later command, such as PLAY, lays one.
void c_fb_match::script_off_field(float t, int restart_state)
{
    clear_script_from(t);
    const float off = get_state_duration(MATCH_STATE_OFF_FIELD);
    set_state(t, off, MATCH_STATE_OFF_FIELD);
    stop_clock(t, off);
    const float a = t + off;
    if (m_period_kind == MATCH_PERIOD_SHOOT_OUT)
        penalty_next(a, event_team);
    else if (get_time_left_at(a) > 0.0f)
        set_state(a, get_state_duration(restart_state), restart_state);
    else
        schedule_half_end(a);
}

void c_fb_match::script_offence(float t, int id)
{
    clear_script_from(t);
    const float offence = get_state_duration(MATCH_STATE_OFFENCE);
    set_state(t, offence, MATCH_STATE_OFFENCE);
    stop_clock(t, offence);
    // b moves along as states are added. With t = 10, an offence of 2 and a card of 3, the card
    // starts at 12 and the free kick or penalty at 15.
    float b = t + offence;
    if (!(get_time_left_at(b) > 0.0f))
    {
        schedule_half_end(b);
        return;
    }
    if (id == MATCH_CMD_OFFENCE_YELLOW)
    {
        set_state(b, get_state_duration(MATCH_STATE_YELLOW_CARD), MATCH_STATE_YELLOW_CARD);
        b += get_state_duration(MATCH_STATE_YELLOW_CARD);
    }
    else if (id == MATCH_CMD_OFFENCE_RED)
    {
        set_state(b, get_state_duration(MATCH_STATE_RED_CARD), MATCH_STATE_RED_CARD);
        b += get_state_duration(MATCH_STATE_RED_CARD);
    }
    c_fb_player* offender = get_player(event_player);
    if (offender && offender->get_team())
    {
        // The offender's side defends goal 0 in direction 0.
        const int defended = offender->get_team()->get_play_direction_at(b) == 0 ? 0 : 1;
        if (m_field.goal(defended).is_in_penalty_area(event_position))
        {
            // The deciding client awards the penalty and sends it; the other stops nobody and
            // writes no free kick that the penalty would cancel again.
            if (decides_locally(t))
                add_command_penalty(b, event_team, true);
            return;
        }
    }
    halt_players(b, MATCH_STATE_FREE_KICK);
    set_state(b, get_state_duration(MATCH_STATE_FREE_KICK), MATCH_STATE_FREE_KICK);
}

void c_fb_match::script_goal_kick(float t)
{
    clear_script_from(t);
    // Time left is read at t, before the ball's time off the field, whereas script_off_field reads
    // it after.
    if (get_time_left_at(t) > 0.0f)
    {
        const float off = get_state_duration(MATCH_STATE_OFF_FIELD);
        set_state(t, off, MATCH_STATE_OFF_FIELD);
        stop_clock(t, off);
        set_state(t + off, get_state_duration(MATCH_STATE_GOAL_KICK), MATCH_STATE_GOAL_KICK);
    }
    else
        schedule_half_end(t);
}

void c_fb_match::script_keeper_has_ball(float t)
{
    clear_script_from(t);
    const float catches = get_state_duration(MATCH_STATE_KEEPER_CATCHES_BALL);
    set_state(t, catches, MATCH_STATE_KEEPER_CATCHES_BALL);
    stop_clock(t, catches);
    const float a = t + catches;
    // In a shoot-out a catch settles the kick, so event_team here is the side to kick next, as it
    // is for a ball off the field.
    if (m_period_kind == MATCH_PERIOD_SHOOT_OUT)
        penalty_next(a, event_team);
    else if (get_time_left_at(a) > 0.0f)
        set_state(a, get_half_duration(), MATCH_STATE_KEEPER_HAS_BALL);
    else
        schedule_half_end(a);
}

void c_fb_match::script_penalty(float t)
{
    clear_script_from(t);
    // The clock stops for a whole half's length because the taker may wait; a later script clears
    // or replaces the stop.
    stop_clock(t, get_half_duration());
    const float intro = get_state_duration(MATCH_STATE_PENALTY_INTRO);
    set_state(t, intro, MATCH_STATE_PENALTY_INTRO);
    // The two clients get different states here: the taker's own client takes the shot, and others
    // await it. A client without a side has a negative local team, so it awaits too.
    if (event_team == local_user_team())
        set_state(t + intro, get_state_duration(MATCH_STATE_PENALTY_TAKE_SHOT),
                  MATCH_STATE_PENALTY_TAKE_SHOT);
    else
        set_state(t + intro, get_state_duration(MATCH_STATE_PENALTY_AWAIT_SHOT),
                  MATCH_STATE_PENALTY_AWAIT_SHOT);
}

// Plans nothing after the shown action. The outcome comes as a goal, off-field or keeper command,
// whose script goes on from there.
void c_fb_match::script_shot_taken(float t)
{
    clear_script_from(t);
    stop_clock(t, get_half_duration());
    set_state(t, get_state_duration(MATCH_STATE_PENALTY_SHOW_ACTION), MATCH_STATE_PENALTY_SHOW_ACTION);
}
