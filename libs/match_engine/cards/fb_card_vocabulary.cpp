/*
 * Translates the words of a card effect into the integer ids a card stores. Each public lookup
 * hands its own table to one shared linear search. The ids are written out beside the names, so
 * the order of the entries carries no meaning.
 */
#include "libs/match_engine/cards/fb_card_vocabulary.h"

#include <cstddef>
#include <cstring>

namespace
{
struct entry
{
    const char* name;
    int id;
};

// Here none is 14 and 0 is a real type, bonus_shoe, so a zero type must not be read as no type.
const entry kTypes[] = {
    {"none", 14},          {"bonus_shoe", 0},     {"bonus_sox", 1},    {"bonus_shorts", 2},
    {"bonus_shirt", 3},    {"bonus_bracelet", 4}, {"bonus_armor", 5},  {"bonus_gloves", 6},
    {"bonus_opponent", 7}, {"bonus_user", 8},     {"attack", 9},       {"defend", 10},
    {"assist", 11},        {"ball_attack", 12},   {"ball_assist", 13},
};
const entry kSideEffects[] = {
    {"none", 0},         {"confuse", 1},         {"stun", 2},           {"knock_out", 3},
    {"boostspeed", 4},   {"boostattack", 5},     {"boostdefense", 6},   {"booststamina", 7},
    {"booststealth", 8}, {"boostshoot", 9},      {"boostaccuracy", 10}, {"booststunresist", 11},
    {"boostsniper", 12}, {"boostmandekker", 13},
};
// The name "closest free" has a space where the others use underscores, and matches only in that
// form.
const entry kTargets[] = {
    {"all", 0},     {"closest", 1},      {"ball_owner", 2},   {"defender", 3},  {"midfield", 4},
    {"striker", 5}, {"nearest_goal", 6}, {"closest free", 7}, {"assistant", 8},
};
const entry kPowerLevels[] = {
    {"normal", 0}, {"super", 1}, {"mega", 2}, {"coach", 3}, {"medic", 4},
};

// N is deduced from the array, so a table can grow without a separate count.
template <std::size_t N>
int lookup(const entry (&table)[N], const QNVString& text)
{
    for (const entry& e : table)
        if (std::strcmp(e.name, text.c_str()) == 0)
            return e.id;
    return -1;
}
} // namespace

int lookup_card_type(const QNVString& text)
{
    return lookup(kTypes, text);
}

int lookup_side_effect(const QNVString& text)
{
    return lookup(kSideEffects, text);
}

int lookup_target(const QNVString& text)
{
    return lookup(kTargets, text);
}

int lookup_power_level(const QNVString& text)
{
    return lookup(kPowerLevels, text);
}
