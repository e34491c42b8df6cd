// Move cards for a headless match: a card database of move cards numbered 1 up to the highest
// id asked for, with an effect only on the ids asked for, the match's card lists built from
// it, and squad records that put such cards into a footballer's defence slots.
#pragma once

#include "libs/match_engine/player/c_fb_cardlist.h"

#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_squad_player.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class c_fb_player;
class QNVStream;

// Runs a database loader over a table's text.
bool load_card_table(SoccerDatabase& database, bool (SoccerDatabase::*loader)(QNVStream*),
                     const std::string& text);

struct match_test_move
{
    int id;
    const char* type; // the effect's type word
    float action_radius;
    float minimum_action_radius;
    float duration_ready;
};

class match_test_cards
{
public:
    explicit match_test_cards(std::initializer_list<match_test_move> moves);
    const fb_match_cards* lists() const { return &m_lists; }
    // Sets the player up from a keeper's squad record carrying these move cards in his
    // defence slots (the record lives as long as this object).
    void carry(c_fb_player& player, std::initializer_list<int> ids);

private:
    SoccerDatabase m_database;
    fb_match_cards m_lists;
    PlayerCardDef m_keeper;
    std::vector<std::unique_ptr<c_squad_player>> m_records;
};

// Our card table of that name (data/gamedata/data), as the data tools read it.
std::string our_card_table(const char* name);

// The match's card lists built from our card tables: move, medic and coach cards as a real
// match has them.
class our_match_cards
{
public:
    our_match_cards();
    const fb_match_cards* lists() const { return &m_lists; }

private:
    SoccerDatabase m_database;
    fb_match_cards m_lists;
};
