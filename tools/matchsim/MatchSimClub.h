// The sides of a simulated match as the game sets them up: the card database read from our
// game data's card tables, the match's card lists built from it, and one club record per side
// (a squad of fourteen from the player cards with move cards in their slots, a line-up, a
// formation and two coach slots), which the match's sides take as the game state hands them
// over: squad and formation, the coach cards (one substitution each) and a medic card.
#pragma once

#include "libs/match_engine/match/fb_match_sides.h"
#include "libs/match_engine/player/c_fb_cardlist.h"
#include "libs/match_engine/sim/fb_relay_recording.h"

#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/tactics/c_tactics_table.h"

#include <memory>
#include <string>

class c_fb_match;
class c_fb_team;

// The card database and the match's card lists of one client.
class matchsim_cards
{
public:
    // Reads the card tables of the folder (cardeffects.dat, movecards.dat, playercards.dat,
    // doctorcards.dat, coachcards.dat); false with the reason when one is missing or refused.
    bool load(const std::string& folder, std::string& error);
    // Reads them as the game client does: every card table in its order (card_tables.h) and
    // the tactics (tactics.dat), for clubs recorded from the game's matches.
    bool load_as_game(const std::string& folder, std::string& error);
    const SoccerDatabase& database() const { return m_database; }
    const fb_match_cards& match_cards() const { return m_cards; }
    const c_tactics_table& tactics() const { return m_tactics; }

private:
    bool build_match_cards(std::string& error);

    SoccerDatabase m_database;
    fb_match_cards m_cards;
    c_tactics_table m_tactics;
};

// One side's club: "Home" or "Away" in 4-4-2, its squad from the player cards in table order
// (keepers in goal and on the bench first), the move cards shared out between the players
// (the cards of their own position first, so the keepers carry the keeper's cards), coach
// cards in the coach slots (the two sides bring different ones).
class matchsim_club
{
public:
    matchsim_club(const SoccerDatabase& database, int side);
    // A club record as the lobby's match start hands it over ("key=value;" pairs), read as the
    // game client reads it, named and with the tactic of its name as the game finds it (the
    // first of the table for an unknown one); valid() tells whether it was read.
    matchsim_club(const matchsim_cards& cards, const std::string& name, const std::string& text, int side);
    ~matchsim_club();
    matchsim_club(const matchsim_club&) = delete;
    matchsim_club& operator=(const matchsim_club&) = delete;

    c_account_data& record() { return m_club; }
    const c_tactic& tactic() const { return m_tactic; }
    bool valid() const { return m_valid; }
    bool recorded() const { return m_recorded; }
    // The side takes the club: fb_set_up_team, then the coach cards of the slots and the first
    // medic card with two uses. 0, or the set-up's failure.
    int set_up(c_fb_team& team);

private:
    c_tactic m_tactic;
    c_account_data m_club;
    int m_medic_number = 0;
    bool m_valid = true;
    bool m_recorded = false;
};

// Both sides of the match take their clubs: recorded clubs as the game client sets them up
// (fb_set_up_match_sides, with the rules), the default ones side by side (set_up) with the
// rules' flags. 0, or the first failure.
int matchsim_set_up_sides(c_fb_match& match, matchsim_club* const clubs[2], const fb_match_rules& rules);

// The cards and both sides' clubs: the default ones from the card tables of the folder, or with
// a set-up that has clubs, the cards as the game loads them and the set-up's clubs. 0, 6 when
// the cards cannot be read, 8 when a recorded club cannot.
int matchsim_make_clubs(matchsim_cards& cards, std::unique_ptr<matchsim_club> clubs[2], const std::string& card_folder,
                        const fb_recorded_setup* setup);
