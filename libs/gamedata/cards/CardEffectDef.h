// CardEffectDef: the in-match behaviour of a named card effect, one row of the effect table.
#pragma once

#include "libs/foundation/text/QNVString.h"

class QNVTextTable;

// Ten attribute changes, in the effect table's column order.
struct CardEffectValues
{
    CardEffectValues();
    // Reads the columns "<prefix>_speed" ... "<prefix>_vorm".
    void ReadRow(const QNVTextTable* aTable, int aRow, const char* aPrefix);

    float speed;
    float attack;
    float defense;
    float stamina;
    float stealth;
    float shoot;
    float duration;
    float accuracy;
    float stunresist;
    float vorm;
};

class CardEffectDef
{
public:
    CardEffectDef();

    // False for no table or an empty EffectString.
    bool ReadRow(const QNVTextTable* aTable, int aRow);

    QNVString EffectString; // the effect's name and key
    float duration_active;
    float duration_ready;
    float action_radius;
    float minimum_action_radius;
    float effect_radius;
    int conquer_ball;
    QNVString type;
    QNVString side_effect;
    QNVString target;
    QNVString power_level;
    QNVString gfx_normal;
    QNVString gfx_selected;
    QNVString gfx_disabled;
    QNVString gfx_thumb;
    QNVString malus_effect;
    CardEffectValues attack_values;
    CardEffectValues bonus_values;
    CardEffectValues malus_values;
    float use_delay;
};
