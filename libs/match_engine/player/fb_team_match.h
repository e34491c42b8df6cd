// What a side and its footballers need of the match around them: field, ball, clock, state,
// the other side's players, the in-match network, the random numbers, the action machines and
// AIs, the cards, and the local user. The match implements it; tests record through fakes.
#pragma once

#include <memory>

class c_fb_ball;
class c_fb_card;
class c_fb_field;
class c_fb_player;
class c_fb_random;
class c_fb_team;
class fb_match_context;
class fb_player_actions;
class fb_player_ai;
class fb_player_network;
class kf_cmd_t;

class fb_team_match
{
public:
    virtual ~fb_team_match() {}
    // The match context of this client (fb_match_context.h).
    virtual fb_match_context& context() = 0;
    // None: no formation spots and no goal areas.
    virtual c_fb_field* get_field() = 0;
    // None: nobody holds the ball.
    virtual c_fb_ball* get_ball() = 0;
    // The in-match network; none refuses every command write.
    virtual fb_player_network* network() = 0;
    virtual c_fb_random& random() = 0;
    virtual float get_period_duration() = 0;
    // The match clock's current time.
    virtual float current_time() = 0;
    virtual int get_state_at(float t) = 0;
    // Whether the match state at t is one in which the keepers watch the ball and the players
    // (the match reads it from its state table).
    virtual bool keeper_watches_at(float t) = 0;
    virtual int get_period_kind_at(float t) = 0;
    virtual c_fb_team* get_team(int index) = 0;
    // The player of either side with that id, or none.
    virtual c_fb_player* get_player(int player_id) = 0;
    // The local user's side, -1 without a local user.
    virtual int local_user_team() = 0;
    // None: commands wait unexecuted.
    virtual fb_player_actions* actions() = 0;
    // A new AI of that kind for the player, or none.
    virtual std::unique_ptr<fb_player_ai> make_ai(int kind, c_fb_player& player) = 0;
    // The match card of that id, or none.
    virtual const c_fb_card* get_card(int card_id) = 0;
    // A substitution was made; the local user's selection follows the newcomer.
    virtual void substituted(int team_index, int outgoing_id, int incoming_id, float t) = 0;
    // A coach or medic card command of the team fell due and the side applied its effects
    // (own: the side is the local user's); the match shows the card.
    virtual void apply_team_card(c_fb_team& team, const kf_cmd_t& command, bool own) = 0;
    // A move card (below 1000) was played on the player, not stopped.
    virtual void card_played(c_fb_player& player, int card_id, float t)
    {
        (void)player;
        (void)card_id;
        (void)t;
    }
    // A team-card command that is not quiet was written for the side at t (own or received).
    virtual void team_card_played(c_fb_team& team, int card_id, int first_id, int second_id, float t)
    {
        (void)team;
        (void)card_id;
        (void)first_id;
        (void)second_id;
        (void)t;
    }
    // The start of a state prepared here, which deleted the players' commands after it, whose
    // opening (PCMD_VOID_OPENING) holds t; -1 without one.
    virtual float voiding_state_start(float t)
    {
        (void)t;
        return -1.0f;
    }
    // The start of the first state after t prepared here, whose preparation deleted the players'
    // commands and the ball's after its start; -1 without one.
    virtual float prepared_cut_after(float t)
    {
        (void)t;
        return -1.0f;
    }
    // Whether a ball write for t, made for an event at s, falls after the start of a state
    // prepared here since s: a client that prepared the state after the event deleted the
    // write with the state's cancel, so it is not made here either.
    bool cut_by_prepared_state(float s, float t)
    {
        const float cut = prepared_cut_after(s);
        return cut >= 0.0f && t > cut;
    }
    // A card lifted the player's base form to the new value: the server hears of it.
    virtual void form_lifted(int player_id, int form)
    {
        (void)player_id;
        (void)form;
    }
    // A special shot was played (on), or a move card's untargeted play begins (off): the ball's
    // spark trail on screen.
    virtual void special_shot(bool on) { (void)on; }
    // The local user's assist-target marker for a move card (see fb_match_user).
    virtual void mark_card_target(const void* card, c_fb_player& target, float inner, float outer)
    {
        (void)card;
        (void)target;
        (void)inner;
        (void)outer;
    }
    virtual void unmark_card(const void* card) { (void)card; }
    // The game clock's last step of match time (0 without a clock).
    virtual float last_clock_step() { return 0.0f; }
};
