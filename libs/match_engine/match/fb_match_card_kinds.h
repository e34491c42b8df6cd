// The kinds of match card the duels and their records tell apart, by card id.
#pragma once

namespace fb_match_card_kinds
{
inline bool in_range(int v, int low, int high)
{
    return v >= low && v <= high;
}

// Cards that act on the players around the acting one.
inline bool is_group_card(int id)
{
    return id == 1 || id == 66 || id == 69 || id == 84;
}

inline bool is_snitch_card(int id)
{
    return id == 11 || id == 12;
}

// Cards that act on a whole side.
inline bool is_team_card(int id)
{
    return in_range(id, 41, 50) || id == 81;
}
} // namespace fb_match_card_kinds
