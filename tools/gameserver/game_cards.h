#pragma once

// The card tables the server derives new clubs and trade fees from: our tab-separated
// tables of data/gamedata/data ("<kind>cards.dat", a header line first, the card id in
// the first column "ID", its buyback value in the column "Buyback").

#include <map>
#include <string>
#include <vector>

struct game_card_tables
{
    // The player card ids in table order (a new club's squad).
    std::vector<int> player_ids;
    // A player card's league by id (-1 when the table has none).
    std::map<int, int> player_league;
    // Buyback value by card id, per trade kind key ("player", "move", "bonus", "doc",
    // "trainer", "coach", "build", "sponsor"); a kind without a table cannot be traded.
    std::map<std::string, std::map<int, int>> buyback;
    // The price of a building's level ("PLAYER", "DOCTOR" ... "TRIB_N", as the slot-cost
    // table "slotcosts.dat" names them) and the building each expansion card is made for.
    std::map<std::string, std::map<int, int>> slot_price;
    std::map<int, std::string> build_slot;
    // The club record's owned-count key of a trade kind key ("" when none).
    static std::string club_key(const std::string& aKind);
};

// Reads the tables of aFolder (and the slot costs and the expansion cards' buildings); false (aError says why) when one cannot be read, lacks
// the columns, or holds an id that is not a number from 1 to max_card_id.
bool game_read_card_tables(const std::string& aFolder, game_card_tables& aTables, std::string& aError);

// A club record's card counts ("pcards", "mrmv", ...): two hex digits per card id from 1.
std::vector<int> game_read_counts(const std::string& aText);
std::string game_write_counts(const std::vector<int>& aCounts);
