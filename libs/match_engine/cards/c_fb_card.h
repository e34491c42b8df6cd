// c_fb_card: one card that can be played in a match (move, medic or coach card, the
// substitution or an automatic duel card): its kind and target as ids, its power level and
// three sets of property changes with their durations, radii and timings.
#pragma once

#include "libs/match_engine/objects/CAppRC.h"

#include "libs/foundation/text/QNVString.h"

class CardEffectDef;

// Card id ranges.
const int FB_CARD_AUTO_STEAL = 1000;
const int FB_CARD_KEEPER_STEAL = 1001;
const int FB_CARD_MEDIC_BASE = 10000;
const int FB_CARD_COACH_BASE = 20000;
const int FB_CARD_SUBSTITUTION = 20007;

// Index of the duration in a set of property changes; 0..8 are the player properties.
const int FB_CARD_DURATION = 9;
const int FB_CARD_VALUES = 10;

class c_fb_card : public CAppRC
{
public:
    explicit c_fb_card(int card_id);

    // "data\game\graphics\cards\" followed by image name index (0 normal, 1 selected,
    // 2 disabled, 3 thumbnail); the folder alone for a bad index.
    QNVString get_image_path(int index) const;
    // Fills the card from an effect definition under the given name.
    void fill(const QNVString& card_name, const CardEffectDef& effect);

    int id;
    QNVString name;
    QNVString image_names[4];
    int type;
    int side_effect;
    int target;
    int power_level;
    bool conquer_ball;
    float attack[FB_CARD_VALUES]; // changes on opponents
    float bonus[FB_CARD_VALUES];  // changes on the card's own players
    float malus[FB_CARD_VALUES];  // changes on the card's own players after the bonus
    float duration_active;
    float duration_ready;
    float action_radius;
    float minimum_action_radius;
    float effect_radius;
    float use_delay;
};
