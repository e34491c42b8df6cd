#pragma once

// The card table the server derives new clubs from: the ids of our player cards
// (data/gamedata/data/playercards.dat, tab-separated, header line first, "ID" column).

#include <string>
#include <vector>

// The ids in table order; false (aError says why) when the file cannot be read, has no
// "ID" column, or an id is not a number from 1 to max_player_card_id.
bool game_read_player_cards(const std::string& aPath, std::vector<int>& aIds, std::string& aError);
