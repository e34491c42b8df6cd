// The card database's tables, in the order the game loads them: the file in the game data's
// "data" folder and the database's reader of it. Whatever builds a database as the game does
// (the settings manager, the match simulator's replay of a real match) walks this list.
#pragma once

#include "libs/gamedata/cards/SoccerDatabase.h"

class QNVStream;

struct card_table
{
    const char* file; // "movecards.dat", ...
    bool (SoccerDatabase::*loader)(QNVStream*);
};

// The tables; `count` gets their number.
const card_table* card_tables(int& count);
