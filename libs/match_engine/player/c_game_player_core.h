// c_game_player_core: the footballer's three timelines, where it stands, which way it faces
// and which animation it plays at any match time, without scene or drawing, and the turns
// shown on screen only. The match engine's player is their only writer; the on-screen
// footballer wraps this core and only reads it.
#pragma once

#include "libs/match_engine/player/c_fb_animation_table.h"
#include "libs/match_engine/timeline/c_game_var.h"

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/foundation/log/c_xni_debug.h"

class fb_match_context;

class c_game_player_core : public c_xni_debug
{
public:
    c_game_player_core();
    virtual ~c_game_player_core() {}

    // Takes the context's next footballer number (also the timelines' owner id) and names the
    // timelines "Player Position%d", "Rotation%d", "Animation%d" and "Screen Turn%d"; 0 or 10000.
    int init(fb_match_context& context, const c_fb_animation_table* animations);
    int get_number() const { return m_number; }

    // Deletes the position records after the one valid at start, then moves linearly.
    int add_move(float start, float duration, const NiPoint3& from, const NiPoint3& to);
    // The same, eased by the acceleration (-1.0 starts at twice the mean speed and arrives
    // at rest).
    int add_accelerated_move(float start, float duration, float acceleration, const NiPoint3& from,
                             const NiPoint3& to);
    // (10000, 0, 10000) without a record.
    NiPoint3 get_position_at(float t);
    // The end point of the record valid at t, the origin without one.
    NiPoint3 get_target_position_at(float t);
    // Where the move and the turn valid at from take the player at t along their whole course,
    // whether or not a later record has cut them short yet.
    NiPoint3 get_position_on_course_at(float from, float t);
    float get_rotation_on_course_at(float from, float t);

    // Adds a turn in degrees; unlike the other writers it keeps later records.
    int add_rotation(float start, float duration, float from, float to);
    // Deletes the turns after the one valid at t.
    int delete_turns_from(float t);
    // 0 without a record.
    float get_rotation_at(float t);
    // A turn for the screen only (a standing player following the ball): each client writes
    // these at its own frames, so the match never reads them.
    int add_screen_turn(float start, float duration, float from, float to);
    // The facing shown at t: the later-begun of the turn valid at t and the screen turn valid
    // at t.
    float get_shown_rotation_at(float t);

    // -1 for an unknown name.
    int get_animation_id(const char* name) const;
    // Deletes the animation records after the one valid at start, then adds this one.
    int add_animation(float start, float duration, float rate, int id);
    // -1 without a record.
    int get_animation_id_at(float t);
    const c_fb_animation_table* get_animations() const { return m_animations; }

    // t > 0 deletes what follows the records valid at t; otherwise all are emptied.
    int reset_timelines(float t);

    // Shown on screen; reserves and sent-off players are hidden.
    void set_visible(bool visible) { m_visible = visible; }
    bool is_visible() const { return m_visible; }
    // The bonus decal: the value it shows at a point, -1 while hidden.
    void show_bonus(int value, const NiPoint3& at)
    {
        m_bonus_shown = value;
        m_bonus_at = at;
    }
    void hide_bonus() { m_bonus_shown = -1; }
    int get_bonus_shown() const { return m_bonus_shown; }
    // The midpoint of the hands relative to the footballer at t; false without hand bones (the
    // on-screen footballer knows its bones).
    virtual bool get_hands_offset_at(float t, NiPoint3& offset)
    {
        (void)t;
        (void)offset;
        return false;
    }

    c_game_var& position_timeline() { return m_kfv_position; }
    c_game_var& rotation_timeline() { return m_kfv_rotation; }
    c_game_var& animation_timeline() { return m_kfv_animation; }
    c_game_var& screen_turn_timeline() { return m_kfv_screen_turn; }

private:
    int add_position(float start, float duration, float curve_a, const NiPoint3& from, const NiPoint3& to);
    static int add_turn(c_game_var& timeline, float start, float duration, float from, float to);
    static float turn_at(c_game_var& timeline, float t);

    int m_number;
    const c_fb_animation_table* m_animations; // not owned
    bool m_visible;
    int m_bonus_shown;
    NiPoint3 m_bonus_at;
    c_game_var m_kfv_position;
    c_game_var m_kfv_rotation;
    c_game_var m_kfv_animation;
    c_game_var m_kfv_screen_turn;
};
