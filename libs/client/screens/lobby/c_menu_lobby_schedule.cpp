/*
 * Flattens the tournament schedule into a vector of typed text rows and serves them to a list
 * control cell by cell. Both open() and update() go through refresh_rows, which replaces m_rows
 * and then gives the list its new count. The list later asks for single rows through on_fill_row,
 * which looks them up in m_rows by index, so the count and the vector must change together.
 */
#include "libs/client/screens/lobby/c_menu_lobby_schedule.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/screens/state/c_menu_state.h"

namespace
{
const int LIST = 320;

void add(lobby_result_rows& rows, const QNVString& text, int kind)
{
    lobby_result_row row;
    row.text = text;
    row.kind = kind;
    rows.push_back(row);
}

// Compares text, not numbers: after trimming, both sides must differ from "0". So "4" and "3"
// count as penalties taken, "0" and "0" do not.
bool penalties_taken(const QNVString& first, const QNVString& second)
{
    return first.Trim() != "0" && second.Trim() != "0";
}
} // namespace

c_menu_lobby_schedule::c_menu_lobby_schedule()
    : c_menu_screen("lobby_schedule")
{
}

bool c_menu_lobby_schedule::bind_controls()
{
    return bind(m_list, LIST);
}

void c_menu_lobby_schedule::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    refresh_rows(true);
    c_menu_screen::open();
}

void c_menu_lobby_schedule::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    refresh_rows(false);
}

void c_menu_lobby_schedule::refresh_rows(bool force)
{
    c_menu_state* state = menu_state();
    // update() calls this every frame without a check of its own, so the tests for a loaded screen
    // and a menu state have to stand here.
    if (!is_loaded() || !state)
        return;
    LobbyTournamentSchedule& schedule = state->get_lobby_client().tournament.schedule;
    if (!schedule.changed && !force)
        return;
    schedule.ClearNewFlags();
    // The rows are replaced before the list learns the new count, because on_fill_row uses the
    // list's row numbers as indexes into m_rows.
    m_rows = build_rows(schedule, *this);
    m_list->clear(false);
    m_list->set_count(static_cast<int>(m_rows.size()));
}

// A round gives one HEADER row and each of its pairings exactly two more, a MATCH and a NOTE, so 4
// pairings make 1 + 2 * 4 = 9 rows. The note is added even when empty to keep that pattern. Null
// rounds and pairings leave no row at all.
lobby_result_rows c_menu_lobby_schedule::build_rows(const LobbyTournamentSchedule& schedule, c_ctrl_window& texts)
{
    lobby_result_rows rows;
    const QNVString section = "lobby_schedule";
    for (int r = 0; r < schedule.Count(); ++r)
    {
        const LobbyTournamentRound* round = schedule.GetRound(r);
        if (!round)
            continue;
        add(rows, round->label.ToUpper(), lobby_result_row::HEADER);
        for (int p = 0; p < round->Count(); ++p)
        {
            const LobbyRoundEntry* pairing = round->GetEntry(p);
            if (!pairing)
                continue;
            const QNVString& one = pairing->player1;
            const QNVString& two = pairing->player2;
            if (!pairing->finished)
            {
                if (!one.IsEmpty() && !two.IsEmpty())
                {
                    // Players A and B give "0:A:::B": the two score fields between the names stay
                    // empty until the pairing is finished.
                    add(rows, "0:" + one + ":::" + two, lobby_result_row::MATCH);
                    add(rows, QNVString(), lobby_result_row::NOTE);
                }
                else
                {
                    // With one name empty the other player has the bye: "" and "B" give "3:B".
                    add(rows, "3:" + (one.IsEmpty() ? two : one), lobby_result_row::MATCH);
                    add(rows, texts.get_text(section, "player_received_bye"), lobby_result_row::NOTE);
                }
                continue;
            }
            if (pairing->winner.IsEmpty())
            {
                // Finished without a winner means cancelled; dashes fill the score fields, as in
                // "0:A:-:-:B".
                add(rows, "0:" + one + ":-:-:" + two, lobby_result_row::MATCH);
                add(rows, texts.get_text(section, "match_cancelled"), lobby_result_row::NOTE);
                continue;
            }
            add(rows, lobby_match_row(lobby_winner_side(pairing->winner, one), one, pairing->score1, pairing->score2, two),
                lobby_result_row::MATCH);
            QNVString note;
            // Giving up takes precedence over penalties, so only one reason is shown. Penalties
            // "4" and "3" append " ( 4 - 3 )"; an ordinary win leaves the note empty.
            if (pairing->gave_up1 || pairing->gave_up2)
                note = texts.get_text(section, "winner_after_givingup");
            else if (penalties_taken(pairing->penalties1, pairing->penalties2))
                note = texts.get_text(section, "winner_after_penalties") + " ( " + pairing->penalties1 + " - " +
                       pairing->penalties2 + " )";
            add(rows, note, lobby_result_row::NOTE);
        }
    }
    return rows;
}

void c_menu_lobby_schedule::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    if (list == m_list && is_loaded())
        fill_lobby_result_row(row.cell, m_rows, row.index, true);
}
