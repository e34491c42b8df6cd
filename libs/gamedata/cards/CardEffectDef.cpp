/*
 * Reads one row of the effect table into a CardEffectDef. A row needs a table and a non-blank
 * EffectString; the other columns are read with 0 or an empty string as their default. The attack,
 * bonus and malus groups share one reader, which builds their column names from a prefix.
 */
#include "libs/gamedata/cards/CardEffectDef.h"

#include "libs/foundation/tables/QNVTextTable.h"

namespace
{

float ReadFloat(const QNVTextTable* aTable, int aRow, const QNVString& aColumn)
{
    return aTable->GetFloatByName(aRow, aColumn, 0.0f);
}

QNVString ReadText(const QNVTextTable* aTable, int aRow, const char* aColumn)
{
    return aTable->GetStringByName(aRow, aColumn, QNVString());
}

} // namespace

CardEffectValues::CardEffectValues()
    : speed(0)
    , attack(0)
    , defense(0)
    , stamina(0)
    , stealth(0)
    , shoot(0)
    , duration(0)
    , accuracy(0)
    , stunresist(0)
    , vorm(0)
{
}

void CardEffectValues::ReadRow(const QNVTextTable* aTable, int aRow, const char* aPrefix)
{
    static const char* const kNames[] = {"_speed", "_attack",   "_defense",  "_stamina",    "_stealth",
                                         "_shoot", "_duration", "_accuracy", "_stunresist", "_vorm"};
    // Pairs with kNames by index, so both arrays and the count of 10 must change together. With
    // the prefix "attack", i = 3 reads "attack_stamina" into stamina.
    float* const fields[] = {&speed, &attack,   &defense,  &stamina,    &stealth,
                             &shoot, &duration, &accuracy, &stunresist, &vorm};
    for (int i = 0; i < 10; ++i)
        *fields[i] = ReadFloat(aTable, aRow, QNVString(aPrefix) + kNames[i]);
}

CardEffectDef::CardEffectDef()
    : duration_active(0)
    , duration_ready(0)
    , action_radius(0)
    , minimum_action_radius(0)
    , effect_radius(0)
    , conquer_ball(0)
    , use_delay(0)
{
}

bool CardEffectDef::ReadRow(const QNVTextTable* aTable, int aRow)
{
    // Has to come first, because the cell readers use aTable without a check.
    if (!aTable)
        return false;
    // Trimmed before the test, so a cell of blanks is refused like an empty one. On refusal the
    // other fields keep their earlier values.
    EffectString = ReadText(aTable, aRow, "EffectString").Trim();
    if (EffectString.IsEmpty())
        return false;
    duration_active = ReadFloat(aTable, aRow, "duration_active");
    duration_ready = ReadFloat(aTable, aRow, "duration_ready");
    action_radius = ReadFloat(aTable, aRow, "action_radius");
    minimum_action_radius = ReadFloat(aTable, aRow, "minimum_action_radius");
    effect_radius = ReadFloat(aTable, aRow, "effect_radius");
    conquer_ball = aTable->GetIntByName(aRow, "conquer_ball", 0);
    type = ReadText(aTable, aRow, "type");
    side_effect = ReadText(aTable, aRow, "side_effect");
    target = ReadText(aTable, aRow, "target");
    power_level = ReadText(aTable, aRow, "power_level");
    gfx_normal = ReadText(aTable, aRow, "gfx_normal");
    gfx_selected = ReadText(aTable, aRow, "gfx_selected");
    gfx_disabled = ReadText(aTable, aRow, "gfx_disabled");
    gfx_thumb = ReadText(aTable, aRow, "gfx_thumb");
    attack_values.ReadRow(aTable, aRow, "attack");
    bonus_values.ReadRow(aTable, aRow, "bonus");
    malus_values.ReadRow(aTable, aRow, "malus");
    // Shares the malus prefix but is a text outside the ten numeric suffixes, so it is read on its
    // own.
    malus_effect = ReadText(aTable, aRow, "malus_effect");
    use_delay = ReadFloat(aTable, aRow, "use_delay");
    return true;
}
