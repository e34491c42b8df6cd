#include "libs/match_engine/sim/fb_match_state_hash.h"

#include "libs/match_engine/ball/kf_ball_records.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/c_game_player_core.h"
#include "libs/match_engine/player/kf_animation.h"
#include "libs/match_engine/sim/fb_match_checkpoints.h"

#include <cstdio>
#include <cstring>
#include <typeinfo>
#include <utility>

namespace
{
// FNV-1a over 32-bit words; with a text it also writes what it hashes there, a line per record.
class state_hash
{
public:
    explicit state_hash(std::string* text = nullptr)
        : m_text(text)
    {
    }
    void word(uint32_t w)
    {
        for (int i = 0; i < 4; ++i)
        {
            m_value ^= (w >> (8 * i)) & 0xffu;
            m_value *= 0x100000001b3ull;
        }
    }
    void number(int v)
    {
        word(static_cast<uint32_t>(v));
        write("%d ", v);
    }
    void number(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        word(bits);
        write("%.9g ", static_cast<double>(v));
    }
    void line(const std::string& text)
    {
        if (m_text)
            *m_text += "\n" + text + ": ";
    }
    void point(const NiPoint3& p)
    {
        number(p.x);
        number(p.y);
        number(p.z);
    }
    uint64_t value() const { return m_value; }

private:
    template <typename T>
    void write(const char* format, T v)
    {
        if (!m_text)
            return;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, format, v);
        *m_text += buffer;
    }

    std::string* m_text;
    uint64_t m_value = 0xcbf29ce484222325ull;
};

// The record kinds add_values tells apart, in the order it tries them.
enum value_kind
{
    VALUE_STATE,
    VALUE_INT_STATE,
    VALUE_CONFLICT,
    VALUE_COMMAND,
    VALUE_FLOAT,
    VALUE_POINT,
    VALUE_BALL_POINT,
    VALUE_BALL_COMMAND,
    VALUE_ANIMATION,
    VALUE_NONE
};

value_kind kind_of(const kf_base_t& k)
{
    if (dynamic_cast<const kf_state_t*>(&k))
        return VALUE_STATE;
    if (dynamic_cast<const kf_int_state_t*>(&k))
        return VALUE_INT_STATE;
    if (dynamic_cast<const kf_cr_cmd_t*>(&k))
        return VALUE_CONFLICT;
    if (dynamic_cast<const kf_cmd_t*>(&k))
        return VALUE_COMMAND;
    if (dynamic_cast<const kf_float_t*>(&k))
        return VALUE_FLOAT;
    if (dynamic_cast<const kf_nipoint3_t*>(&k))
        return VALUE_POINT;
    if (dynamic_cast<const kf_ball_nipoint3_base_t*>(&k))
        return VALUE_BALL_POINT;
    if (dynamic_cast<const kf_ball_cmd_base_t*>(&k))
        return VALUE_BALL_COMMAND;
    if (dynamic_cast<const kf_animation_t*>(&k))
        return VALUE_ANIMATION;
    return VALUE_NONE;
}

// The kind depends on the record's class alone: it is looked up once per class.
value_kind cached_kind_of(const kf_base_t& k)
{
    static std::vector<std::pair<const std::type_info*, value_kind>> known;
    const std::type_info* type = &typeid(k);
    for (const auto& entry : known)
        if (entry.first == type)
            return entry.second;
    known.push_back({type, kind_of(k)});
    return known.back().second;
}

// A record still running at the checkpoint may yet be cut (its end point or value refitted)
// by what comes after it, which one client may hold at its checkpoint frame and the other not:
// of such a record only what its start fixes counts.
void add_values(state_hash& h, const kf_base_t& k, bool running)
{
    switch (cached_kind_of(k))
    {
        case VALUE_STATE: h.number(static_cast<const kf_state_t&>(k).value); break;
        case VALUE_INT_STATE: h.number(static_cast<const kf_int_state_t&>(k).value); break;
        case VALUE_CONFLICT:
        {
            const auto& c = static_cast<const kf_cr_cmd_t&>(k);
            for (int v : {c.command, c.other_player_id, c.card_id, c.acting_player_id, c.conflict_type, c.outcome})
                h.number(v);
            h.number(static_cast<int>(c.extra));
            h.point(c.point_a);
            h.point(c.point_b);
            break;
        }
        case VALUE_COMMAND:
        {
            const auto& m = static_cast<const kf_cmd_t&>(k);
            h.number(m.command);
            for (int a : m.args)
                h.number(a);
            break;
        }
        case VALUE_FLOAT:
        {
            const auto& f = static_cast<const kf_float_t&>(k);
            h.number(f.value_start);
            if (!running)
                h.number(f.value_end);
            break;
        }
        case VALUE_POINT:
        {
            const auto& p = static_cast<const kf_nipoint3_t&>(k);
            h.point(p.start_point);
            if (!running)
                h.point(p.end_point);
            h.number(p.curve_a);
            h.number(p.curve_b);
            break;
        }
        case VALUE_BALL_POINT:
        {
            const auto& b = static_cast<const kf_ball_nipoint3_base_t&>(k);
            h.point(b.start_point);
            h.point(b.end_point);
            h.point(b.start_velocity);
            h.point(b.end_velocity);
            break;
        }
        case VALUE_BALL_COMMAND: h.number(static_cast<const kf_ball_cmd_base_t&>(k).command); break;
        case VALUE_ANIMATION: h.number(static_cast<const kf_animation_t&>(k).animation_id); break;
        case VALUE_NONE: break;
    }
}

// The hashed span of the timelines: from the first kick-off up to the checkpoint. What a client
// lays down while the two connect (the ball and the players placed as its own frames find them,
// before the shared clock starts) is its own.
struct span
{
    float from;
    float to;
    // What a restart trims (the history before the record valid a second before it) is gone
    // from the hash on every client, whether or not its own frames have trimmed it yet.
    float trimmed_before;
};

// The latest trim a client may have made by the time it hashes the checkpoint at `at`: that of
// the last restart before the checkpoint's delay ran out (a frame of a client's after it hashes).
float trim_point(c_fb_match& match, float at)
{
    float point = -1.0e30f;
    const c_game_var& states = match.state_timeline();
    for (int i = 0; i < states.count(); ++i)
    {
        const auto* k = static_cast<const kf_state_t*>(states.get(i));
        if (k->start < at + FB_CHECKPOINT_DELAY && c_fb_match::trims_history(k->value) && k->start - 1.0f > point)
            point = k->start - 1.0f;
    }
    return point;
}

float first_kick_off(c_fb_match& match)
{
    const c_game_var& states = match.state_timeline();
    for (int i = 0; i < states.count(); ++i)
        if (static_cast<const kf_state_t*>(states.get(i))->value == MATCH_STATE_KICK_OFF)
            return states.get(i)->start;
    return 0.0f;
}

void add_timeline(state_hash& h, c_game_var& timeline, span s, bool match_states = false)
{
    const float t = s.to;
    const int first = timeline.get_keep() == 1 ? 0 : timeline.find_index_at(s.trimmed_before);
    for (int i = first < 0 ? 0 : first; i < timeline.count(); ++i)
    {
        const kf_base_t* k = timeline.get(i);
        if (!(k->start < t) || k->end <= s.from)
            continue;
        h.line("  record");
        h.number(k->type_id);
        h.number(k->kind);
        h.number(k->start);
        h.number(k->end < t ? k->end : t);
        if (match_states)
            h.number(fb_shared_match_state(static_cast<const kf_state_t*>(k)->value));
        else
            add_values(h, *k, !(k->end < t));
    }
    h.number(-1);
}
// A side's timelines both clients write alike. Its selected player and its state are the
// local user's (the side he steers gets 300, the other 200): each client holds its own. The
// formation sector (from the ball's place half a second ahead, as each client's frames
// predict it) and the play mode differ between the clients as well (see the simulator's
// README): not hashed until they are shared.
bool shared_team_timeline(const char* name)
{
    for (const char* own : {"selected", "state", "sector", "play mode"})
        if (std::strcmp(name, own) == 0)
            return false;
    return true;
}

std::vector<fb_match_part_hash> state_parts(c_fb_match& match, float at, std::string* text)
{
    std::vector<fb_match_part_hash> parts;
    const span t{first_kick_off(match), at, trim_point(match, at)};
    state_hash h(text);
    h.line("match");
    h.number(at);
    h.number(match.get_period_elapsed_at(at));
    h.number(fb_shared_match_state(match.get_state_at(at)));
    add_timeline(h, match.state_timeline(), t, true);
    for (c_game_var* timeline :
         {&match.command_timeline(), &match.conflict_timeline(), &match.play_period_timeline()})
        add_timeline(h, *timeline, t);
    parts.push_back({"match", h.value()});
    // The period timer and the crowd's reactions. Not the crowd's volumes: the murmur ducks
    // under a reaction for as long as the client's own sample plays (none with its sound off, a
    // cheer or a groan as its own side scored), so they are each client's own.
    const std::pair<const char*, c_game_var*> match_timelines[] = {
        {"period timer running", &match.timer().enabled_var()},
        {"period timer periods", &match.timer().period_var()},
        {"crowd states", &match.crowd().state_timeline()},
    };
    for (const auto& timeline : match_timelines)
    {
        h = state_hash(text);
        h.line(timeline.first);
        add_timeline(h, *timeline.second, t);
        parts.push_back({timeline.first, h.value()});
    }
    h = state_hash(text);
    h.line("ball");
    c_fb_ball& ball = match.ball();
    h.point(ball.get_position_at(at));
    h.number(ball.get_owner_at(at));
    parts.push_back({"ball", h.value()});
    const char* const ball_names[] = {"ball positions", "ball commands", "ball owners"};
    int named = 0;
    for (c_game_var* timeline : {&ball.positions(), &ball.commands(), &ball.owners()})
    {
        h = state_hash(text);
        h.line(ball_names[named]);
        add_timeline(h, *timeline, t);
        parts.push_back({ball_names[named++], h.value()});
    }
    for (int side = 0; side < 2; ++side)
    {
        c_fb_team& team = *match.get_team(side);
        const std::string name = "team " + std::to_string(side);
        h = state_hash(text);
        h.line(name);
        h.number(team.get_score_at(at));
        add_timeline(h, team.card_command_timeline(), t);
        parts.push_back({name, h.value()});
        for (const auto& timeline : team.named_timelines())
        {
            if (!shared_team_timeline(timeline.first))
                continue;
            h = state_hash(text);
            h.line(name + " " + timeline.first);
            add_timeline(h, *timeline.second, t);
            parts.push_back({name + " " + timeline.first, h.value()});
        }
        for (int slot = 0; slot < c_fb_team::kSlots; ++slot)
        {
            const std::string who = name + " slot " + std::to_string(slot);
            c_fb_player* player = team.get_player(slot);
            h = state_hash(text);
            h.line(who);
            h.number(player ? player->get_id() : -2);
            if (player)
                h.point(player->get_position_at(at));
            parts.push_back({who, h.value()});
            if (!player)
                continue;
            // Not the screen turns: standing players turn towards the ball as each client's own
            // frames see it, for the screen only.
            c_game_player_core* core = player->get_gfx_node();
            const std::pair<const char*, c_game_var*> timelines[] = {
                {"commands", &player->command_timeline()},
                {"cards", &player->card_command_timeline()},
                {"bonus", &player->bonus_timeline()},
                {"moves", core ? &core->position_timeline() : nullptr},
                {"turns", core ? &core->rotation_timeline() : nullptr},
                {"animations", core ? &core->animation_timeline() : nullptr},
            };
            for (const auto& timeline : timelines)
            {
                if (!timeline.second)
                    continue;
                h = state_hash(text);
                h.line(who + " " + timeline.first);
                add_timeline(h, *timeline.second, t);
                parts.push_back({who + " " + timeline.first, h.value()});
            }
            h = state_hash(text);
            h.line(who + " properties");
            for (int property = 0; property < PROP_COUNT; ++property)
                add_timeline(h, player->property_timeline(property), t);
            parts.push_back({who + " properties", h.value()});
            // Not the man-marker's boost: the marker's own client ends it at one of its frames,
            // so the clients hold different ends (see the simulator's README).
            for (int condition = 0; condition < COND_COUNT; ++condition)
            {
                if (condition == COND_BOOST_MANDEKKER)
                    continue;
                h = state_hash(text);
                h.line(who + " condition " + std::to_string(condition));
                add_timeline(h, player->condition_timeline(condition), t);
                parts.push_back({who + " condition " + std::to_string(condition), h.value()});
            }
            // Not the conflict state: each client writes it from the duels its own frames
            // detect, and the two differ (see the simulator's README).
        }
    }
    return parts;
}
} // namespace

int fb_shared_match_state(int state)
{
    return state == MATCH_STATE_PENALTY_AWAIT_SHOT ? MATCH_STATE_PENALTY_TAKE_SHOT : state;
}

std::vector<fb_match_part_hash> fb_match_state_parts(c_fb_match& match, float at)
{
    return state_parts(match, at, nullptr);
}

std::string fb_match_state_dump(c_fb_match& match, float at)
{
    std::string text;
    state_parts(match, at, &text);
    return text + "\n";
}

uint64_t fb_match_parts_hash(const std::vector<fb_match_part_hash>& parts)
{
    state_hash h;
    for (const fb_match_part_hash& part : parts)
    {
        h.word(static_cast<uint32_t>(part.hash));
        h.word(static_cast<uint32_t>(part.hash >> 32));
    }
    return h.value();
}
