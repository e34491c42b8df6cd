// What the match asks of the application around it: the local user, the game camera, the
// in-match network and the application's state switch. The match application implements
// them; tests record through fakes.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

#include <cstdint>

// The game camera's behaviour ids; the match selects all but the debug camera.
enum
{
    CT_DEBUG = 0,
    CT_CONNECTING = 1,
    CT_ENTER_FIELD = 2,
    CT_KICK_OFF = 3,
    CT_END_PERIOD = 4,
    CT_GOAL = 5,
    CT_PENALTY = 6,
    CT_SHOW_EVENT = 7,
    CT_FREE_ACTION = 8,
    CT_SUPPORTER_VIEW = 9,
    // The user's camera at match start.
    CT_USER_DEFAULT = CT_SUPPORTER_VIEW,
};

class c_fb_player;

class fb_match_user
{
public:
    virtual ~fb_match_user() {}
    // The local user's side, -1 without one.
    virtual int get_team() const = 0;
    virtual void set_action(int on) = 0;
    virtual void set_mode(int mode) = 0;
    virtual void show_mouse_pointer() = 0;
    // Input actions (7 = "ACTION", 24 + slot = pass to that slot): false when not defined.
    virtual bool has_input_action(int id) const = 0;
    // Or-s the action's flag byte with the flags; false when not defined.
    virtual bool trigger_input_action(int id, int flags) = 0;
    // The assist-target marker, for a move card (the key): when it shows another card, it
    // moves to this card's target, whose footballer shows the assist circle with the radii
    // (the one marked before loses his); nothing without a marker.
    virtual void mark_card_target(const void* card, c_fb_player& target, float inner, float outer)
    {
        (void)card;
        (void)target;
        (void)inner;
        (void)outer;
    }
    // A marker that still shows the card is hidden and its player's assist circle removed.
    virtual void unmark_card(const void* card) { (void)card; }
};

class fb_match_camera
{
public:
    virtual ~fb_match_camera() {}
    virtual void select_behaviour(int behaviour) = 0;
    virtual void select_user_behaviour() = 0;
    virtual void set_user_behaviour(int behaviour) = 0;
    virtual void select_behaviour_at(int behaviour, const NiPoint3& point, const NiPoint3& direction) = 0;
    virtual void select_behaviour_looking(int behaviour, const NiPoint3& point, const NiPoint3& target) = 0;
    virtual void select_behaviour_with_points(int behaviour, const NiPoint3& point, const NiPoint3& direction,
                                              const NiPoint3& other) = 0;
    // The pitch rectangle, given once at init.
    virtual void set_pitch(float min_x, float min_y, float max_x, float max_y) = 0;
    // A camera without a life cycle of its own is always ready.
    virtual bool is_initialized() const { return true; }
    // Where the rendering camera stands; false while there is none.
    virtual bool get_position(NiPoint3& position) const
    {
        (void)position;
        return false;
    }
};

// The match's sends to the other client; the in-match protocol implements them.
class fb_match_network
{
public:
    virtual ~fb_match_network() {}
    // Whether the network is initialised; one without a life cycle of its own always is.
    virtual bool is_initialized() const { return true; }
    // The scorer travels by player id; the network finds the squad id for the server's text.
    virtual void send_goal(float t, int team, int scorer_id, int score, int other_score) = 0;
    virtual void send_off_field(float t, int team, const NiPoint3& position) = 0;
    virtual void send_offence(float t, int player_id, const NiPoint3& position, int offence_type) = 0;
    virtual void send_end_game(float t, int reason) = 0;
    virtual void send_end_match(float t, int first, int second) = 0;
    virtual void send_play(float t) = 0;
    virtual void send_corner(float t, int team, const NiPoint3& position) = 0;
    virtual void send_goal_kick(float t, int team, const NiPoint3& position) = 0;
    virtual void send_keeper_has_ball(float t, int team, const NiPoint3& position) = 0;
    virtual void send_penalty(float t, int team) = 0;
    virtual void send_penalty_shot_taken(float t, int team) = 0;
    virtual void send_turn_team(float t, int team) = 0;
    virtual void send_ball_owner(float t, int player_id) = 0;
    // A duel's result; extra is the record's extra word, bit for bit.
    virtual void send_conflict_resolved(float t, int type, int card_id, int acting_id, int other_id,
                                        const NiPoint3& point_a, const NiPoint3& point_b, int outcome,
                                        uint32_t extra) = 0;
    // A player's new form for the server; the network finds the squad id.
    virtual void send_form(int player_id, int form) = 0;
    virtual void send_clock_start(float t, int value) = 0;
    virtual void clear_clock_start() = 0;
};

class fb_match_application
{
public:
    virtual ~fb_match_application() {}
    virtual void switch_state(int state_id) = 0;
    // A side wrote a coach or medic card (or a substitution) that is not quiet: the
    // application shows it. The first and second player ids are -1 when none.
    virtual void team_card_played(int card_id, int team_index, int first_id, int second_id, float t)
    {
        (void)card_id;
        (void)team_index;
        (void)first_id;
        (void)second_id;
        (void)t;
    }
};
