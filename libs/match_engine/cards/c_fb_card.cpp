/*
 * Builds a card in two steps: the constructor leaves it neutral under its id, and fill then copies
 * one effect definition into it, turning the definition's words into ids through the vocabulary
 * lookups. Filling again replaces everything but the id.
 */
#include "libs/match_engine/cards/c_fb_card.h"

#include "libs/match_engine/cards/fb_card_vocabulary.h"

#include "libs/gamedata/cards/CardEffectDef.h"

namespace
{
// The effect table keeps the duration between shoot and accuracy; the card keeps it last.
void copy_values(float (&to)[FB_CARD_VALUES], const CardEffectValues& from)
{
    to[0] = from.speed;
    to[1] = from.attack;
    to[2] = from.defense;
    to[3] = from.stamina;
    to[4] = from.stealth;
    to[5] = from.shoot;
    to[6] = from.accuracy;
    to[7] = from.stunresist;
    to[8] = from.vorm;
    to[FB_CARD_DURATION] = from.duration;
}
} // namespace

// Until fill runs, type is -1, the same value an unknown type name gives, while the zeros in side
// effect, target and power level already read as none, all and normal.
c_fb_card::c_fb_card(int card_id)
    : id(card_id)
    , type(-1)
    , side_effect(0)
    , target(0)
    , power_level(0)
    , conquer_ball(false)
    , attack()
    , bonus()
    , malus()
    , duration_active(0.0f)
    , duration_ready(0.0f)
    , action_radius(0.0f)
    , minimum_action_radius(0.0f)
    , effect_radius(0.0f)
    , use_delay(0.0f)
{
    // Qualified because the card's own name member hides the log name of the base class.
    c_xni_debug::name = "c_fb_card";
}

QNVString c_fb_card::get_image_path(int index) const
{
    QNVString path("data\\game\\graphics\\cards\\");
    if (index >= 0 && index < 4)
        path += image_names[index];
    return path;
}

void c_fb_card::fill(const QNVString& card_name, const CardEffectDef& effect)
{
    name = card_name;
    duration_active = effect.duration_active;
    duration_ready = effect.duration_ready;
    action_radius = effect.action_radius;
    minimum_action_radius = effect.minimum_action_radius;
    effect_radius = effect.effect_radius;
    conquer_ball = effect.conquer_ball != 0;
    use_delay = effect.use_delay;
    // An unknown word is stored as -1 without a log line or a failure, so readers of these four
    // ids must expect it.
    type = lookup_card_type(effect.type);
    side_effect = lookup_side_effect(effect.side_effect);
    target = lookup_target(effect.target);
    power_level = lookup_power_level(effect.power_level);
    image_names[0] = effect.gfx_normal;
    image_names[1] = effect.gfx_selected;
    image_names[2] = effect.gfx_disabled;
    image_names[3] = effect.gfx_thumb;
    copy_values(attack, effect.attack_values);
    copy_values(bonus, effect.bonus_values);
    copy_values(malus, effect.malus_values);
}
