// A scripted user at one client of a simulated match. It steers its side as a person at the
// keyboard does: it keeps a selected player, and at the moments a person would click it writes
// the same player commands the local user's clicks write (runs, passes with the receiver
// waiting, shots, throw-ins and set-piece kicks, all at the command lead time and sent), plays
// move cards on the steered player (a tackle card as soon as the other side's man on the ball is
// close enough for it), the keeper's cards before the other side shoots, coach
// cards, a medic card and a substitution as the card slots do.
// Its choices come from a generator of its own, seeded per side; it only acts on its own
// client, and nothing it decides is shared except through those commands.
#pragma once

#include "libs/match_engine/player/c_fb_player_card.h"
#include "libs/match_engine/player/c_fb_team_card.h"
#include "libs/match_engine/match/fb_match_outside.h"
#include "libs/match_engine/objects/c_fb_random.h"

#include "libs/engine/core/math/NiPoint3.h"

#include <cstdint>
#include <vector>

class c_fb_match;
class c_fb_player;
class c_fb_team;

// What the user did, counted (for the simulator's summary and the tests).
struct matchsim_user_counts
{
    int runs = 0;
    int passes = 0;
    int shots = 0;
    int clearances = 0;
    int set_pieces = 0;
    int move_cards = 0;
    int tackle_cards = 0; // of the move cards, those played on the man on the ball
    int medic_cards = 0;
    int coach_cards = 0;
    int substitutions = 0;
};

class matchsim_user : public fb_match_user
{
public:
    // The user's side and the seed of its generator (the simulator derives it from the match's
    // seed and the side).
    matchsim_user(int team, uint32_t seed);

    void bind(c_fb_match* match) { m_match = match; }
    // A user who is switched off leaves the side to its AIs: no input actions, no decisions.
    void set_enabled(bool on) { m_enabled = on; }
    // One frame of the user at the match time t, before the match's own update (as the game
    // state runs its user first).
    void update(float t);
    const matchsim_user_counts& counts() const { return m_counts; }
    int mode() const { return m_mode; }

    // fb_match_user
    int get_team() const override { return m_team; }
    void set_action(int on) override;
    void set_mode(int mode) override { m_mode = mode; }
    void show_mouse_pointer() override {}
    bool has_input_action(int id) const override;
    bool trigger_input_action(int id, int flags) override;

private:
    c_fb_team* team();
    void select(float t, c_fb_player* player, float from = -1.0f);
    c_fb_player* keep_selection(float t, c_fb_player* holder);
    bool busy(float t, c_fb_player& player);
    float command_time(float t);
    bool chance(int percent) { return m_random.next_below(100) < percent; }
    NiPoint3 attacked_goal_point(float t, float height, float wide);
    float distance_to_attacked_goal(float t, const NiPoint3& p);
    c_fb_player* pick_receiver(float t, c_fb_player& passer, bool forward);
    c_fb_player* team_slot(int index);

    void with_ball(float t, c_fb_player& holder);
    // Under pressure near his own goal: the man on the ball kicks it out of danger.
    bool clear(float t, c_fb_player& holder);
    void defend(float t, c_fb_player& selected, c_fb_player& holder);
    void chase_loose_ball(float t, c_fb_player& selected);
    void set_piece(float t, c_fb_player& taker, c_fb_player* receiver);
    void penalty(float t, c_fb_player& taker);
    void pass(float t, c_fb_player& passer, c_fb_player& receiver);
    void shoot(float t, c_fb_player& shooter);
    bool play_move_card(float t, c_fb_player& player, bool attacking);
    // A tackle card of the steered player's, once the other side's man on the ball is within its
    // reach.
    bool tackle(float t, c_fb_player& selected, c_fb_player& holder);
    // One of the own keeper's defence cards, while the other side's man on the ball may shoot.
    bool play_keeper_card(float t, c_fb_player& holder);
    // A random one of the cards, unless one of them is armed or running or the player is busy.
    bool play_card_of(float t, c_fb_player& player, const std::vector<CAppRCPtr<c_fb_player_card>>& cards);
    // Whether the player may play a card of the list now: not while he is busy in a duel or an
    // action, nor while one of them is armed or running.
    bool may_play_card(float t, c_fb_player& player, const std::vector<CAppRCPtr<c_fb_player_card>>& cards);
    // That card, once `may_play_card` allowed its list: when it is idle and its delay passed.
    bool play_chosen_card(float t, c_fb_player_card& card);
    void play_team_cards(float t, c_fb_player* selected);
    // The first ready one of the side's team cards, on the target player or the whole side.
    bool play_team_card(float t, const std::vector<CAppRCPtr<c_fb_team_card>>& cards, c_fb_player* target);

    int m_team;
    bool m_enabled = true;
    c_fb_match* m_match = nullptr; // not owned
    c_fb_random m_random;
    int m_action = 0;
    int m_mode = 0;
    // An input action the match pressed for the user (the set-piece and penalty time-outs).
    int m_forced_action = -1;
    float m_next_decision = 0.0f;
    // The start of the restart whose kick the user took and its taker: one kick per restart and taker.
    float m_restart_kicked = -1.0f;
    int m_restart_kicker = -1; // who took it: a later holder of the ball may take it again
    float m_last_command_time = 0.0f;
    float m_last_command_lead = 0.0f;
    // When the medic card, the next coach card and the substitution are due, drawn at the first
    // decision.
    float m_medic_after = -1.0f;
    float m_coach_after = -1.0f;
    float m_substitute_after = -1.0f;
    matchsim_user_counts m_counts;
};
