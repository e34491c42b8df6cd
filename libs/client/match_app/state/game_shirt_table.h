// game_shirt_table: which shirt the opponent wears when his clashes with the own club's. Row =
// own shirt id, column = opponent shirt id, value = the opponent's replacement or -1; read from
// section "SHIRT_TABLE" of "Data/Game/Football/FieldDb.ini" (key i: row i as comma-separated
// ids; a row of more than 64 items is ignored whole).
#pragma once

#include "libs/match_engine/objects/fb_data_source.h"

class game_shirt_table
{
public:
    static const int kSize = 64;

    game_shirt_table() { clear(); }
    void clear();
    // false (logged) when the file cannot be read: every cell stays -1.
    bool load(const fb_data_source& source);
    int at(int own, int opponent) const;
    // The opponent's shirt after the clash test; ids outside 0..63 have no replacement.
    int fix_clash(int own_shirt, int opponent_shirt) const;

private:
    int m_cells[kSize][kSize];
};
