/*
 * Writes and reads the colon-separated match rows and puts rows into list controls.
 * lobby_winner_side gives the side that lobby_match_row places first, and fill_match later splits
 * the text in the same field order, so a change to the order must be made in both.
 * fill_lobby_result_row picks the layout by kind and leaves the two others hidden. The text
 * lookups skip a missing control, so a layout without one loses only that text.
 */
#include "libs/client/screens/lobby/lobby_result_rows.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/text/QNVStringList.h"

#include <cstddef>

namespace
{
// Child ids inside the match layout, not positions in the row text: player 2 is control 3 but
// field 4.
enum
{
    PLAYER1 = 0,
    SCORE1 = 1,
    SCORE2 = 2,
    PLAYER2 = 3,
    SEPARATOR = 4
};

c_ctrl_text* text_of(c_control* layout, int id)
{
    return layout ? dynamic_cast<c_ctrl_text*>(layout->find_control(id, true)) : nullptr;
}

void show(c_control* layout, int id, const QNVString& text)
{
    if (c_ctrl_text* control = text_of(layout, id))
        control->set_text(text);
}

void show(c_control* layout, int id, const QNVString& text, const NiColorA& colour)
{
    if (c_ctrl_text* control = text_of(layout, id))
    {
        control->set_text(text);
        control->set_text_color(colour);
    }
}

void log_bad_row(const QNVString& row)
{
    xni_error_msg(" %s(%d) : error (%s)\n", __FILE__, __LINE__, row.c_str());
}

void fill_match(c_control* layout, const QNVString& row, bool fallbacks)
{
    QNVStringList fields;
    fields.Split(row, ':');
    const int count = fields.Count();
    const NiColorA positive = card_display_colour(CARD_POSITIVE);
    if (fields.Key(0) == "3")
    {
        QNVString name = fields.Key(1);
        if (count < 2 && fallbacks)
        {
            name = "error(1)";
            log_bad_row(row);
        }
        // A bye uses only the first name. The other four texts are emptied, or a control that
        // showed a match before would keep its opponent and scores.
        show(layout, PLAYER1, name, positive);
        show(layout, PLAYER2, QNVString());
        show(layout, SEPARATOR, QNVString());
        show(layout, SCORE1, QNVString());
        show(layout, SCORE2, QNVString());
        return;
    }
    QNVString player1 = fields.Key(1);
    QNVString player2 = fields.Key(4);
    QNVString score1 = fields.Key(2);
    QNVString score2 = fields.Key(3);
    if (fallbacks)
    {
        if (count < 2)
        {
            player1 = "error(2)";
            log_bad_row(row);
        }
        // The tests build on each other: a row of three fields, "1:Reds:2", keeps its first score
        // and shows "error(3)" for player 2 and "e2" for the second score.
        if (count < 5)
        {
            player2 = "error(3)";
            log_bad_row(row);
        }
        if (count < 3)
            score1 = "e1";
        if (count < 4)
            score2 = "e2";
    }
    const QNVString side = fields.Key(0);
    // Only the winner's side is coloured; with "0" or any other mark both names stay white.
    show(layout, PLAYER1, player1, side == "1" ? positive : SCREEN_WHITE);
    show(layout, PLAYER2, player2, side == "2" ? positive : SCREEN_WHITE);
    // One score is enough for the dash; "vs" needs both empty. The marks "e1" and "e2" count as
    // scores here.
    show(layout, SEPARATOR, score1.IsEmpty() && score2.IsEmpty() ? QNVString("vs") : QNVString("-"));
    show(layout, SCORE1, score1);
    show(layout, SCORE2, score2);
}
} // namespace

QNVString lobby_winner_side(const QNVString& winner, const QNVString& player1)
{
    // Tested before the comparison, since an empty winner would otherwise equal an empty player 1
    // and give "1".
    if (winner.IsEmpty())
        return "0";
    return winner.ToUpper() == player1.ToUpper() ? "1" : "2";
}

QNVString lobby_match_row(const QNVString& side, const QNVString& player1, const QNVString& score1,
                          const QNVString& score2, const QNVString& player2)
{
    // Side "1", Reds 2, Blues 0 gives "1:Reds:2:0:Blues"; without scores it is "0:Reds:::Blues".
    return side + ":" + player1 + ":" + score1 + ":" + score2 + ":" + player2;
}

void fill_lobby_result_row(c_control* row, const lobby_result_rows& rows, int index, bool fallbacks)
{
    // An index one past the rows is refused as well as any other outside them.
    if (!row || index < 0 || index >= static_cast<int>(rows.size()))
        return;
    c_control* layouts[3];
    // All three layouts are found before any is changed, so an incomplete row control is left
    // alone.
    for (int id = 0; id < 3; ++id)
        if (!(layouts[id] = row->find_control(id, false)))
            return;
    const lobby_result_row& entry = rows[static_cast<std::size_t>(index)];
    // A kind outside the enum is shown as a note, which also keeps layouts[kind] within its three
    // entries.
    const int kind = entry.kind >= lobby_result_row::HEADER && entry.kind <= lobby_result_row::NOTE
                         ? entry.kind
                         : lobby_result_row::NOTE;
    // Set on all three each time, so a control filled earlier with another kind drops its old
    // layout.
    for (int id = 0; id < 3; ++id)
        layouts[id]->set_visible(id == kind);
    if (kind == lobby_result_row::MATCH)
        fill_match(layouts[kind], entry.text, fallbacks);
    else
        show(layouts[kind], 0, entry.text);
}
