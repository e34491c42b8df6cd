// c_fb_player_card: a move card carried by a footballer. The local user arms it; it picks a
// target, waits until the target is in range and then writes a card command that both
// clients hold, a command lead ahead, with the player commands of its move on the client that
// controls its player (a duel's result plays it at once and acts when it falls due). When the
// command falls due the card gives its player, on both clients, its bonus and, after it, its
// malus. Its progress (0..100) shows the countdown, the run and the recovery.
#pragma once

#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/player/fb_card_effects.h"

#include "libs/engine/core/math/NiPoint3.h"

class c_fb_player;
class c_fb_team;

enum
{
    PLAYER_CARD_IDLE = 0,
    PLAYER_CARD_ARMED = 1,
    PLAYER_CARD_ACTIVE = 2,
    PLAYER_CARD_ENDED = 3,
};

// Card types of the vocabulary that decide how a card picks its target and acts.
enum
{
    FB_CARD_TYPE_LAST_FIXED = 6,
    FB_CARD_TYPE_ATTACK = 9,
    FB_CARD_TYPE_DEFEND = 10,
    FB_CARD_TYPE_ASSIST = 11,
    FB_CARD_TYPE_NONE = 14,
};

class c_fb_player_card : public CAppRC
{
public:
    explicit c_fb_player_card(c_fb_card* card);

    virtual int set_initialized();
    virtual int on_idle(float t, int previous_state);
    // Arms an idle card (the user played it): at once when forced or without countdown.
    virtual int activate(float t, bool forced);

    void set_owner(c_fb_player* owner);
    int update(float t);
    // The card command fell due, with or without a known target; judged is the record's value
    // (PCARD_PLAYED, PCARD_MISSED: the writer's judgement of the move's condition; PCARD_DUEL:
    // judged here).
    void play(float t, c_fb_player* target, int judged);
    void play_untargeted(float t);
    // An active card ends (recovers); false when it was not active.
    bool finish();
    bool same_type_as(const c_fb_player_card& other) const;
    // Bonus cards (shoes, socks, ...) stay as they are when the other client's commands arrive.
    bool is_fixed() const;

    // The other client's card: its info command arms it on a target, its card command runs it.
    void mirror_info(c_fb_player* target, int card_id, float start);
    void mirror_play(int card_id);

    CAppRCPtr<c_fb_card> get_card() const { return m_card; }
    int get_progress_at(float t) const { return m_progress.at(t); }
    int get_state() const { return m_state; }
    c_fb_player* get_owner() const { return m_owner; }
    c_fb_player* get_target() const { return m_target; }
    int get_mirrored_card_id() const { return m_mirrored_id; }

    bool in_use; // set where the local user plays the card

private:
    bool acts_here() const;
    c_fb_team* opposing_team() const;
    c_fb_player* select_target(float t, bool instant);
    c_fb_player* armed_candidate(float t);
    // Writes the user's card command on the target (or none) the command lead after the frame
    // at t, as his other commands start, so that it reaches the other client before it falls
    // due there, and the move's commands for that start; the card waits for it, armed.
    int request(float t, c_fb_player* target);
    void start_recovery(float t);
    // Whether the move's condition on the ball's owner holds (true for moves without one).
    bool condition_holds(float t, c_fb_player& target);
    // The owner's commands for the move; false when it issues none.
    bool act_targeted(float t, c_fb_player& target);
    bool act_untargeted(float t);
    // Cards 24..30 and 71..73: their play sets the ball's special-shot flag (its trail).
    bool is_special_shot() const;
    // The local user's assist-target marker moves to the target, with this card's radii.
    void show_target(c_fb_player& target);
    NiPoint3 random_goal_point(float t, float height);

    CAppRCPtr<c_fb_card> m_card;
    c_fb_player* m_owner;  // not owned
    c_fb_player* m_target; // not owned
    NiPoint3 m_target_point;
    int m_state;
    int m_mirrored_id;
    float m_mirrored_start;
    float m_requested_start; // of the card command the card waits for, -1 for none
    bool m_acted_ahead;      // the request wrote the move's commands
    fb_card_progress m_progress;
};

// The player card for a match card by its type, or none (no card, type -1 or "none").
c_fb_player_card* fb_make_player_card(c_fb_card* card);
