// The sides of a simulated match as the game sets them up: the card database read from our
// game data's card tables, the match's card lists built from it, and one club record per side
// (a squad of fourteen from the player cards with move cards in their slots, a line-up, a
// formation and two coach slots), which the match's sides take as the game state hands them
// over: squad and formation, the coach cards (one substitution each) and a medic card.
#pragma once

#include "libs/match_engine/player/c_fb_cardlist.h"

#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/tactics/c_tactics_table.h"

#include <memory>
#include <string>

class c_fb_team;

// The card database and the match's card lists of one client.
class matchsim_cards
{
public:
    // Reads the card tables of the folder (cardeffects.dat, movecards.dat, playercards.dat,
    // doctorcards.dat, coachcards.dat); false with the reason when one is missing or refused.
    bool load(const std::string& folder, std::string& error);
    const SoccerDatabase& database() const { return m_database; }
    const fb_match_cards& match_cards() const { return m_cards; }

private:
    SoccerDatabase m_database;
    fb_match_cards m_cards;
};

// One side's club: "Home" or "Away" in 4-4-2, its squad from the player cards in table order
// (keepers in goal and on the bench first), the move cards shared out between the players
// (the cards of their own position first, so the keepers carry the keeper's cards), coach
// cards in the coach slots (the two sides bring different ones).
class matchsim_club
{
public:
    matchsim_club(const SoccerDatabase& database, int side);
    ~matchsim_club();
    matchsim_club(const matchsim_club&) = delete;
    matchsim_club& operator=(const matchsim_club&) = delete;

    c_account_data& record() { return m_club; }
    const c_tactic& tactic() const { return m_tactic; }
    // The side takes the club: fb_set_up_team, then the coach cards of the slots and the first
    // medic card with two uses. 0, or the set-up's failure.
    int set_up(c_fb_team& team);

private:
    c_tactic m_tactic;
    c_account_data m_club;
    int m_medic_number = 0;
};
