/*
 * Turns a lobby kind into match rules and prepares both sides of a match; the rules reach the
 * match only after both sides were set up.
 */
#include "libs/match_engine/match/fb_match_sides.h"

#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/player/fb_team_setup.h"

fb_match_rules fb_rules_for_lobby(int lobby_kind)
{
    fb_match_rules rules;
    rules.finals = lobby_kind == FB_LOBBY_TOURNAMENT;
    rules.competition = lobby_kind == FB_LOBBY_COMPETITION;
    return rules;
}

int fb_set_up_match_sides(c_fb_match& match, c_account_data* const clubs[2], const c_tactic* const tactics[2],
                          const fb_match_rules& rules)
{
    int status = 0;
    for (int team = 0; team < 2; ++team)
    {
        // Team 1 is set up even when team 0 fails: results 3 and 5 answer 3, results 0 and 5
        // answer 5.
        const int side = fb_set_up_team(match.get_team(team), clubs[team], tactics[team]);
        if (status == 0)
            status = side;
    }
    match.finals = rules.finals;
    match.competition = rules.competition;
    match.sudden_death = rules.sudden_death;
    return status;
}
