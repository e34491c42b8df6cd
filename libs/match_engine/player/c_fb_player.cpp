/*
 * Keeps a footballer's state on timelines read by time: commands, property effects, conditions,
 * bonus and conflict states. A new command is checked against ownership, moved if it has to wait,
 * cut into the plan from its start, then written and sent; later effects are put back and ball
 * launches that lost their command are dropped. A mark on each command record tells travelled
 * commands, effects and purely local ones apart, and the deletions choose by it what to restore.
 * The writers of property effects, conditions and bonus states call keep_for_undo before they
 * change a timeline.
 */
#include "libs/match_engine/player/c_fb_player.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"
#include "libs/match_engine/player/c_fb_team.h"
#include "libs/match_engine/player/fb_team_match.h"

#include "libs/engine/core/math/NiMath.h"

#include "libs/foundation/system/QNVResult.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
const char* const k_source = "libs/match_engine/Fb_Player";

const char* const k_property_names[PROP_COUNT] = {"propSpeed",    "propAttack",     "propDefense",
                                                  "propStamina",  "propStealth",    "propShoot",
                                                  "propAccuracy", "propStunResist", "propVorm"};

const char* const k_condition_names[COND_COUNT] = {
    "condNone",         "condConfused",      "condStunned",       "condKO",
    "condBoostSPEED",   "condBoostATTACK",   "condBoostDEFENSE",  "condBoostSTAMINA",
    "condBoostSTEALTH", "condBoostSHOOT",    "condBoostACCURACY", "condBoostSTUNRESIST",
    "condBoostSNIPER",  "condBoostMANDEKKER"};

bool valid_property(int p)
{
    return p >= 0 && p < PROP_COUNT;
}

// A ramp's value at x: `from` at start, `to` at end.
float ramp_at(float start, float end, float from, float to, float x)
{
    // A ramp without length answers its start value instead of dividing by zero. From 10 to 30
    // over 2 to 6, x = 3 gives 15. x is not clamped, so a time outside the span extends the line.
    const float f = end == start ? 0.0f : (x - start) / (end - start);
    return from + (to - from) * f;
}

float effect_value_at(const kf_float_t* k, float x)
{
    return ramp_at(k->start, k->end, k->value_start, k->value_end, x);
}
} // namespace

const char* fb_property_name(int property)
{
    return valid_property(property) ? k_property_names[property] : "";
}

const char* fb_condition_name(int condition)
{
    return condition >= 0 && condition < COND_COUNT ? k_condition_names[condition] : "";
}

// The first letter alone decides, in either case. Null, empty or other text keeps the current
// position.
int fb_position_from_letter(const char* position_text, int current)
{
    if (!position_text)
        return current;
    switch (position_text[0])
    {
        case 'A':
        case 'a': return 3;
        case 'K':
        case 'k': return 0;
        case 'M':
        case 'm': return 2;
        case 'V':
        case 'v': return 1;
        default: return current;
    }
}

c_fb_player::c_fb_player()
    : m_started(0)
    , m_gfx_node(nullptr)
    , m_network(nullptr)
    , m_team(nullptr)
    , m_context(nullptr)
    , m_reset_time(0.0f)
    , m_last_command_time(0.0f)
    , m_marked_id(-1)
    , m_attack_approach(0.0f)
    , m_ai_kind(FB_AI_NONE)
    , m_start_stamina(0.0f)
    , m_card_type(0)
    , m_squad(nullptr)
    , m_set_piece_offset(0.0f, 0.0f, 0.0f)
    , m_last_kick_target(0.0f, 0.0f, 0.0f)
    , m_kick_from(0.0f, 0.0f, 0.0f)
    , m_kick_velocity(0.0f, 0.0f, 0.0f)
    , m_kick_spin(0.0f, 0.0f, 0.0f)
    , m_kick_time(-1.0f)
    , m_id(-255)
    , m_squad_id(-255)
    , m_position(0)
    , m_offence_count(0)
    , m_base()
    , m_bonus()
{
    name = "c_fb_player";
}

// The team is stored first, and its match supplies the context and the network. The properties are
// drawn after the general init has succeeded.
int c_fb_player::init(c_fb_team* team, c_game_player_core* gfx_node)
{
    if (!team)
    {
        error_msg(" %s(%d) : error : unexpected NULL c_fb_team ptr\n", k_source, __LINE__);
        return kFailure;
    }
    fb_team_match* match = team->get_match();
    if (!match)
    {
        error_msg(" %s(%d) : error : unexpected NULL c_fb_match ptr\n", k_source, __LINE__);
        return kFailure;
    }
    m_team = team;
    if (init(match->context(), match->network(), gfx_node) != 0)
        return kFailure;
    set_random_properties();
    return 0;
}

int c_fb_player::init(fb_match_context& context, fb_player_network* network, c_game_player_core* gfx_node)
{
    // Lowered first, so a failure on the way leaves the player uninitialised and the guarded
    // methods refuse.
    state = 0;
    m_network = network;
    m_context = &context;
    // The id goes out with this player's commands, so clients have to initialise their players in
    // the same order for it to mean the same one. A failure further down does not give the number
    // back.
    m_id = context.g_next_player_id++;
    // Having no node is allowed, and the position getters then answer fixed values; a node that is
    // not initialised is refused.
    if (gfx_node && !gfx_node->is_initialized())
    {
        error_msg(" %s(%d) : error : unexpected uninitialized GfxNode ptr\n", k_source, __LINE__);
        return kFailure;
    }
    m_gfx_node = gfx_node;
    if (m_kfv_cmd_state.init(context, 0, "Cmd State", KF_TYPE_COMMAND, 1) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize cmd kfv_state\n", k_source, __LINE__);
        return kFailure;
    }
    if (m_kfv_cmd_card.init(context, 0, "Cmd Cards", KF_TYPE_COMMAND, 0) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize m_kfv_cmd_card \n", k_source, __LINE__);
        return kFailure;
    }
    if (m_kfv_bonus_state.init(context, 0, "Bonus State", KF_TYPE_STATE, 0) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize kfv_bonus_state\n", k_source, __LINE__);
        return kFailure;
    }
    for (int p = 0; p < PROP_COUNT; ++p)
    {
        if (m_kfv_property[p].init(context, 0, k_property_names[p], KF_TYPE_FLOAT, 0) != 0)
        {
            error_msg(" %s(%d) : error : could not intialize kfv_float %s\n", k_source, __LINE__,
                      k_property_names[p]);
            return kFailure;
        }
    }
    for (int c = 0; c < COND_COUNT; ++c)
    {
        if (m_kfv_condition[c].init(context, 0, k_condition_names[c], KF_TYPE_STATE, 0) != 0)
        {
            error_msg(" %s(%d) : error : could not intialize kfv_float\n", k_source, __LINE__);
            return kFailure;
        }
    }
    if (m_kfv_conflict_state.init(context, 0, "conflict state", KF_TYPE_STATE, 0) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize m_kfv_conflict_state\n", k_source, __LINE__);
        return kFailure;
    }
    m_reset_time = 0.0f;
    state = 1;
    return 0;
}

int c_fb_player::release()
{
    state = 0;
    m_ai.reset();
    m_ai_kind = FB_AI_NONE;
    m_attack_moves.clear();
    m_defense_moves.clear();
    return 0;
}

fb_team_match* c_fb_player::get_match() const
{
    return m_team ? m_team->get_match() : nullptr;
}

// The old AI goes first, so a kind other than keeper or field leaves the player without one. The
// kind is remembered even when there is no match to make the AI.
int c_fb_player::set_ai(int kind)
{
    m_ai.reset();
    m_ai_kind = FB_AI_NONE;
    if (kind != FB_AI_KEEPER && kind != FB_AI_FIELD)
        return 0;
    m_ai_kind = kind;
    if (fb_team_match* match = get_match())
        m_ai = match->make_ai(kind, *this);
    return 0;
}

int c_fb_player::start(float t)
{
    if (!is_initialized())
        return kFailure;
    if (m_ai)
        m_ai->on_start(t);
    m_reset_time = 0.0f;
    m_last_command_time = 0.0f;
    if (m_gfx_node)
        m_gfx_node->set_visible(true);
    m_started = 1;
    return 0;
}

int c_fb_player::stop()
{
    if (!is_initialized())
        return kFailure;
    if (m_ai)
        m_ai->on_stop();
    m_kfv_cmd_state.clear();
    m_kfv_bonus_state.clear();
    m_kfv_cmd_card.clear();
    m_effect_journal.close();
    for (c_game_var& timeline : m_kfv_property)
        timeline.clear();
    for (c_game_var& timeline : m_kfv_condition)
        timeline.clear();
    m_kfv_conflict_state.clear();
    m_reset_time = 0.0f;
    if (m_gfx_node)
        m_gfx_node->reset_timelines(0.0f);
    m_started = 0;
    return 0;
}

int c_fb_player::reset_at(float t)
{
    if (!is_initialized())
        return kFailure;
    m_started = 1;
    m_kfv_cmd_state.delete_from(t);
    // Comes after the deletion, because it looks for the launching commands on the timeline as it
    // now stands. Property and condition timelines are not touched by a reset.
    drop_launches_of_deleted_commands();
    m_kfv_bonus_state.delete_from(t);
    m_effect_journal.close();
    if (m_gfx_node)
        m_gfx_node->reset_timelines(t);
    return 0;
}

// Without a node the player is put 10000 up, far from anything on the pitch, whereas
// get_target_position_at answers the origin.
NiPoint3 c_fb_player::get_position_at(float t)
{
    if (!is_initialized() || !m_gfx_node)
        return NiPoint3(0.0f, 0.0f, 10000.0f);
    return m_gfx_node->get_position_at(t);
}

NiPoint3 c_fb_player::get_target_position_at(float t)
{
    if (!is_initialized() || !m_gfx_node)
        return NiPoint3(0.0f, 0.0f, 0.0f);
    return m_gfx_node->get_target_position_at(t);
}

float c_fb_player::get_rotation_at(float t)
{
    if (!is_initialized() || !m_gfx_node)
        return 0.0f;
    return m_gfx_node->get_rotation_at(t);
}

// The angle runs from the y axis towards x: 0 degrees gives (0, 1, 0) and 90 degrees (1, 0, 0).
NiPoint3 c_fb_player::get_facing_vector_at(float t)
{
    const float a = get_rotation_at(t) * (3.14159265f / 180.0f);
    const NiPoint3 v(NiSin(a), NiCos(a), 0.0f);
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Written as a negation so that a NaN length also ends in the zero vector.
    if (!(length > 1e-6f))
        return NiPoint3(0.0f, 0.0f, 0.0f);
    return NiPoint3(v.x / length, v.y / length, v.z / length);
}

// Adds base, bonus and running effect, then scales the sum by stamina: the factor is 1 at stamina
// 100, 0.7 at 40 and 0.5 at 0. Stamina and propVorm return before the scaling, which for stamina
// also ends the recursion.
float c_fb_player::get_property_at(float t, int p)
{
    if (!is_initialized() || !valid_property(p))
        return 0.0f;
    float v = get_property_effect_at(t, p) + m_bonus[p] + m_base[p];
    if (p == PROP_ATTACK)
        v += steal_boost_at(t);
    if (p == PROP_STAMINA || p == PROP_VORM)
        return v;
    const float stamina = get_property_at(t, PROP_STAMINA);
    return v * (stamina * 0.5f + 50.0f) * 0.01f;
}

float c_fb_player::steal_boost_at(float t)
{
    // Read from the steal itself, not written when a client's frame runs it: a steal cut by a
    // command that arrived after one client ran it would leave its boost on that client alone.
    const kf_base_t* k = m_kfv_cmd_state.get_keyframe_at(t);
    if (!k || k->start > t || t >= k->end)
        return 0.0f;
    const int id = static_cast<const kf_cmd_t*>(k)->command;
    if (id != pcmdStealLeft && id != pcmdStealRight)
        return 0.0f;
    // The boost stops at the steal's nominal length even if its record lasts longer, and the test
    // above stops it earlier where the record was cut.
    return t < k->start + command_duration(id) ? kStealAttackBoost : 0.0f;
}

float c_fb_player::get_base_property(int p) const
{
    return valid_property(p) ? m_base[p] : 0.0f;
}

float c_fb_player::get_bonus_property(int p) const
{
    return valid_property(p) ? m_bonus[p] : 0.0f;
}

// Answers the amount asked for, not the amount that fitted: adding 30 to a base of 90 stores 100
// and returns 30.
float c_fb_player::add_base_property(int p, float v)
{
    if (!valid_property(p))
        return v;
    m_base[p] += v;
    // The negated test also turns a NaN into 0.
    if (!(m_base[p] >= 0.0f))
        m_base[p] = 0.0f;
    else if (m_base[p] > 100.0f)
        m_base[p] = 100.0f;
    return v;
}

float c_fb_player::get_property_effect_at(float t, int p)
{
    if (!is_initialized() || !valid_property(p))
        return 0.0f;
    const kf_base_t* k = m_kfv_property[p].get_keyframe_at(t);
    // The record found need not contain t, so its span is tested here. The end is excluded, so
    // where two pieces meet the later one counts.
    if (!k || !(k->start <= t && t < k->end))
        return 0.0f;
    return effect_value_at(static_cast<const kf_float_t*>(k), t);
}

// The timeline takes the piece over when it accepts it; a refused piece is freed here.
int c_fb_player::add_effect_piece(c_game_var& timeline, float start, float end, float from, float to)
{
    kf_float_t* piece = new kf_float_t();
    piece->start = start;
    piece->end = end;
    piece->value_start = from;
    piece->value_end = to;
    if (timeline.add_keyframe(piece) != 0)
    {
        delete piece;
        return kFailure;
    }
    return 0;
}

// Lays a ramp over what the timeline holds by splitting pieces, so that one piece at a time
// carries the sum of the ramps. A steady 10 over 0 to 10 with a steady 5 added over 4 to 6 becomes
// 10 up to 4, 15 up to 6 and 10 up to 10. Parts of the ramp that reach beyond the piece or gap at
// t are added by recursion.
int c_fb_player::add_property_effect(float t, int p, float duration, float from, float to)
{
    if (!is_initialized() || !valid_property(p))
        return kFailure;
    const effect_write_scope scope(*this, {EFFECT_PROPERTY, t, duration, p, from, to});
    c_game_var& timeline = m_kfv_property[p];
    keep_for_undo(timeline);
    const float t_end = t + duration;
    const auto ramp = [&](float x) { return ramp_at(t, t_end, from, to, x); };

    kf_base_t* found = timeline.get_keyframe_at(t);
    if (found && found->start <= t && t < found->end)
    {
        kf_float_t* k = static_cast<kf_float_t*>(found);
        // The part past k goes first, starting from the ramp's value at k's end: a ramp from 0 to
        // 10 over 4 to 8 with k ending at 6 goes on from 5.
        if (t_end > k->end && add_property_effect(k->end, p, t_end - k->end, ramp(k->end), to) != 0)
            return kFailure;
        // k's own line, before any cut.
        const float k_start = k->start;
        const float k_end = k->end;
        const float k_from = k->value_start;
        const float k_to = k->value_end;
        const auto own = [&](float x) { return ramp_at(k_start, k_end, k_from, k_to, x); };
        const float e = k_end < t_end ? k_end : t_end;
        if (t_end < k_end)
        {
            // The new ramp ends inside k, so what follows t_end becomes a piece of its own with
            // the old line unchanged.
            k->end = t_end;
            k->value_end = own(t_end);
            if (add_effect_piece(timeline, t_end, k_end, own(t_end), k_to) != 0)
                return kFailure;
        }
        if (t > k_start)
        {
            // k keeps its own line up to t, and the overlap from t to e becomes a new piece
            // holding both.
            k->end = t;
            k->value_end = own(t);
            return add_effect_piece(timeline, t, e, own(t) + ramp(t), own(e) + ramp(e));
        }
        // k starts exactly at t, so it turns into the overlap itself and no piece has to be added
        // before it.
        k->end = e;
        k->value_start = k_from + ramp(t);
        k->value_end = own(e) + ramp(e);
        return 0;
    }

    float end = t_end;
    const kf_base_t* next = timeline.get_next_after(t);
    // In a gap the ramp may run into the next piece. The rest is added from that piece's start,
    // where the recursion finds it as the covering one, and the gap gets the part before it. A
    // ramp over 0 to 10 with a piece at 6 recurses for 6 to 10 and then fills 0 to 6.
    if (next && next->start < t_end)
    {
        const float s = next->start;
        if (add_property_effect(s, p, t_end - s, ramp(s), to) != 0)
            return kFailure;
        end = s;
    }
    return add_effect_piece(timeline, t, end, ramp(t), ramp(end));
}

// Speed 100 at factor 1 gives 8.545, and speed 0 still gives 0.045.
float c_fb_player::get_run_speed_at(float t, float factor)
{
    return get_speed_at(t) * factor * 0.085f + 0.045f;
}

int c_fb_player::add_state(c_game_var& timeline, float t, float duration, int value)
{
    return add_state_until(timeline, t, t + duration, value);
}

// Takes the end as a time, so a state that has to stop where another starts gets exactly that
// value, without the rounding of adding a length to t.
int c_fb_player::add_state_until(c_game_var& timeline, float t, float end, int value)
{
    kf_state_t* record = new kf_state_t(value);
    record->start = t;
    record->end = end;
    if (timeline.add_keyframe(record) != 0)
    {
        delete record;
        return kFailure;
    }
    return 0;
}

int c_fb_player::set_conditions(float t, float duration, int condition)
{
    if (!is_initialized())
        return kFailure;
    const effect_write_scope scope(*this, {EFFECT_CONDITIONS, t, duration, condition, 0.0f, 0.0f});
    if (condition == COND_NONE)
    {
        for (int c = 1; c < COND_COUNT; ++c)
        {
            keep_for_undo(m_kfv_condition[c]);
            // A clearing is a record too, with value 0, which has_condition_at reads as not having
            // the condition.
            add_state(m_kfv_condition[c], t, duration, 0);
        }
    }
    else if (condition > COND_NONE && condition < COND_COUNT)
    {
        // What this client wrote within the span already, as on the client that wrote it after
        // this: a clearing (a state entered before a card from an earlier time arrived) stays;
        // a setting (a card from an earlier time arriving after a later one) ends this one at
        // its start.
        c_game_var& timeline = m_kfv_condition[condition];
        keep_for_undo(timeline);
        const kf_base_t* clearing = nullptr;
        const kf_base_t* setting = nullptr;
        for (int i = 0; i < timeline.count(); ++i)
        {
            const kf_base_t* k = timeline.get(i);
            // Just records starting strictly inside the span matter; one starting at t itself is
            // not looked for. The loop remembers the first clearing and the first setting it
            // meets.
            if (!(k->start > t && k->start < t + duration))
                continue;
            const kf_base_t*& first = static_cast<const kf_state_t*>(k)->value == 0 ? clearing : setting;
            if (!first)
                first = k;
        }
        // Copied before the new state is added, as the clearing's record may not survive that and
        // the pointer would dangle.
        const float cleared = clearing ? clearing->start : 0.0f;
        const float cleared_for = clearing ? clearing->end - clearing->start : 0.0f;
        // For a span of 10 to 15, a later setting at 12 shortens this one to 10 to 12. A clearing
        // at 12 leaves it at 10 to 15 and is then written again on top.
        add_state_until(timeline, t, setting ? setting->start : t + duration, 1);
        if (clearing)
            add_state(timeline, cleared, cleared_for, 0);
    }
    return 0;
}

int c_fb_player::clear_condition(float t, int condition)
{
    if (!is_initialized())
        return kFailure;
    const effect_write_scope scope(*this, {EFFECT_CLEAR_CONDITION, t, 0.0f, condition, 0.0f, 0.0f});
    // Clearing all conditions also deletes what their timelines hold from t on; clearing a single
    // one just writes a zero state of one second.
    if (condition == COND_ALL)
    {
        set_conditions(t, 1.0f, COND_NONE);
        for (int c = 1; c < COND_COUNT; ++c)
            m_kfv_condition[c].delete_from(t);
        return 0;
    }
    if (condition >= 0 && condition < COND_COUNT)
    {
        keep_for_undo(m_kfv_condition[condition]);
        return add_state(m_kfv_condition[condition], t, 1.0f, 0);
    }
    return 0;
}

bool c_fb_player::has_condition_at(float t, int condition)
{
    if (!is_initialized() || condition < 0 || condition >= COND_COUNT)
        return false;
    const kf_base_t* k = m_kfv_condition[condition].get_keyframe_at(t);
    return k && k->type_id == KF_TYPE_STATE && k->start <= t && t < k->end &&
           static_cast<const kf_state_t*>(k)->value != 0;
}

int c_fb_player::add_conflict_state(float t, float duration, int value)
{
    return is_initialized() ? add_state(m_kfv_conflict_state, t, duration, value) : kFailure;
}

int c_fb_player::get_conflict_state_at(float t)
{
    if (!is_initialized())
        return 0;
    const kf_base_t* k = m_kfv_conflict_state.get_keyframe_at(t);
    return k && k->start <= t && t < k->end ? static_cast<const kf_state_t*>(k)->value : 0;
}

int c_fb_player::set_bonus_state(float t, float duration, int value)
{
    if (!is_initialized())
        return kFailure;
    const effect_write_scope scope(*this, {EFFECT_BONUS, t, duration, value, 0.0f, 0.0f});
    keep_for_undo(m_kfv_bonus_state);
    // A bonus from before one this client already holds (a move card and a coach card falling
    // due within one frame, the side's card run first) ends where the later one starts, as on
    // the client that ran them in order.
    float end = t + duration;
    for (int i = 0; i < m_kfv_bonus_state.count(); ++i)
    {
        const kf_base_t* k = m_kfv_bonus_state.get(i);
        // The end shrinks with each match, so the nearest later start wins whatever the order: a
        // span of 10 to 14 with states at 12 and 13 ends at 12.
        if (k->start > t && k->start < end)
            end = k->start;
    }
    return add_state_until(m_kfv_bonus_state, t, end, value);
}

// Refuses when this client has a local user who does not own the player. Commands that are not
// sent pass, as does a network without a local user.
bool c_fb_player::refuses_send(bool send) const
{
    return send && m_network && m_network->has_local_user() && !m_network->owns_player(m_id);
}

// Builds the record, sends it if asked and adds it to the timeline. It deletes nothing that
// follows: add_command cuts the plan beforehand, insert_command leaves it.
int c_fb_player::write_command(int id, float start, float end, float facing, const NiPoint3& from,
                               const NiPoint3& to, float value, bool targeted, bool send)
{
    if (!m_network)
        return kFailure;
    // A keeper is given nothing his machine cannot act out (a move card's shout or shirt
    // pull): the record would stand on his timeline, cut what he was doing and do nothing.
    if (is_keeper() && !fb_keeper_runs_command(id))
        return kFailure;
    kf_cmd_t* record = new kf_cmd_t(id);
    record->start = start;
    record->end = end;
    // Keeps the end as written, because end itself moves when the command is cut, as in
    // end_command_cut_by_void.
    record->own_end = end;
    // The value travels only with a targeted command (a kick's range); a plain one holds none.
    pcmd_set_float(*record, PCMD_WORD_VALUE, targeted ? value : 0.0f);
    // A targeted command gets duration 0, which makes get_command_own_end_at fall back to the
    // record's end.
    pcmd_set_float(*record, PCMD_WORD_DURATION, targeted ? 0.0f : end - start);
    // A plain command travels without heights: the record written here is the one the other
    // client writes from the message.
    const bool flat = send && !targeted;
    pcmd_set_point(*record, PCMD_WORD_FROM, flat ? NiPoint3(from.x, from.y, 0.0f) : from);
    pcmd_set_point(*record, PCMD_WORD_TO, flat ? NiPoint3(to.x, to.y, 0.0f) : to);
    pcmd_set_float(*record, PCMD_WORD_FACING, facing);
    record->user = send ? PCMD_USER_TRAVELLED : 0;
    // Has to come before the record is added: it reads the run flag of the command standing at
    // start, which the new one is about to replace.
    undo_command_replaced_at(start);
    if (send)
    {
        const fb_player_command_message message{id, m_id, start, end, facing, value, from, to};
        if (targeted)
            m_network->send_targeted_command(message);
        else
            m_network->send_command(message);
    }
    if (m_kfv_cmd_state.add_keyframe(record) != 0)
    {
        delete record;
        return kFailure;
    }
    // A command written for before the last one run (one that arrived late, and took that one's
    // place) runs at the next frame, at its own start.
    if (start < m_last_command_time)
        m_last_command_time = start;
    return 0;
}

// Moves both ends by the same delay, so the length stays. False means the moved start falls within
// an effect, and the callers then write nothing and answer 0.
bool c_fb_player::place_sent_command(float& start, float& end, bool send)
{
    const float delay = sent_command_delay(start, send);
    start += delay;
    end += delay;
    return !(send && starts_within_effect(start));
}

float c_fb_player::sent_command_delay(float t, bool send)
{
    // Moved by the opening's whole length, so that commands written one after the other keep
    // their order and do not pile up at the opening's end.
    fb_team_match* match = send ? get_match() : nullptr;
    // A negative start from voiding_state_start means there is no such state at t, so nothing is
    // delayed.
    return match && match->voiding_state_start(t) >= 0.0f ? PCMD_VOID_OPENING : 0.0f;
}

void c_fb_player::mark_received_command(float start)
{
    mark_command(start, PCMD_USER_TRAVELLED);
}

int c_fb_player::add_effect_command(int id, float start, float end, float facing, const NiPoint3& from,
                                    const NiPoint3& to)
{
    // The commands that travelled for after its end stay, whether they came before the effect
    // was written or after (a client refuses only those starting within an effect on arrival).
    const std::vector<kf_cmd_t> sent_after =
        commands_to_run_again_from(end, [](const kf_cmd_t& k) { return k.user == PCMD_USER_TRAVELLED; });
    const int status = add_command(id, start, end, facing, from, to, false);
    if (status == 0)
    {
        // add_command wrote the record as a local one. The mark is what later_effects_kept and
        // move_effect know an effect by.
        mark_command(start, PCMD_USER_EFFECT);
        put_back_commands(sent_after);
    }
    return status;
}

// Takes an effect off its old start and writes it again at the new one together with its
// condition. It acts when the command found at from starts exactly there and is marked as an
// effect; otherwise it answers false and changes nothing.
bool c_fb_player::move_effect(float from, float start, float end, float facing, const NiPoint3& at,
                              const NiPoint3& to, int condition)
{
    const kf_base_t* k = is_initialized() ? m_kfv_cmd_state.get_keyframe_at(from) : nullptr;
    if (!k || k->start != from || k->user != PCMD_USER_EFFECT)
        return false;
    // Read now, because k is deleted further down.
    const int id = static_cast<const kf_cmd_t*>(k)->command;
    // The nearest float below from, so that deleting what starts after it takes the effect at from
    // too. The copies start at the nearest float above, which leaves the moved effect out of what
    // is put back.
    const float before = std::nextafter(from, -1.0e30f);
    const std::vector<kf_cmd_t> kept = commands_to_run_again_from(
        std::nextafter(from, 1.0e30f),
        [](const kf_cmd_t& c) { return c.user == PCMD_USER_TRAVELLED || c.user == PCMD_USER_EFFECT; });
    // Precedes the deletion, as it searches the records for the first one that was run.
    undo_commands_run_after(before);
    m_kfv_cmd_state.delete_starting_after(before);
    put_back_commands(kept);
    const int status = add_effect_command(id, start, end, facing, at, to);
    move_condition(from, start, end, condition);
    return status == 0;
}

void c_fb_player::move_condition(float from, float start, float end, int condition)
{
    if (!(condition > COND_NONE && condition < COND_COUNT))
        return;
    const effect_write_scope scope(*this, {EFFECT_MOVE_CONDITION, start, end - start, condition, from, 0.0f});
    // The condition's span from the old start goes; the records after it stay.
    c_game_var& timeline = m_kfv_condition[condition];
    keep_for_undo(timeline);
    const float before = std::nextafter(from, -1.0e30f);
    // Copied by value, since the deletion takes the records themselves. They are back before
    // set_conditions runs, so that it finds them and fits the moved span to them.
    std::vector<kf_state_t> later;
    for (int i = 0; i < timeline.count(); ++i)
        if (timeline.get(i)->start > from)
            later.push_back(*static_cast<const kf_state_t*>(timeline.get(i)));
    timeline.delete_starting_after(before);
    for (const kf_state_t& state : later)
        add_state_until(timeline, state.start, state.end, state.value);
    set_conditions(start, end - start, condition);
}

// Answers -1 when no effect covers t; a command of another kind running there does not count.
float c_fb_player::effect_start_at(float t)
{
    const kf_base_t* k = is_initialized() ? m_kfv_cmd_state.get_keyframe_at(t) : nullptr;
    return k && k->user == PCMD_USER_EFFECT && k->start <= t && t < k->end ? k->start : -1.0f;
}

void c_fb_player::mark_command(float start, int user)
{
    kf_base_t* k = is_initialized() ? m_kfv_cmd_state.get_keyframe_at(start) : nullptr;
    // The start has to match exactly; a command that merely covers that time stays unmarked.
    if (k && k->start == start)
        k->user = user;
}

void c_fb_player::end_command_cut_by_void(float t, float prepared_at)
{
    kf_base_t* k = is_initialized() ? m_kfv_cmd_state.get_keyframe_at(t) : nullptr;
    // A command counts as earlier if it started before the preparation, or at that very moment
    // while carrying a mark. A local one starting then is left uncut.
    const bool before = k && (k->start < prepared_at || (k->start == prepared_at && k->user != 0));
    if (before && k->start < t && t < k->end)
    {
        const float uncut_end = k->end;
        // The old end was saved first, because the stand to be removed is looked for there.
        k->end = t;
        drop_stand_at_uncut_end(t, uncut_end);
    }
    // Written on its sender, it deleted the commands after it that the sender had sent before
    // it (they are here already); only then did the preparation delete it.
    if (!is_initialized())
        return;
    const auto sent_after = [t](const kf_cmd_t& later)
    { return later.start > t && later.user == PCMD_USER_TRAVELLED; };
    // With no travelled command after t there is nothing to take away, and the timeline is left as
    // it is.
    if (commands_from(t, sent_after).empty())
        return;
    // Everything after t that did not travel is set aside, since the deletion cannot tell the two
    // apart.
    const std::vector<kf_cmd_t> others = commands_from(
        t, [t](const kf_cmd_t& later) { return later.start > t && later.user != PCMD_USER_TRAVELLED; });
    m_kfv_cmd_state.delete_from(t);
    put_back_commands(others);
    drop_launches_of_deleted_commands();
}

void c_fb_player::drop_stand_at_uncut_end(float cut, float uncut_end)
{
    // This client's frame found the cut command ended where it used to end and stood him there;
    // on its sender he stands from the cut on, which the next frame writes here too.
    const kf_base_t* stand = m_kfv_cmd_state.get_keyframe_at(uncut_end);
    // Just an unmarked pcmdIdle starting exactly at the old end qualifies; anything else there is
    // left alone.
    if (!stand || stand->start != uncut_end || stand->user != 0 ||
        static_cast<const kf_cmd_t*>(stand)->command != pcmdIdle)
        return;
    // The filter is the exact opposite of the test above, so the stand is the one command not put
    // back.
    const std::vector<kf_cmd_t> others = commands_from(
        cut, [uncut_end](const kf_cmd_t& k) { return k.start != uncut_end || k.command != pcmdIdle || k.user != 0; });
    // Done while the record still exists, as it reads the stand's start and run flag.
    undo_run_command(*stand);
    m_kfv_cmd_state.delete_from(cut);
    put_back_commands(others);
}

// Writes a command without cutting the plan behind it. A refused send or a start within an effect
// answers 0, so a status of 0 does not prove that a record was written.
int c_fb_player::insert_command(int id, float start, float end, float facing, const NiPoint3& from,
                                const NiPoint3& to, bool send)
{
    if (!is_initialized())
        return kFailure;
    if (refuses_send(send))
        return 0;
    if (!place_sent_command(start, end, send))
        return 0;
    return write_command(id, start, end, facing, from, to, 0.0f, false, send);
}

int c_fb_player::add_command(int id, float start, float end, float facing, const NiPoint3& from,
                             const NiPoint3& to, bool send)
{
    if (!is_initialized())
        return kFailure;
    // Refused before the deletion: the other client keeps this player's plan.
    if (refuses_send(send))
        return 0;
    if (!place_sent_command(start, end, send))
        return 0;
    // Later effects are copied out before the cut and put back after the write, so a new command
    // replaces the plan but not the effects beyond its start.
    const std::vector<kf_cmd_t> effects = later_effects_kept(start);
    // A start before m_reset_time cuts nothing.
    if (!(start < m_reset_time))
        m_kfv_cmd_state.delete_from(start);
    // Checked and moved above: written as insert_command writes, without moving it again.
    const int status = write_command(id, start, end, facing, from, to, 0.0f, false, send);
    put_back_commands(effects);
    // Runs after the effects are back, or their commands would look deleted and what belongs to
    // them would be dropped.
    drop_launches_of_deleted_commands();
    return status;
}

// Goes through the same steps as add_command, but the record carries the value and no duration,
// and the message leaves as a targeted one.
int c_fb_player::add_targeted_command(int id, float start, float end, float facing, const NiPoint3& from,
                                      const NiPoint3& to, float value, bool send)
{
    if (!is_initialized())
        return kFailure;
    if (refuses_send(send))
        return 0;
    if (!place_sent_command(start, end, send))
        return 0;
    const std::vector<kf_cmd_t> effects = later_effects_kept(start);
    if (!(start < m_reset_time))
        m_kfv_cmd_state.delete_from(start);
    const int status = write_command(id, start, end, facing, from, to, value, true, send);
    put_back_commands(effects);
    drop_launches_of_deleted_commands();
    return status;
}

std::vector<kf_cmd_t> c_fb_player::later_effects_kept(float start) const
{
    // Begins just above start, so an effect starting exactly there is not kept and the new command
    // takes its place.
    return commands_to_run_again_from(std::nextafter(start, 1.0e30f), [](const kf_cmd_t& k)
                                      { return k.user == PCMD_USER_EFFECT; });
}

void c_fb_player::drop_launches_of_deleted_commands()
{
    fb_team_match* match = get_match();
    c_fb_ball* ball = match ? match->get_ball() : nullptr;
    if (!ball)
        return;
    // The command starting exactly there; none.
    const auto command_at = [this](float start) -> const kf_cmd_t*
    {
        const kf_base_t* k = m_kfv_cmd_state.get_keyframe_at(start);
        // A command that merely runs at that time does not count; it has to begin there.
        return k && k->start == start ? static_cast<const kf_cmd_t*>(k) : nullptr;
    };
    const auto has_command_at = [&](float start) { return command_at(start) != nullptr; };
    // A receive's blend stays only with the receive: an effect written at the receive's start
    // (the fall after a lost steal) replaces it there.
    const auto has_receive_at = [&](float start)
    {
        const kf_cmd_t* k = command_at(start);
        return k && k->command == pcmdReceive;
    };
    ball->drop_launches_without_command(m_id, has_command_at);
    ball->drop_blends_without_command(m_id, has_receive_at);
}

void c_fb_player::undo_run_command(const kf_base_t& k)
{
    // Goes back to just before the start, so what was written at the start itself goes too. A
    // command that has not run has written nothing to take back.
    if (m_gfx_node && k.executed)
        m_gfx_node->reset_timelines(std::nextafter(k.start, -1.0e30f));
}

void c_fb_player::undo_commands_run_after(float t)
{
    // The first command that ran is enough: resetting the footballer from its start also removes
    // what the later ones wrote.
    for (int i = m_kfv_cmd_state.first_deleted_from(t); i < m_kfv_cmd_state.count(); ++i)
        if (m_kfv_cmd_state.get(i)->executed)
            return undo_run_command(*m_kfv_cmd_state.get(i));
}

void c_fb_player::undo_command_replaced_at(float start)
{
    // A command planned for a time already passed runs the one starting then first, to read the
    // player there; where the new one takes its place, what that one wrote of the footballer goes,
    // as on the other client, which may never run it.
    const kf_base_t* replaced = m_kfv_cmd_state.get_keyframe_at(start);
    if (replaced && replaced->start == start)
        undo_run_command(*replaced);
}

int c_fb_player::delete_commands_after(float t)
{
    if (!is_initialized())
        return kFailure;
    // Has to precede the deletion, which would take the run flags it looks for.
    undo_commands_run_after(t);
    m_kfv_cmd_state.delete_from(t);
    // A stand the deleted commands cut short stands on again, as on a client that never had
    // them: the commands put back after the deletion cut it where they start.
    if (m_kfv_cmd_state.count() > 0)
        extend_cut_stand(*static_cast<kf_cmd_t*>(m_kfv_cmd_state.get(m_kfv_cmd_state.count() - 1)));
    drop_launches_of_deleted_commands();
    undo_plays_after(t);
    delete_card_records_after(t);
    m_kfv_conflict_state.delete_from(t);
    return end_active_cards();
}

// Deletes the plan from t on but puts the travelled commands back. Unlike delete_commands_after,
// it leaves the plays and what run commands wrote of the footballer.
int c_fb_player::delete_own_commands_after(float t)
{
    if (!is_initialized())
        return kFailure;
    // Those starting at t too: the deletion keeps only the one containing t.
    const std::vector<kf_cmd_t> sent =
        commands_from(t, [](const kf_cmd_t& k) { return k.user == PCMD_USER_TRAVELLED; });
    m_kfv_cmd_state.delete_from(t);
    put_back_commands(sent);
    drop_launches_of_deleted_commands();
    m_kfv_conflict_state.delete_from(t);
    return end_active_cards();
}

void c_fb_player::put_back_command(const kf_cmd_t& k)
{
    for (int i = 0; i < m_kfv_cmd_state.count(); ++i)
    {
        const kf_cmd_t* other = static_cast<const kf_cmd_t*>(m_kfv_cmd_state.get(i));
        // Compared by content, as the copy was taken before the deletion and shares no address
        // with the record. Without this test a command that survived would be added twice.
        if (other->start == k.start && other->end == k.end && other->command == k.command &&
            std::equal(std::begin(k.args), std::end(k.args), std::begin(other->args)))
            return; // still there: a deletion leaves the command containing its time
    }
    kf_cmd_t* record = new kf_cmd_t(k);
    // The copy brings the old record's holds along; the new record starts with none.
    record->holds = 0;
    if (m_kfv_cmd_state.add_keyframe(record) != 0)
    {
        delete record;
        return;
    }
    // One put back to run again runs at the next frame, at its own start, even where this
    // client had already run a later one (the other client's frames may have fallen before it).
    if (!k.executed && k.start < m_last_command_time)
        m_last_command_time = k.start;
}

void c_fb_player::put_back_commands(const std::vector<kf_cmd_t>& commands)
{
    for (const kf_cmd_t& k : commands)
        put_back_command(k);
}

int c_fb_player::get_command_at(float t)
{
    const kf_base_t* k = is_initialized() ? m_kfv_cmd_state.get_keyframe_at(t) : nullptr;
    // -1 stands for no command. The command answered may already have ended by t;
    // is_command_done_at tells.
    return k ? static_cast<const kf_cmd_t*>(k)->command : -1;
}

float c_fb_player::get_command_start_at(float t)
{
    const kf_base_t* k = is_initialized() ? m_kfv_cmd_state.get_keyframe_at(t) : nullptr;
    return k ? k->start : 0.0f;
}

float c_fb_player::get_command_end_at(float t)
{
    const kf_base_t* k = is_initialized() ? m_kfv_cmd_state.get_keyframe_at(t) : nullptr;
    return k ? k->end : 0.0f;
}

// Answers when the command would end by its own duration, even if its record was cut: started at
// 10 with duration 3 and cut at 11, it gives 13. The two idle commands and those without a
// duration answer the record's end.
float c_fb_player::get_command_own_end_at(float t)
{
    const kf_base_t* k = is_initialized() ? m_kfv_cmd_state.get_keyframe_at(t) : nullptr;
    if (!k)
        return 0.0f;
    const kf_cmd_t& command = *static_cast<const kf_cmd_t*>(k);
    const float length = pcmd_float(command, PCMD_WORD_DURATION);
    if (command.command == pcmdIdle || command.command == pcmdIdleFacing || !(length > 0.0f))
        return k->end;
    return k->start + length;
}

NiPoint3 c_fb_player::get_command_target_at(float t)
{
    const kf_base_t* k = is_initialized() ? m_kfv_cmd_state.get_keyframe_at(t) : nullptr;
    return k ? pcmd_point(*static_cast<const kf_cmd_t*>(k), PCMD_WORD_TO) : NiPoint3(0.0f, 0.0f, 0.0f);
}

// True when the command found for t has already ended, so nothing is running then. With no command
// at all the answer is false.
bool c_fb_player::is_command_done_at(float t)
{
    const kf_base_t* k = is_initialized() ? m_kfv_cmd_state.get_keyframe_at(t) : nullptr;
    return k && k->end <= t;
}

bool c_fb_player::is_in_action_at(float t)
{
    const kf_base_t* k = is_initialized() ? m_kfv_cmd_state.get_keyframe_at(t) : nullptr;
    return k && fb_is_action_command(static_cast<const kf_cmd_t*>(k)->command) && k->start <= t && t < k->end;
}

// Without a node a null animation table is passed on, so fb_command_duration has to accept one.
float c_fb_player::command_duration(int id) const
{
    return fb_command_duration(m_gfx_node ? m_gfx_node->get_animations() : nullptr, id);
}
