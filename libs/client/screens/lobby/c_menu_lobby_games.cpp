/*
 * Lists the lobby client's games and keeps the same game selected while the list changes.
 * update_list sets the row count on opening or when the list is marked changed, then finds the
 * selection again by game id instead of row number. The row contents come from on_fill_row, and
 * update refills the list each frame. A selection arrives through on_select, which stores the new
 * id.
 */
#include "libs/client/screens/lobby/c_menu_lobby_games.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/state/c_menu_state.h"

namespace
{
const int LIST = 320;
const int CELL_COUNT = 6;
} // namespace

c_menu_lobby_games::c_menu_lobby_games()
    : c_menu_screen("lobby_games")
{
}

bool c_menu_lobby_games::bind_controls()
{
    return bind(m_list, LIST);
}

LobbyGameList* c_menu_lobby_games::games() const
{
    c_menu_state* state = menu_state();
    return state ? state->get_lobby_client().get_games() : nullptr;
}

QNVString c_menu_lobby_games::playing_time(int seconds)
{
    // 125 seconds give "02:05". Minutes are not turned into hours, so 3700 seconds give "61:40".
    return QNVString::FromIntPadded(seconds / 60, 2) + ":" + QNVString::FromIntPadded(seconds % 60, 2);
}

void c_menu_lobby_games::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    // A full update, because the list may have changed unnoticed while the screen was closed.
    update_list(true);
    c_menu_screen::open();
}

void c_menu_lobby_games::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    if (!is_loaded())
        return;
    update_list(false);
    // The playing times run on screen.
    m_list->refill(0);
}

void c_menu_lobby_games::update_list(bool full)
{
    LobbyGameList* list = is_loaded() ? games() : nullptr;
    if (!list || (!list->changed && !full))
        return;
    m_list->clear(false);
    m_list->set_count(list->Count());
    int index = -1;
    // If the remembered game was in row 3 and two games above it have gone, it is found in row 1
    // and stays selected; if it has gone itself, the first row is taken.
    if (!list->Find(m_remembered, &index))
        index = 0;
    m_list->select_and_show(index, true, true);
    // An empty list selects nothing and so tells nobody.
    if (list->Count() == 0)
        on_game_selected();
}

void c_menu_lobby_games::on_select(c_control* control)
{
    if (control == m_list && is_loaded())
        on_game_selected();
}

void c_menu_lobby_games::on_game_selected()
{
    // Cleared first, so that no selection, or a row without a game, leaves no old id behind.
    m_remembered = QNVString();
    LobbyGameList* list = games();
    const int selected = m_list->get_selected();
    if (selected != -1 && list)
        if (LobbyGame* game = list->Get(selected))
            m_remembered = game->id;
}

void c_menu_lobby_games::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    LobbyGameList* all = games();
    LobbyGame* game = all && list == m_list ? all->Get(row.index) : nullptr;
    if (!game || !row.cell)
        return;
    c_control* cells[CELL_COUNT];
    // All six cells are looked up before any is written, so a row with a missing cell is left
    // untouched, not half filled.
    for (int id = 0; id < CELL_COUNT; ++id)
        if (!(cells[id] = row.cell->find_control(id, true)))
            return;
    const QNVString texts[5] = {game->player1, game->score1, game->player2, game->score2,
                                playing_time(game->elapsed)};
    // Cell 0 is the background picture, so cell 1 takes texts[0] and cell 5 the playing time.
    for (int id = 1; id < CELL_COUNT; ++id)
        if (c_ctrl_text* text = dynamic_cast<c_ctrl_text*>(cells[id]))
            text->set_text(texts[id - 1]);
    if (c_ctrl_image* back = dynamic_cast<c_ctrl_image*>(cells[0]))
        back->set_texture(load_texture(row.selected ? "data/menus/graphics/image_games_back_1.tga"
                                                    : "data/menus/graphics/image_games_back_0.tga"),
                          0, 0, -1, -1);
    // The background shows the selection by its picture; the alpha goes only to cells 1 to 5.
    const float alpha = row.selected ? SCREEN_ROW_SELECTED_ALPHA : SCREEN_ROW_ALPHA;
    for (int id = 1; id < CELL_COUNT; ++id)
        cells[id]->set_color(alpha);
}
