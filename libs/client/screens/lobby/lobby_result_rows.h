// lobby_result_rows: the rows the tournament schedule and the competition scoreboard show in
// one list view. A row is a kind and a text: a round header (its title), a match
// ("w:player 1:score 1:score 2:player 2", w "0" undecided, "1" or "2" the winner's side,
// "3:name" a bye) or a note under a match. A row control has three layouts, children 0
// (header), 1 (match) and 2 (note); only the row's own is visible.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <vector>

class c_control;

struct lobby_result_row
{
    enum Kind
    {
        HEADER = 0,
        MATCH = 1,
        NOTE = 2
    };
    QNVString text;
    int kind = HEADER;
};

using lobby_result_rows = std::vector<lobby_result_row>;

// "1" when player 1 is the winner (letter case ignored), "2" for any other winner, "0"
// without one.
QNVString lobby_winner_side(const QNVString& winner, const QNVString& player1);
QNVString lobby_match_row(const QNVString& side, const QNVString& player1, const QNVString& score1,
                          const QNVString& score2, const QNVString& player2);

// Fills a row control with row `index` of the rows; nothing for an index outside them or a
// control without its three layouts. With fallbacks, a match row that lacks fields shows
// "error(1)".."error(3)", "e1", "e2" and logs the row (schedule rows); without, missing
// fields show empty (the scoreboard builds every row whole).
void fill_lobby_result_row(c_control* row, const lobby_result_rows& rows, int index, bool fallbacks);
