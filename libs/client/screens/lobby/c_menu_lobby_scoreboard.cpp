/*
 * Feeds two lists from the competition model in two different ways. The standings list only gets a
 * row count, and fill_standing reads the live table whenever a cell is drawn; the results are
 * first flattened into m_results, which on_fill_row then indexes. open() forces both refreshes,
 * while update() lets each one act only when its part of the model is flagged as changed.
 */
#include "libs/client/screens/lobby/c_menu_lobby_scoreboard.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
const int STANDINGS = 320;
const int RESULTS = 133;
const int STANDING_TEXTS = 6;

void add(lobby_result_rows& rows, const QNVString& text, int kind)
{
    lobby_result_row row;
    row.text = text;
    row.kind = kind;
    rows.push_back(row);
}
} // namespace

c_menu_lobby_scoreboard::c_menu_lobby_scoreboard()
    : c_menu_screen("lobby_scoreboard")
{
}

bool c_menu_lobby_scoreboard::bind_controls()
{
    if (!bind(m_standings, STANDINGS) || !bind(m_result_list, RESULTS))
        return false;
    // Parsed once at binding, so that fill_standing only has to choose between two ready colours
    // for each cell.
    m_own_colour = parse_rgba_color("FFFD77E5");
    m_other_colour = parse_rgba_color("FAFAFAEE");
    return true;
}

void c_menu_lobby_scoreboard::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    // An opening cannot rely on the changed flags, since the model lowers them whether or not this
    // page has seen them; hence the forced refresh.
    refresh_standings(true);
    refresh_results(true);
    c_menu_screen::open();
}

void c_menu_lobby_scoreboard::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    refresh_standings(false);
    refresh_results(false);
}

// The model lowers its flags itself each frame.
void c_menu_lobby_scoreboard::refresh_standings(bool force)
{
    c_menu_state* state = menu_state();
    if (!is_loaded() || !state)
        return;
    const LobbyCompetitionTable& table = state->get_lobby_client().competition.standings;
    if (!table.changed && !force)
        return;
    // Only the count is handed over. No standings are copied here, so a cell shows what the table
    // holds at the moment it is filled.
    m_standings->clear(false);
    m_standings->set_count(table.Count());
}

void c_menu_lobby_scoreboard::refresh_results(bool force)
{
    c_menu_state* state = menu_state();
    if (!is_loaded() || !state)
        return;
    const LobbyCompetitionResults& results = state->get_lobby_client().competition.results;
    if (!results.changed && !force)
        return;
    // Unlike the standings, the results are kept as finished rows. They must be in place before
    // the list gets its count, as the cells are filled from m_results by index.
    m_results = build_results(results, *this);
    m_result_list->clear(false);
    m_result_list->set_count(static_cast<int>(m_results.size()));
}

// Runs from the last matchday to the first, so three matchdays come out as 2, 1, 0, while the
// games within one keep their order. A matchday makes one HEADER row plus a MATCH and a NOTE for
// each game: 3 games give 7 rows. Null matchdays and games are skipped, and no matchdays at all
// give an empty vector.
lobby_result_rows c_menu_lobby_scoreboard::build_results(const LobbyCompetitionResults& results, c_ctrl_window& texts)
{
    lobby_result_rows rows;
    const QNVString header = texts.get_window_text("round");
    // This text is taken from the schedule page's section, not from this window's own texts.
    const QNVString gave_up = texts.get_text("lobby_schedule", "winner_after_givingup");
    for (int r = results.Count() - 1; r >= 0; --r)
    {
        const LobbyGameList* games = results.GetMatchday(r);
        if (!games)
            continue;
        add(rows, header, lobby_result_row::HEADER);
        for (int g = 0; g < games->Count(); ++g)
        {
            const LobbyGame* game = games->Get(g);
            if (!game)
                continue;
            add(rows,
                lobby_match_row(lobby_winner_side(game->winner, game->player1), game->player1, game->score1,
                                game->score2, game->player2),
                lobby_result_row::MATCH);
            // The note row is added even when nobody left, so that each match keeps its pair of
            // rows.
            add(rows, game->left != 0 ? gave_up : QNVString(), lobby_result_row::NOTE);
        }
    }
    return rows;
}

void c_menu_lobby_scoreboard::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    if (!is_loaded())
        return;
    if (list == m_standings)
        fill_standing(row);
    else if (list == m_result_list)
        fill_lobby_result_row(row.cell, m_results, row.index, false);
}

void c_menu_lobby_scoreboard::fill_standing(const ctrl_row_info& row)
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    // The condition covers both the state and the cell; if either is missing the entry is null and
    // the row is left alone, as it is when the table has no entry for this index.
    const LobbyTableEntry* entry =
        state && row.cell ? state->get_lobby_client().competition.standings.GetEntry(row.index) : nullptr;
    if (!entry)
        return;
    c_ctrl_text* texts[STANDING_TEXTS];
    // The cell's text controls carry the ids 0 to 5, which are also the column numbers. All six
    // must be found before anything is written, so a cell is either filled completely or not
    // touched.
    for (int id = 0; id < STANDING_TEXTS; ++id)
        if (!(texts[id] = dynamic_cast<c_ctrl_text*>(row.cell->find_control(id, true))))
            return;
    const QNVString own = settings ? settings->m_own_club.account_name : QNVString();
    // Upper-casing both names makes the match ignore case. An empty own name matches nobody, so
    // without settings no row is marked as the user's.
    const bool is_own = !own.IsEmpty() && entry->name.ToUpper() == own.ToUpper();
    texts[0]->set_text_color(is_own ? m_own_colour : m_other_colour);
    texts[1]->set_text_color(is_own ? m_own_colour : m_other_colour);
    // A club without a game shows "-" instead of a position; otherwise the zero-based index is
    // shifted by one, so index 0 reads "1".
    const bool played = entry->won + entry->lost + entry->drawn != 0;
    texts[0]->set_text(played ? QNVString::FromInt(row.index + 1) : QNVString("-"));
    texts[1]->set_text(entry->name);
    // Three points for a win and one for a draw: 5 won and 2 drawn give 17.
    texts[2]->set_text(QNVString::FromInt(3 * entry->won + entry->drawn));
    texts[3]->set_text(QNVString::FromInt(entry->won));
    texts[4]->set_text(QNVString::FromInt(entry->lost));
    texts[5]->set_text(QNVString::FromInt(entry->drawn));
    for (c_ctrl_text* text : texts)
        text->set_color(row.selected ? SCREEN_ROW_SELECTED_ALPHA : SCREEN_ROW_ALPHA);
}
