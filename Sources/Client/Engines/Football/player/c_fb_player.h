// c_fb_player: one footballer of a match side as the match engine sees it: identity, nine
// properties (base, bonus and a timeline of additive effects), fourteen condition timelines,
// the duel state, the bonus display and the command timelines. Where it stands and which way
// it faces lives on its footballer's timelines (c_game_player_core), which it writes.
#pragma once

#include "Sources/Client/Engines/Football/player/c_game_player_core.h"
#include "Sources/Client/Engines/Football/player/fb_player_network.h"
#include "Sources/Client/Engines/Football/timeline/c_game_var.h"

#include "engine/core/math/NiPoint3.h"
#include "foundation/log/c_xni_debug.h"
#include "foundation/text/QNVString.h"

enum fb_player_property
{
    PROP_SPEED = 0,
    PROP_ATTACK,
    PROP_DEFENSE,
    PROP_STAMINA,
    PROP_STEALTH,
    PROP_SHOOT,
    PROP_ACCURACY,
    PROP_STUN_RESIST,
    PROP_VORM,
    PROP_COUNT
};

enum fb_player_condition
{
    COND_NONE = 0,
    COND_CONFUSED,
    COND_STUNNED,
    COND_KO,
    COND_BOOST_SPEED,
    COND_BOOST_ATTACK,
    COND_BOOST_DEFENSE,
    COND_BOOST_STAMINA,
    COND_BOOST_STEALTH,
    COND_BOOST_SHOOT,
    COND_BOOST_ACCURACY,
    COND_BOOST_STUN_RESIST,
    COND_BOOST_SNIPER,
    COND_BOOST_MANDEKKER,
    COND_COUNT,
    COND_ALL = COND_COUNT // clear_condition: every condition
};

// Timeline names of the properties and conditions; "" for other indices.
const char* fb_property_name(int property);
const char* fb_condition_name(int condition);
// Position code for a card definition's position text: "A" 3, "K" 0, "M" 2, "V" 1 by its
// first letter in any case; any other text leaves the code.
int fb_position_from_letter(const char* position_text, int current);

class c_fb_player : public c_xni_debug
{
public:
    c_fb_player();
    c_fb_player(const c_fb_player&) = delete;
    c_fb_player& operator=(const c_fb_player&) = delete;

    // Takes the next player id of the process and sets up the timelines. The network face
    // decides which players this client may send for; none writes no command.
    int init(fb_player_network* network, c_game_player_core* gfx_node);
    int start(float t);
    int stop();
    int reset_at(float t);

    int get_id() const { return m_id; }
    int get_squad_id() const { return m_squad_id; }
    int get_position_code() const { return m_position; }
    bool is_started() const { return m_started != 0; }
    c_game_player_core* get_gfx_node() const { return m_gfx_node; }
    int get_offence_count() const { return m_offence_count; }

    // Position and facing, through the footballer's timelines.
    NiPoint3 get_position_at(float t);
    NiPoint3 get_target_position_at(float t);
    float get_rotation_at(float t);
    NiPoint3 get_facing_vector_at(float t);

    // Properties: effect + bonus + base; all but stamina and form scale with stamina.
    float get_property_at(float t, int property);
    float get_base_property(int property) const;
    float get_bonus_property(int property) const;
    // Adds to the base, held within 0..100; returns v.
    float add_base_property(int property, float v);
    float get_property_effect_at(float t, int property);
    // Adds a ramp from `from` at t to `to` at t + duration on top of the effects there.
    int add_property_effect(float t, int property, float duration, float from, float to);
    float get_speed_at(float t) { return get_property_at(t, PROP_SPEED); }
    float get_shoot_at(float t) { return get_property_at(t, PROP_SHOOT); }
    float get_stamina_at(float t) { return get_property_at(t, PROP_STAMINA); }
    int add_stamina_effect(float t, float duration, float from, float to)
    {
        return add_property_effect(t, PROP_STAMINA, duration, from, to);
    }
    float get_run_speed_at(float t, float factor = 1.0f);

    int set_conditions(float t, float duration, int condition);
    int clear_condition(float t, int condition);
    bool has_condition_at(float t, int condition);
    int add_conflict_state(float t, float duration, int value);
    int get_conflict_state_at(float t);
    int set_bonus_state(float t, float duration, int value);

    // Commands. A command sent for a player this client does not own is refused before
    // anything is written or deleted.
    int add_command(int id, float start, float end, float facing, const NiPoint3& from, const NiPoint3& to,
                    bool send);
    int insert_command(int id, float start, float end, float facing, const NiPoint3& from, const NiPoint3& to,
                       bool send);
    int add_targeted_command(int id, float start, float end, float facing, const NiPoint3& from,
                             const NiPoint3& to, float value, bool send);
    int delete_commands_after(float t);
    int get_command_at(float t);
    float get_command_start_at(float t);
    float get_command_end_at(float t);
    NiPoint3 get_command_target_at(float t);
    bool is_command_done_at(float t);
    bool is_in_action_at(float t);
    float command_duration(int id) const;

    c_game_var& command_timeline() { return m_kfv_cmd_state; }
    c_game_var& card_command_timeline() { return m_kfv_cmd_card; }
    c_game_var& bonus_timeline() { return m_kfv_bonus_state; }

private:
    bool refuses_send(bool send) const;
    int write_command(int id, float start, float end, float facing, const NiPoint3& from, const NiPoint3& to,
                      float value, bool targeted, bool send);
    int add_state(c_game_var& timeline, float t, float duration, int value);
    int add_effect_piece(c_game_var& timeline, float start, float end, float from, float to);

    int m_started;
    c_game_player_core* m_gfx_node; // not owned
    fb_player_network* m_network;   // not owned
    float m_reset_time;
    int m_id;
    int m_squad_id;
    QNVString m_player_name;
    int m_position;
    int m_offence_count;
    float m_base[PROP_COUNT];
    float m_bonus[PROP_COUNT];
    c_game_var m_kfv_property[PROP_COUNT];
    c_game_var m_kfv_cmd_state;
    c_game_var m_kfv_bonus_state;
    c_game_var m_kfv_cmd_card;
    c_game_var m_kfv_condition[COND_COUNT];
    c_game_var m_kfv_conflict_state;
};
