#pragma once

// The friends server's club rankings (request 100): clubs ordered by rank, then games
// won, then name; a page of at most ranking_page_size entries.
//   type=0;name=N;echo=0;   the page around club N
//   type=0;pos=0;rank=R;echo=1;   the page from place 10 * R
//   type=1;name=N;echo=2;   the players of club N
// The reply echoes "echo" and carries "top" (the places before the page) and "page".

#include "tools/gameserver/game_store.h"
#include "tools/gameserver/game_text.h"

#include <string>
#include <utility>
#include <vector>

const int ranking_page_size = 10;

typedef std::vector<std::pair<std::string, club_record>> ranking_clubs;

// The reply to a search among these clubs (in any order).
std::string ranking_reply(ranking_clubs aClubs, const game_text& aRequest);
// The same among the clubs of the store.
std::string friends_search(game_store& aStore, const game_text& aRequest);
