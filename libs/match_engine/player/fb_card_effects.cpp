/*
 * Turns a card's bonus, malus and attack value sets into timed writes on one player: condition
 * records and constant property effects, with the length of each taken from that set's own
 * FB_CARD_DURATION entry. A card has a single side effect id, and its range decides which sets may
 * write it: a boost goes with the bonus, a harm with the malus or the attack. The condition
 * writers are shared by the full calls and by the one that writes conditions alone, so a second
 * writing matches the first. The progress class stands apart and only interpolates.
 */
#include "libs/match_engine/player/fb_card_effects.h"

#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/player/c_fb_player.h"

namespace
{
// Goes by numeric range, so a condition id inserted between these two enumerators counts as a
// boost.
bool is_boost(int side_effect)
{
    return side_effect >= COND_BOOST_SPEED && side_effect <= COND_BOOST_MANDEKKER;
}

bool is_harm(int side_effect)
{
    return side_effect >= COND_CONFUSED && side_effect <= COND_KO;
}

// The conditions a card writes: the bonus's boost from t, the malus's harm from s (after the
// bonus), the attack's harm on an opponent from t.
void bonus_condition(const c_fb_card& card, c_fb_player& player, float t)
{
    const float d = card.bonus[FB_CARD_DURATION];
    if (d > 0.0f && is_boost(card.side_effect))
        player.set_conditions(t, d, card.side_effect);
}

void malus_condition(const c_fb_card& card, c_fb_player& player, float s)
{
    const float m = card.malus[FB_CARD_DURATION];
    if (m > 0.0f && is_harm(card.side_effect))
        player.set_conditions(s, m, card.side_effect);
}

void attack_condition(const c_fb_card& card, c_fb_player& player, float t)
{
    const float a = card.attack[FB_CARD_DURATION];
    if (a > 0.0f && is_harm(card.side_effect))
        player.set_conditions(t, a, card.side_effect);
}

// Each non-zero value of a set as a constant effect over [t, t + duration).
void add_constant_effects(c_fb_player& player, const float* values, float t, float duration)
{
    // A set without a positive duration has no effect, even when its values are not zero.
    if (!(duration > 0.0f))
        return;
    for (int k = 0; k < PROP_COUNT; ++k)
        if (values[k] != 0.0f)
            player.add_property_effect(t, k, duration, values[k], values[k]);
}
} // namespace

bool fb_is_card_play_state(int match_state)
{
    switch (match_state)
    {
        case 5:
        case 11:
        case 12:
        case 13:
        case 15:
        case 19: return true;
        default: return false;
    }
}

fb_card_progress::fb_card_progress()
{
    set(0.0f, 0.0f, 0.0f, 0.0f);
}

void fb_card_progress::set(float start, float end, float from, float to)
{
    m_record.start = start;
    m_record.end = end;
    m_record.value_start = from;
    m_record.value_end = to;
}

int fb_card_progress::at(float t) const
{
    // With set(10, 20, 0, 50), t = 15 gives 25 and t = 20 still gives 50, but any later t gives
    // 100.
    if (t < m_record.start)
        return 0;
    if (t > m_record.end)
        return 100;
    float f = 0.0f;
    if (m_record.end != m_record.start && t > m_record.start)
        f = (t - m_record.start) / (m_record.end - m_record.start);
    return static_cast<int>(m_record.value_start + f * (m_record.value_end - m_record.value_start));
}

void fb_apply_card_bonus(const c_fb_card& card, c_fb_player& player, float t, bool raise_form,
                         float* raised_form)
{
    if (raised_form)
        *raised_form = -1.0f;
    const float d = card.bonus[FB_CARD_DURATION];
    if (d > 0.0f)
        player.set_bonus_state(t, d, card.power_level);
    bonus_condition(card, player, t);
    // Needs no bonus duration: the lift changes the base value itself and does not run out. The
    // card's form value only switches it on; a base form of 55 gets 15 added, one of 70 or more
    // stays.
    if (raise_form && card.bonus[PROP_VORM] != 0.0f)
    {
        const float form = player.get_base_property(PROP_VORM);
        if (form < 70.0f)
        {
            player.add_base_property(PROP_VORM, 70.0f - form);
            if (raised_form)
                *raised_form = player.get_base_property(PROP_VORM);
        }
    }
    add_constant_effects(player, card.bonus, t, d);
}

void fb_apply_card_malus(const c_fb_card& card, c_fb_player& player, float s, bool with_condition)
{
    if (with_condition)
        malus_condition(card, player, s);
    add_constant_effects(player, card.malus, s, card.malus[FB_CARD_DURATION]);
}

void fb_apply_card_attack(const c_fb_card& card, c_fb_player& player, float t)
{
    attack_condition(card, player, t);
    add_constant_effects(player, card.attack, t, card.attack[FB_CARD_DURATION]);
}

void fb_apply_card_conditions(const c_fb_card& card, c_fb_player& player, float t, bool opponent)
{
    if (opponent)
    {
        attack_condition(card, player, t);
        return;
    }
    bonus_condition(card, player, t);
    // Must equal the start the caller gave the malus: with t = 100 and a bonus of 20, the harm
    // begins at 120.
    malus_condition(card, player, t + card.bonus[FB_CARD_DURATION]);
}
