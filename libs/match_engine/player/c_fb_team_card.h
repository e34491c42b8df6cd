// c_fb_team_card: a coach or medic card (or the substitution) bound to a side. Playing it
// writes a team card command that both clients hold; when the command falls due each client
// applies the card: bonus and malus on one player or on the side's field players, the attack
// part on the other side, the intimidation flag or the pending substitute bonus.
#pragma once

#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/player/fb_card_effects.h"

class c_fb_player;
class c_fb_team;

enum
{
    TEAM_CARD_READY = 0,
    TEAM_CARD_REQUESTED = 1,
    TEAM_CARD_RUNNING = 3,
};

class c_fb_team_card : public CAppRC
{
public:
    explicit c_fb_team_card(c_fb_card* card);

    virtual int set_initialized();
    virtual int on_idle(float t, int previous_state);
    // Requests the card: state 1, then the side's card command (sent).
    virtual int use(float t, c_fb_player* first, c_fb_player* second);

    // Binds the card to a side: not in use, ready, no uses.
    void set_team(c_fb_team* team);
    void set_uses(int n) { m_uses = n; }
    // Lowers the uses by n (16 bits), never below 0; answers what is left.
    int consume(int n);
    int get_uses() const { return m_uses; }
    // Played by the local user: in use, then `use`.
    int activate(float t, c_fb_player* first, c_fb_player* second);
    int update(float t);
    // The card's effect on the player, or by card id on the side.
    int apply(float t, c_fb_player* player);
    // The attack part on every occupied field slot of the given side.
    int apply_attack(float t, c_fb_team* team);
    // Writes again the conditions alone that `apply` wrote from t (and `apply_attack` on the
    // opponents, when given), after a stop before t cleared them.
    int restore_conditions(float t, c_fb_player* player, c_fb_team* opponents);
    int get_progress_at(float t) const { return m_progress.at(t); }

    CAppRCPtr<c_fb_card> get_card() const { return m_card; }
    c_fb_team* get_team() const { return m_team; }
    c_fb_player* get_target() const { return m_target; }
    int get_state() const { return m_state; }
    bool is_in_use() const { return m_in_use; }
    // A stand-in made on the other client for a command of this side: it does not report a
    // form it lifts, as the owner's client does, so that the server hears it once.
    void set_stand_in() { m_reports_form = false; }

private:
    bool ready_to_act() const;
    void bonus_and_malus(float t, c_fb_player& player);
    // The players of its own side the card works on, into out (room for the field slots):
    // the one player given, else by card id; none for a card that only sets a flag.
    int own_targets(c_fb_player* player, c_fb_player** out);

    bool m_in_use;
    CAppRCPtr<c_fb_card> m_card;
    c_fb_team* m_team;     // not owned
    c_fb_player* m_target; // not owned
    int m_state;
    int m_uses;
    fb_card_progress m_progress;
    bool m_reports_form;
};

// Applies a team card command that fell due on the side (card id, first player, quiet flag):
// with the side's own card on the client that controls it, else with a temporary card made
// from the match's card of that id. The substitution is not applied here.
int fb_apply_team_card_command(c_fb_team& team, const kf_cmd_t& command, bool own);
// The conditions alone of such a command that already ran, written again (see
// `c_fb_team_card::restore_conditions`).
int fb_restore_team_card_conditions(c_fb_team& team, const kf_cmd_t& command, bool own);
