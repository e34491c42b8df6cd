/*
 * Runs one football match: it builds the field, ball, teams, crowd and timer, then advances them
 * frame by frame. init() sets the parts up, reset() rewinds them for a new match, start() and
 * stop() switch the running flag, and release() gives the parts up. The match state is held as
 * keyframes over time; update() looks up the one in force, runs the handler its table row names
 * and then updates crowd and teams. Most queries answer 0 or null while the match is not
 * initialised or not running.
 */
#include "libs/match_engine/match/c_fb_match.h"

#include "libs/match_engine/player/c_fb_cardlist.h"
#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/match_engine/ai/fb_player_ai_factory.h"
#include "libs/match_engine/player/fb_keeper_ai.h"
#include "libs/match_engine/stats/c_game_statistics.h"
#include "libs/match_engine/player/fb_player_ai.h"
#include "libs/match_engine/sound/fb_sound_output.h"
#include "libs/match_engine/sound/match_sound_files.h"
#include "libs/match_engine/timeline/fb_match_context.h"

#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"

namespace
{
const char* const k_source = "libs/match_engine/Fb_Match";
// init() returns this for a missing part of the setup, an unreadable ini file or a part that fails
// to initialise; keyframe variables that fail give kFailure instead.
const int kMissing = 5002;

// Ties a key of the "Match" section to the state whose length it sets, with the length used when
// the key is absent.
struct duration_key
{
    const char* key;
    int state;
    float value;
};

// Key and state names do not always agree, so the state column decides: "duration_draw_card" sets
// the yellow card state and "duration_player_off_field" the red card one. States not listed keep
// the 300 given by the constructor.
const duration_key k_duration_keys[] = {
    {"duration_enterfield", MATCH_STATE_ENTER_FIELD, 8.0f},
    {"duration_kickoff", MATCH_STATE_KICK_OFF, 2.0f},
    {"duration_endperiod", MATCH_STATE_END_PERIOD, 5.0f},
    {"duration_endgame", MATCH_STATE_END_MATCH, 5.0f},
    {"duration_finished", MATCH_STATE_FINISHED, 5.0f},
    {"duration_goal", MATCH_STATE_GOAL, 5.0f},
    {"duration_offfield", MATCH_STATE_OFF_FIELD, 5.0f},
    {"duration_offence", MATCH_STATE_OFFENCE, 5.0f},
    {"duration_draw_card", MATCH_STATE_YELLOW_CARD, 5.0f},
    {"duration_player_off_field", MATCH_STATE_RED_CARD, 5.0f},
    {"duration_freekick", MATCH_STATE_FREE_KICK, 10.0f},
    {"duration_goalkick", MATCH_STATE_GOAL_KICK, 10.0f},
    {"duration_throwin", MATCH_STATE_THROW_IN, 10.0f},
    {"duration_corner", MATCH_STATE_CORNER, 10.0f},
    {"duration_keeper_catches_ball", MATCH_STATE_KEEPER_CATCHES_BALL, 3.0f},
    {"duration_penalty_intro", MATCH_STATE_PENALTY_INTRO, 5.0f},
    {"duration_penalty_wait_for_keeper_repons", MATCH_STATE_PENALTY_AWAIT_SHOT, 5.0f},
    {"duration_penalty_take_shot", MATCH_STATE_PENALTY_TAKE_SHOT, 5.0f},
    {"duration_penalty_show_action", MATCH_STATE_PENALTY_SHOW_ACTION, 10.0f},
};

// The scene is ready when all its footballers are.
bool scene_ready(const c_game_player_core* footballers)
{
    if (!footballers)
        return false;
    for (int i = 0; i < 2 * c_fb_team::kSlots; ++i)
        if (!footballers[i].is_initialized())
            return false;
    return true;
}
} // namespace

// Lets the ball ask a player where it holds the ball, and bring that player's commands up to a
// time, through the fb_ball_holder interface. It borrows the player pointer and does not own it.
class c_fb_match::holder : public fb_ball_holder
{
public:
    explicit holder(c_fb_player* player)
        : m_player(player)
    {
    }
    NiPoint3 ball_hold_position_at(float t) const override
    {
        return m_player->get_position_at(t) + m_player->get_ball_offset_at(t);
    }
    void run_commands_due_by(float t) const override { m_player->run_commands_due_by(t); }
    void run_commands_and_stand_due_by(float t) const override
    {
        // The commands run first, since the stand to add depends on which command turns out to be
        // the last.
        m_player->run_commands_due_by(t);
        m_player->stand_after_last_command_by(t);
    }

private:
    c_fb_player* m_player;
};

// What the crowd reads of its match.
class c_fb_match::crowd_link : public fb_crowd_match
{
public:
    explicit crowd_link(c_fb_match* match)
        : m_match(match)
    {
    }
    fb_sound_output* sound() override { return m_match->sound(); }
    int event_team() const override { return m_match->event_team; }
    int local_user_team() const override { return m_match->local_user_team(); }

private:
    // A pointer back to the match rather than copied values, so the crowd reads the present event
    // team and sound at each call.
    c_fb_match* m_match;
};

c_fb_match::c_fb_match()
    : m_current_state(MATCH_STATE_INITIAL)
    , m_period_kind(MATCH_PERIOD_REGULAR)
    , m_turn_team(0)
    , m_extra_time(60.0f)
    , m_match_duration(300.0f)
    , m_running(0)
    , m_penalty_rotation(0)
    , m_now(0.0f)
    , m_crowd_link(new crowd_link(this))
{
    name = "c_fb_match";
    for (float& d : m_durations)
        d = 300.0f;
    // -1 means no sample is loaded; whistle() stays silent for it.
    for (int& w : m_whistles)
        w = -1;
}

c_fb_match::~c_fb_match()
{
    // Without force this does nothing for a match that was never initialised or is already
    // released.
    release(false);
}

void c_fb_match::apply_settings(const QNVIniFile& ini)
{
    // An absent key puts the table's default back, whereas the durations and flags below fall back
    // to the value the match holds now, so they survive a second init when the file does not name
    // them.
    for (const duration_key& entry : k_duration_keys)
        m_durations[entry.state] = ini.ReadFloat("Match", entry.key, entry.value);
    m_match_duration = ini.ReadFloat("Match", "match_duration", m_match_duration);
    m_extra_time = ini.ReadFloat("Match", "match_extra_time", m_extra_time);
    // Both flags hold only until reset() or stop(), which set them to false.
    finals = ini.ReadInt("Match", "match_finals", finals ? 1 : 0) != 0;
    sudden_death = ini.ReadInt("Match", "match_sudden_death", sudden_death ? 1 : 0) != 0;
}

// Checks the whole setup before storing it, then builds the parts in order of need. state becomes
// 1 only at the very end, so get_team() and get_player() still answer null to parts that call them
// during their own init, and a failed init leaves the match unusable.
int c_fb_match::init(const fb_match_setup& setup)
{
    release(false);
    if (!setup.context)
    {
        error_msg(" %s(%d) : error : match context is NULL \n", k_source, __LINE__);
        return kMissing;
    }
    if (!setup.clock)
    {
        error_msg(" %s(%d) : error : state ptr is NULL \n", k_source, __LINE__);
        return kMissing;
    }
    if (!setup.network || !setup.network->is_initialized())
    {
        error_msg(" %s(%d) : error : network is not initialized\n", k_source, __LINE__);
        return kMissing;
    }
    if (!scene_ready(setup.footballers))
    {
        error_msg(" %s(%d) : error : scene is not initialized\n", k_source, __LINE__);
        return kMissing;
    }
    if (!setup.camera || !setup.camera->is_initialized())
    {
        error_msg(" %s(%d) : error : game is not initialized\n", k_source, __LINE__);
        return kMissing;
    }
    m_setup = setup;
    // Seeded before any part is set up, so numbers drawn during init follow from the seed.
    m_random.set_seed(setup.seed);
    const QNVString path = QNVString(fb_data_folder()) + "FieldDb.ini";
    QNVIniFile ini;
    if (!ini.Load(path, setup.source.pack, setup.source.base_folder))
    {
        error_msg(" %s(%d) : error : could not load inifile <%s>\n", k_source, __LINE__, path.c_str());
        error_msg(" %s(%d) : error : could not load inifile\n", k_source, __LINE__);
        return kMissing;
    }
    apply_settings(ini);
    if (m_kfv_state.init(*setup.context, 0, "m_MatchState", KF_TYPE_STATE, 1) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize kfv_MatchState\n", k_source, __LINE__);
        return kFailure;
    }
    if (m_crowd.init(*setup.context, m_crowd_link.get()) != 0)
    {
        error_msg(" %s(%d) : error : could not initialize the crowd\n", k_source, __LINE__);
        return kMissing;
    }
    if (m_field.init(setup.source) != 0)
        return kMissing;
    if (m_ball.init(this, setup.ball_view) != 0)
    {
        error_msg(" %s(%d) : error : could not initialize the ball\n", k_source, __LINE__);
        return kMissing;
    }
    for (int i = 0; i < 2; ++i)
    {
        // Both sides share one array of footballers: team 0 starts at element 0 and team 1 at
        // element 14.
        if (m_teams[i].init(this, i, setup.footballers ? setup.footballers + 14 * i : nullptr) != 0)
        {
            error_msg(i == 0 ? " %s(%d) : error : could not initialize TEAM1\n"
                             : " %s(%d) : error : could not initialize TEAM2\n",
                      k_source, __LINE__);
            return kMissing;
        }
        m_teams[i].club_name = i == 0 ? "TEAM1" : "TEAM2";
        // Field players and the three reserves are given holders up front, so find_player() also
        // knows a reserve who comes on later. The map is keyed by player id, so ids must differ
        // across both teams; a repeated id would replace the earlier holder.
        for (int k = 0; k < c_fb_team::kFieldSlots; ++k)
            if (c_fb_player* p = m_teams[i].get_player(k))
                m_holders[p->get_id()] = std::make_unique<holder>(p);
        for (int r = 0; r < 3; ++r)
            if (c_fb_player* p = m_teams[i].get_reserve(r))
                m_holders[p->get_id()] = std::make_unique<holder>(p);
    }
    if (m_timer.init(*setup.context, this) != 0)
    {
        error_msg(" %s(%d) : error : could not initialize match timer\n", k_source, __LINE__);
        return kMissing;
    }
    if (m_kfv_command.init(*setup.context, 0, "match_command", KF_TYPE_COMMAND, 0) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize m_kfv_command\n", k_source, __LINE__);
        return kFailure;
    }
    if (m_kfv_conflict.init(*setup.context, 0, "conflict_resolved", KF_TYPE_CONFLICT, 0) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize m_kfv_conflict_resolved\n", k_source, __LINE__);
        return kFailure;
    }
    if (m_kfv_play_period.init(*setup.context, 0, "m_kfv_play_period", KF_TYPE_INT_STATE, 1) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize kfv_play_period\n", k_source, __LINE__);
        return kFailure;
    }
    // The pitch lines are known only after m_field.init(), so the camera gets them here.
    if (m_setup.camera)
        m_setup.camera->set_pitch(m_field.min_x, m_field.min_y, m_field.max_x, m_field.max_y);
    for (int& w : m_whistles)
        w = -1;
    m_start_random = m_random.get_state();
    state = 1;
    return 0;
}

int c_fb_match::reset()
{
    if (!is_initialized())
        return 0;
    // Every match starts from the generator state the init left (the seed's, after what the
    // init drew), however many matches this match object held before: both clients draw the
    // same numbers as they set the sides up.
    m_random.set_state(m_start_random);
    // The keyframes of the last match go first; otherwise the state written at the end of this
    // method would share its variable with old ones.
    m_kfv_command.clear();
    m_kfv_conflict.clear();
    m_kfv_state.clear();
    m_kfv_play_period.clear();
    m_teams[0].reset();
    m_teams[1].reset();
    m_timer.clear(0.0f);
    event_team = -1;
    event_player = -1;
    event_extra = -1;
    event_position = NiPoint3(0.0f, 0.0f, 0.0f);
    m_current_state = MATCH_STATE_NONE;
    m_period_kind = MATCH_PERIOD_REGULAR;
    finals = false;
    m_turn_team = 0;
    sudden_death = false;
    set_piece_start = 0.0f;
    // A negative value means no trim is waiting; update() acts only on one above zero.
    pending_trim = -1.0f;
    card_factor = 1.0f;
    m_penalty_rotation = 0;
    // Gives the emptied state variable its first keyframe, from 0 to m_match_duration, and makes
    // the crowd forget everything from 0 on.
    set_state(0.0f, m_match_duration, MATCH_STATE_NONE);
    return 0;
}

int c_fb_match::start(float t)
{
    set_state(0.0f, m_match_duration, MATCH_STATE_NONE);
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : match wasn't initialized\n", k_source, __LINE__);
        return kFailure;
    }
    m_crowd.start(t);
    m_ball.on_start(t);
    m_teams[0].start(t);
    m_teams[1].start(t);
    if (m_setup.camera)
        m_setup.camera->set_user_behaviour(CT_USER_DEFAULT);
    // Samples are added anew at each start because stop() drops their numbers. Without a sound
    // output they stay -1.
    if (m_setup.sound)
        for (int i = 0; i < kWhistleSoundFileCount; ++i)
            m_whistles[i] = m_setup.sound->add_sample(kWhistleSoundFiles[i]);
    m_setup.clock->set_synchronising(true);
    // Set last: on a first start, get_state_at() and get_play_period_at() still answer 0 while the
    // parts above are starting.
    m_running = 1;
    return 0;
}

int c_fb_match::stop()
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : match wasn't initialized\n", k_source, __LINE__);
        return kFailure;
    }
    m_crowd.stop();
    m_ball.on_stop(0.0f);
    finals = false;
    sudden_death = false;
    m_teams[0].stop();
    m_teams[1].stop();
    m_timer.clear(0.0f);
    m_setup.clock->set_synchronising(false);
    for (int& w : m_whistles)
        w = -1;
    // After this no state is in force; reset() and start() each write a first one again.
    m_kfv_command.clear();
    m_kfv_conflict.clear();
    m_kfv_state.clear();
    m_kfv_play_period.clear();
    m_running = 0;
    return 0;
}

void c_fb_match::release(bool force)
{
    if (!is_initialized() && !force)
        return;
    debug_msg("Releasing Match\n");
    m_crowd.release(force);
    m_field.release(force);
    m_ball.release();
    m_teams[0].release();
    m_teams[1].release();
    // The holders point at the teams' players without owning them, so they are dropped along with
    // the teams; otherwise find_player() could hand out a pointer to a player that is gone.
    m_holders.clear();
    m_timer.release();
    m_kfv_command.set_uninitialized();
    m_kfv_conflict.set_uninitialized();
    m_kfv_play_period.set_uninitialized();
    m_running = 0;
    state = 0;
}

float c_fb_match::get_last_step() const
{
    return m_setup.clock ? m_setup.clock->get_last_step() : 0.0f;
}

// Advances the match to time t in a fixed order: trim old keyframes, take commands and conflict
// results, find the state, then update ball, state handler, crowd and teams. Ball contact and
// conflicts come last, when every player has been moved to t.
int c_fb_match::update(float t)
{
    if (!is_initialized() || !m_running)
        return kFailure;
    m_now = t;
    // A trim at time 42 removes what lies before 41. The players are told before it, to keep the
    // stand they still need, and again afterwards, to note what was removed; swapping these steps
    // would let the trim take that stand away.
    if (pending_trim > 0.0f)
    {
        for (c_fb_team& team : m_teams)
            for (int k = 0; k < c_fb_team::kFieldSlots; ++k)
                if (c_fb_player* p = team.get_player(k))
                    p->keep_stand_before_trim(pending_trim - 1.0f);
        context().var_mgr.trim_all_before(pending_trim - 1.0f);
        for (c_fb_team& team : m_teams)
            for (int k = 0; k < c_fb_team::kFieldSlots; ++k)
                if (c_fb_player* p = team.get_player(k))
                    p->note_trim(pending_trim - 1.0f);
        pending_trim = -1.0f;
    }
    process_command_at(t);
    // A command may have stopped or released the match, so the check is repeated before anything
    // else is touched.
    if (!is_initialized() || !m_running)
        return kFailure;
    apply_conflict_result(t);
    m_current_state = get_state_at(t);
    kf_state_t* record = static_cast<kf_state_t*>(m_kfv_state.get_keyframe_at(t));
    float previous = t - get_last_step();
    // Early in the match the last step can reach back before 0. Both lookups then use t, and only
    // the record's executed flag can mark the state as entered.
    if (previous < 0.0f)
        previous = t;
    // A state counts as entered when it differs from the one a step ago, or when its record has
    // not been executed yet. The second test catches a state that follows itself, such as one
    // throw-in written after another.
    const bool entering = get_state_at(previous) != m_current_state || (record && record->executed == 0);
    prepare_passed_states(previous, t);
    m_ball.update(t);
    if (run_handler(m_current_state, record, t, entering) != 0)
        return kFailure;
    m_crowd.update(t);
    // Looked up after the ball and the handler have run, so the play modes follow the owner they
    // leave behind.
    const int owner = m_ball.get_owner_at(t);
    for (int i = 0; i < 2; ++i)
    {
        // The side whose player owns the ball gets mode 1 and the other 0; if the owner belongs to
        // neither side, both get 0.
        m_teams[i].set_play_mode(t, 500.0f, m_teams[i].get_player_by_id(owner) ? 1 : 0);
        m_teams[i].update(t);
    }
    if (m_current_state == MATCH_STATE_PLAY)
        detect_ball_contact(t);
    if (fb_match_state_has(m_current_state, FB_STATE_RESOLVES_CONFLICTS))
    {
        resolve_conflicts(t);
        // A result decided here is applied at once, before anything this client writes
        // after it, as the other client applies it on arrival.
        apply_conflict_result(t);
    }
    return 0;
}

// Calls the handler that the state's table row names. The state without play only switches the
// user's action off, and a missing record, row or handler counts as success, so update() goes on.
int c_fb_match::run_handler(int state_id, kf_state_t* record, float t, bool entering)
{
    if (state_id == MATCH_STATE_NONE)
    {
        user_action(0);
        return 0;
    }
    if (!record)
        return 0;
    // Handlers keep reading the record after writing states over it: hold it meanwhile.
    kf_hold<kf_state_t> hold(record);
    kf_state_t& k = *record;
    const fb_match_state_row* row = fb_match_state(state_id);
    if (!row || !row->handler)
        return 0;
    const int result = (this->*row->handler)(k, t, entering, state_id);
    // Done before the result is looked at, so the kept commands come back even when the handler
    // failed.
    if (!m_kept_commands.empty())
        restore_kept_commands();
    if (result != 0)
    {
        error_msg(row->failure, local_user_team());
        return kFailure;
    }
    return 0;
}

// Queries.

c_fb_team* c_fb_match::get_team(int index)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : match wasn't initialized\n", k_source, __LINE__);
        return nullptr;
    }
    return index == 0 || index == 1 ? &m_teams[index] : nullptr;
}

c_fb_team* c_fb_match::get_opponent_team(int index)
{
    return index == 0 ? get_team(1) : index == 1 ? get_team(0) : nullptr;
}

c_fb_player* c_fb_match::get_player(int player_id)
{
    if (!is_initialized())
        return nullptr;
    c_fb_player* player = m_teams[0].get_player_by_id(player_id);
    // Team 0 is searched first; an id found in neither side gives what team 1 answers for it.
    return player ? player : m_teams[1].get_player_by_id(player_id);
}

int c_fb_match::get_state_at(float t)
{
    if (!is_initialized() || !m_running)
        return 0;
    const kf_state_t* k = static_cast<const kf_state_t*>(m_kfv_state.get_keyframe_at(t));
    return k ? k->value : 0;
}

int c_fb_match::get_state_start_at(float t)
{
    if (!is_initialized() || !m_running)
        return 0;
    const kf_base_t* k = m_kfv_state.get_keyframe_at(t);
    // The start is cut to a whole number, so a state that began at 12.75 reports 12; 0 can also
    // mean that no state was found.
    return k ? static_cast<int>(k->start) : 0;
}

// Writes a state as a keyframe from start to start + duration. A keyframe that is accepted belongs
// to the variable, while a refused one is still ours and is deleted here. The result is 0 in both
// cases, so callers cannot tell them apart.
int c_fb_match::set_state(float start, float duration, int state_id)
{
    kf_state_t* k = new kf_state_t(state_id);
    k->start = start;
    k->end = start + duration;
    if (m_kfv_state.add_keyframe(k) != 0)
        delete k;
    else
        m_crowd.forget_from(start);
    return 0;
}

float c_fb_match::get_state_duration(int state_id) const
{
    // The two other kick-off states have no key of their own and share the length of the plain
    // kick-off.
    if (state_id == MATCH_STATE_KICK_OFF_SECOND_HALF || state_id == MATCH_STATE_KICK_OFF_AFTER_GOAL)
        state_id = MATCH_STATE_KICK_OFF;
    return state_id >= 0 && state_id < MATCH_STATE_COUNT ? m_durations[state_id] : 0.0f;
}

float c_fb_match::get_period_duration()
{
    return m_period_kind == MATCH_PERIOD_EXTRA_TIME ? m_extra_time : m_match_duration;
}

float c_fb_match::get_set_piece_time_left(float t) const
{
    // With a window of 10 that opened at 50, 3 is left at t 57, and at 63 the -3 is raised to 0.
    const float left = set_piece_window - (t - set_piece_start);
    return left < 0.0f ? 0.0f : left;
}

int c_fb_match::get_play_period_at(float t)
{
    if (!is_initialized() || !m_running)
        return 0;
    const kf_int_state_t* k = static_cast<const kf_int_state_t*>(m_kfv_play_period.get_keyframe_at(t));
    return k ? k->value : 0;
}

void c_fb_match::set_play_period(float t, int value)
{
    kf_int_state_t* k = new kf_int_state_t(value);
    k->start = t;
    k->end = t + 1000.0f;
    // Ownership works as in set_state(): only a refused keyframe is deleted here.
    if (m_kfv_play_period.add_keyframe(k) != 0)
        delete k;
}

void c_fb_match::next_play_period(float t)
{
    // The delete comes before the lookup, so the number raised by one is the one still in force at
    // t afterwards. With none in force the lookup gives 0 and period 1 is written.
    m_kfv_play_period.delete_from(t - 0.1f);
    set_play_period(t, get_play_period_at(t) + 1);
}

int c_fb_match::local_user_team()
{
    // -1 equals neither team index, so tests against this value fail for both sides when there is
    // no local user.
    return m_setup.user ? m_setup.user->get_team() : -1;
}

std::unique_ptr<fb_player_ai> c_fb_match::make_ai(int kind, c_fb_player& player)
{
    return fb_make_player_ai(kind, player, m_setup.source);
}

const c_fb_card* c_fb_match::get_card(int card_id)
{
    return m_setup.cards ? m_setup.cards->get_card(card_id).get() : nullptr;
}

void c_fb_match::substituted(int team_index, int, int incoming_id, float t)
{
    // Only the local user's own side moves its selection to the incoming player; the other side's
    // substitution leaves it alone.
    if (team_index == local_user_team())
        m_teams[team_index].set_selected_player(t, get_period_duration(), incoming_id);
}

void c_fb_match::apply_team_card(c_fb_team&, const kf_cmd_t&, bool)
{
}

void c_fb_match::form_lifted(int player_id, int form)
{
    if (m_setup.network)
        m_setup.network->send_form(player_id, form);
}

void c_fb_match::special_shot(bool on)
{
    if (m_setup.ball_view)
        m_setup.ball_view->request_trail(on);
}

void c_fb_match::card_played(c_fb_player& player, int card_id, float t)
{
    c_fb_team* team = player.get_team();
    // Without statistics, or for a player who has no team, the card is not recorded.
    if (!m_setup.statistics || !team)
        return;
    m_setup.statistics->add_card_event(t, player.get_id(), team->get_index(), card_id,
                                       team->find_player_index(player.get_id()), fb_match_event::CARD_PLAYED);
}

void c_fb_match::team_card_played(c_fb_team& team, int card_id, int first_id, int second_id, float t)
{
    if (m_setup.application)
        m_setup.application->team_card_played(card_id, team.get_index(), first_id, second_id, t);
}

fb_keeper_ai* c_fb_match::keeper_ai_of(c_fb_player* player)
{
    fb_player_ai* ai = player ? player->get_ai() : nullptr;
    // Null for a null player, a player without an AI and one whose AI is not a keeper's, which is
    // why set_keeper_state() can be called with any player.
    return ai ? ai->as_keeper() : nullptr;
}

void c_fb_match::set_keeper_state(c_fb_player* keeper, float t, int state_id, float duration)
{
    if (fb_keeper_ai* ai = keeper_ai_of(keeper))
        ai->set_state(t, state_id, duration);
}

void c_fb_match::crowd_state(const kf_state_t& k)
{
    const float length = k.end - k.start;
    // A state whose end lies before its start is passed on with length 0 instead of a negative
    // one.
    m_crowd.add_state(k.start, length > 0.0f ? length : 0.0f, static_cast<float>(k.value));
}

const fb_ball_holder* c_fb_match::find_player(int player_id) const
{
    auto found = m_holders.find(player_id);
    // The holder stays owned by m_holders, so the pointer must not be kept beyond release().
    return found == m_holders.end() ? nullptr : found->second.get();
}

bool c_fb_match::is_local_team_player(int player_id) const
{
    const int u = m_setup.user ? m_setup.user->get_team() : -1;
    // The cast is there only because get_player_by_id() is not const. Without a user the team is
    // -1 and the answer is false.
    return u >= 0 && const_cast<c_fb_team&>(m_teams[u]).get_player_by_id(player_id) != nullptr;
}

void c_fb_match::run_again_after_ball_joined(float t)
{
    for (c_fb_team& team : m_teams)
        team.run_again_after_ball_joined(t);
}

bool c_fb_match::local_controls_team0() const
{
    return m_setup.user && m_setup.user->get_team() == 0;
}

bool c_fb_match::send_ball_owner(int player_id, float t)
{
    // False tells the caller that no message went out because the match has no network.
    if (!m_setup.network)
        return false;
    m_setup.network->send_ball_owner(t, player_id);
    return true;
}

// Presentation steps.

void c_fb_match::user_action(int on)
{
    if (m_setup.user)
        m_setup.user->set_action(on);
}

void c_fb_match::camera(int behaviour)
{
    if (m_setup.camera)
        m_setup.camera->select_behaviour(behaviour);
}

void c_fb_match::user_camera()
{
    if (m_setup.camera)
        m_setup.camera->select_user_behaviour();
}

void c_fb_match::whistle(int n)
{
    // Whistles count from 1, so whistle(2) plays m_whistles[1]; numbers outside 1 to 3 are
    // ignored.
    if (m_setup.sound && n >= 1 && n <= 3 && m_whistles[n - 1] >= 0)
        m_setup.sound->play(m_whistles[n - 1]);
}
