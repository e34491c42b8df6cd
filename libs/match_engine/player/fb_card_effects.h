// What played cards do to footballers, and the progress (0..100) a card shows while it is
// armed, running or recovering. Shared by the cards played on players and on teams.
#pragma once

#include "libs/match_engine/timeline/kf_records.h"

class c_fb_card;
class c_fb_player;

// Match states in which cards run.
bool fb_is_card_play_state(int match_state);

// Progress over [start, end) from the value at start to the value at end: 0 before the start,
// 100 after the end whatever the values, else the interpolation truncated toward zero.
class fb_card_progress
{
public:
    fb_card_progress();
    void set(float start, float end, float from, float to);
    int at(float t) const;
    float end() const { return m_record.end; }

private:
    kf_float_t m_record;
};

// The bonus on a player from t: "Bonus State" and a boost condition for the bonus duration,
// each non-zero bonus value as a constant property effect. Medic cards that raise the form
// first lift a base form below 70 to 70; the lifted form is answered through `raised_form`
// (-1 when nothing was raised).
void fb_apply_card_bonus(const c_fb_card& card, c_fb_player& player, float t, bool raise_form,
                         float* raised_form);
// The malus on a player from s (after the bonus): each non-zero malus value as a constant
// property effect for the malus duration; with `with_condition`, a confuse, stun or knock-out
// side effect too.
void fb_apply_card_malus(const c_fb_card& card, c_fb_player& player, float s, bool with_condition);
// The attack part on an opponent from t for the attack duration: the confuse, stun or
// knock-out side effect and each non-zero attack value.
void fb_apply_card_attack(const c_fb_card& card, c_fb_player& player, float t);
// The conditions alone that the calls above write from t: the bonus's boost and the malus's
// harm after it on a player of the card's side, or the attack's harm on an opponent. A stop
// clears every condition from its start on; a card falling due after the stop writes these
// again, so that it holds whichever of the two this client ran first.
void fb_apply_card_conditions(const c_fb_card& card, c_fb_player& player, float t, bool opponent);
