// What a match state allows of the user's cards (one part of the HUD's row for the state, in
// hud_states.cpp): the cards that may be played, the substitution, the kick-off card and
// whether a move card played in it is forced.
#pragma once

class c_fb_card;
class c_game_menu_hud;

inline bool hud_card_in(int id, int low, int high)
{
    return id >= low && id <= high;
}

// A card the user would play on a player: its number and definition (none if unknown),
// whether the player's side takes the restart, whether the card acts by distance to the goal
// (ranged) and whether the player stands within that distance.
struct hud_card_play
{
    int id;
    const c_fb_card* card;
    bool own;
    bool ranged;
    bool in_range;
};

enum hud_substitution
{
    HUD_SUBSTITUTE_NEVER,
    HUD_SUBSTITUTE_ALWAYS,
    HUD_SUBSTITUTE_DEFENDING, // only the side that does not take the restart
};

struct hud_card_rules
{
    // Whether the card may be played at t; none: no card.
    bool (*allows)(const c_game_menu_hud& hud, float t, const hud_card_play& play) = nullptr;
    hud_substitution substitution = HUD_SUBSTITUTE_NEVER;
    bool kick_off_card = false; // the kick-off coach card, once a period has been played
    bool forced = false;        // a move card played in the state is forced
};
