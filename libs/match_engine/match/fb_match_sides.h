// A match's sides and rules as every machine that holds the match sets them up (both clients
// and a replay of the relay's recording), after the match's reset: both sides from the club
// records handed over for the match, each with its club's tactic, team 0 first (the players'
// default properties are drawn from the match's generator as the sides are set up), and the
// rules of the lobby the match was started from.
#pragma once

class c_account_data;
class c_fb_match;
struct c_tactic;

// Lobby kinds as the lobby client names them.
enum
{
    FB_LOBBY_FREE_PLAY = 0,
    FB_LOBBY_TOURNAMENT = 1,
    FB_LOBBY_COMPETITION = 2,
    FB_LOBBY_TRADE = 3,
};

struct fb_match_rules
{
    bool finals = false;
    bool competition = false;
    bool sudden_death = false;
};
// A tournament's match is a final, a competition's a competition match; no match starts in
// sudden death.
fb_match_rules fb_rules_for_lobby(int lobby_kind);

// Sets team 0 up from clubs[0] with tactics[0], then team 1 (fb_set_up_team), and the match's
// rules; 0, or the first side's failure.
int fb_set_up_match_sides(c_fb_match& match, c_account_data* const clubs[2], const c_tactic* const tactics[2],
                          const fb_match_rules& rules);
