/*
 * Lists the players of the current lobby and lets the user challenge, trade with or block the
 * selected one. The lobby client's player list is the source: update_list takes the row count from
 * it, and on_fill_row draws a row from the entry at the same index. A selection runs
 * on_player_selected, which stores the name, hands the entry to the inspect screen and sets the
 * buttons. The stored name, not the index, carries the choice across list updates and into the
 * button clicks. The refuse flag and the block list are kept in the settings' own club.
 */
#include "libs/client/screens/lobby/c_menu_lobby_players.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbutton.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/lobby/c_menu_lobby_inspect.h"
#include "libs/client/screens/lobby/c_menu_lobby_main.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    PANEL = 160,
    FRAME = 110,
    SCROLLBAR = 300,
    LIST = 320,
    HEADER = 111,
    FREE_PLAY_PART = 112,
    DECLINE = 113,
    CHALLENGE = 170,
    BLOCK = 171
};
// Cells of a row.
enum
{
    // These values are both control ids and indexes into the cells array of on_fill_row, so they
    // must run from 0 without gaps. The badge stays last because the alpha loop there ends at
    // CELL_RANK.
    CELL_BACK = 0,
    CELL_SHIRT = 1,
    CELL_MODE = 2,
    CELL_BLOCKED = 3,
    CELL_NAME = 4,
    CELL_STATUS = 5,
    CELL_RANK = 6,
    CELL_BADGE = 7,
    CELL_COUNT = 8
};
// In event lobbies red marks a new player, green one still in the event and yellow one out of it;
// free play and trade rows are green throughout.
const NiColorA ROW_RED(0.41f, 0.09f, 0.08f, 1.0f);
const NiColorA ROW_GREEN(0.1f, 0.34f, 0.09f, 1.0f);
const NiColorA ROW_YELLOW(0.58f, 0.55f, 0.09f, 1.0f);

// Set where no icon applies, so that a row drawn again doesn't keep the icon it had before.
const char* const ICON_EMPTY = "data/menus/graphics/icon_friends_empty.tga";

// A cell that isn't an image is left alone; the two helpers below treat other control types the
// same way.
void set_picture(c_ctrl_window& window, c_control* cell, const QNVString& file)
{
    if (c_ctrl_image* image = dynamic_cast<c_ctrl_image*>(cell))
        image->set_texture(window.load_texture(file), 0, 0, -1, -1);
}

void set_cell_text(c_control* cell, const QNVString& text)
{
    if (c_ctrl_text* shown = dynamic_cast<c_ctrl_text*>(cell))
        shown->set_text(text);
}

void set_row_color(c_control* cell, const NiColorA& color)
{
    if (c_ctrl_panel* panel = dynamic_cast<c_ctrl_panel*>(cell))
        panel->set_colors(color);
}
} // namespace

c_menu_lobby_players::c_menu_lobby_players()
    : c_menu_screen("lobby_players")
{
}

bool c_menu_lobby_players::bind_controls()
{
    // The chain stops at the first control that can't be bound, so the ones after it stay unbound
    // when this returns false.
    if (!bind(m_panel, PANEL) || !bind(m_frame, FRAME) || !bind(m_scrollbar, SCROLLBAR) || !bind(m_list, LIST) ||
        !bind(m_header, HEADER) || !bind(m_free_play_part, FREE_PLAY_PART) || !bind(m_decline, DECLINE) ||
        !bind(m_challenge, CHALLENGE) || !bind(m_block, BLOCK))
        return false;
    // on_fill_row uses these two to set the user's own name apart from the others.
    m_own_color = parse_rgba_color("FFFD77EE");
    m_other_color = parse_rgba_color("FFFFFFEE");
    return true;
}

c_network_client_lobby* c_menu_lobby_players::lobby() const
{
    c_menu_state* state = menu_state();
    return state ? &state->get_lobby_client() : nullptr;
}

QNVString c_menu_lobby_players::own_name() const
{
    c_settings_manager* settings = get_settings();
    return settings ? settings->m_own_club.account_name : QNVString();
}

// The selected row number is used directly as index into the player list, so rows and entries must
// keep the same order. Null without a client, a player list or a bound list control.
LobbyPlayer* c_menu_lobby_players::get_selected_entry() const
{
    c_network_client_lobby* client = lobby();
    LobbyPlayerList* players = client ? client->get_players() : nullptr;
    return players && m_list ? players->Get(m_list->get_selected()) : nullptr;
}

void c_menu_lobby_players::reset()
{
    // The refuse flag is cleared before the loaded check, so a reset takes effect on it even while
    // the controls aren't bound. The checkbox catches up in open().
    if (c_settings_manager* settings = get_settings())
        settings->m_own_club.refuse_challenges = 0;
    if (!is_loaded())
        return;
    m_list->set_count(0);
    m_list->select_and_show(-1, false, true);
    // With the selection at -1 this empties the stored name, passes null to the inspect screen and
    // disables the challenge and block buttons.
    on_player_selected();
}

void c_menu_lobby_players::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    update_layout();
    // A full update, because the list may be out of date here even if the client doesn't flag a
    // change.
    update_list(true);
    // Needed besides update_list, which returns before touching the buttons when there is no
    // client or player list.
    update_buttons(get_selected_entry());
    sync_decline_flag();
    c_menu_screen::open();
}

void c_menu_lobby_players::update_layout()
{
    c_network_client_lobby* client = lobby();
    if (!is_loaded() || !client)
        return;
    const int kind = client->get_lobby_kind();
    // An unknown kind leaves the layout as it was.
    if (kind < c_network_client_lobby::kFreePlay || kind > c_network_client_lobby::kTrade)
        return;
    const bool trade = kind == c_network_client_lobby::kTrade;
    m_header->set_visible(!trade);
    m_free_play_part->set_visible(kind == c_network_client_lobby::kFreePlay);
    // Tournament and other event lobbies have no challenge button, so its text is set only for the
    // two kinds that show it.
    m_challenge->set_visible(kind == c_network_client_lobby::kFreePlay || trade);
    if (kind == c_network_client_lobby::kFreePlay)
        m_challenge->set_text(get_window_text("challenge"));
    else if (trade)
        m_challenge->set_text(get_window_text("trade"));
    m_panel->set_position(640, trade ? 84 : 76);
    m_challenge->set_position(16, trade ? 400 : 490);
    m_block->set_position(176, trade ? 400 : 490);
    // Frame, list and scrollbar heights change together: the list stays 8 and the scrollbar 6
    // below the frame's height, as in 346, 338 and 340 for trade or 432, 424 and 426 otherwise.
    m_frame->set_size(322, trade ? 346 : 432);
    m_list->set_size(288, trade ? 338 : 424);
    m_scrollbar->set_size(16, trade ? 340 : 426);
}

void c_menu_lobby_players::update_list(bool full)
{
    c_network_client_lobby* client = lobby();
    LobbyPlayerList* players = client && is_loaded() ? client->get_players() : nullptr;
    // Without full, nothing is rebuilt until the client's list is flagged as changed. The flag is
    // only read here, not cleared.
    if (!players || (!players->changed && !full))
        return;
    m_list->clear(false);
    m_list->set_count(players->Count());
    int index = -1;
    // The remembered name is looked up again because its index may have moved: a player who was
    // row 5 and is now entry 3 stays selected as row 3. If the name is gone, or none was stored,
    // the first row is chosen.
    if (!players->Find(m_remembered, &index))
        index = 0;
    m_list->select_and_show(index, true, true);
    // With no players there is no row to select, so the handler is run directly to bring the
    // stored name, inspect screen and buttons up to date.
    if (players->Count() == 0)
        on_player_selected();
    m_header->set_text(get_window_text("header_main") + " (" + QNVString::FromInt(players->Count()) + ") ");
}

void c_menu_lobby_players::on_select(c_control* control)
{
    if (control == m_list && is_loaded())
        on_player_selected();
}

void c_menu_lobby_players::on_player_selected()
{
    // Emptied first, so that no name from an earlier selection remains when there is no entry.
    m_remembered = QNVString();
    LobbyPlayer* entry = m_list->get_selected() != -1 ? get_selected_entry() : nullptr;
    if (entry)
        m_remembered = entry->name;
    if (c_menu_state* state = menu_state())
        if (auto* inspect = state->screen<c_menu_lobby_inspect>(MENU_LOBBY_INSPECT))
            inspect->show_player(entry, false);
    update_buttons(entry);
}

void c_menu_lobby_players::update_buttons(LobbyPlayer* entry)
{
    if (!is_loaded())
        return;
    // Challenge and block need an entry other than the user's own. A player in a match can't be
    // challenged but can still be blocked; being blocked doesn't disable the challenge button.
    if (entry && entry->name != own_name())
    {
        m_challenge->set_enabled(!entry->playing);
        m_block->set_text(get_window_text(entry->blocked ? "unblock" : "block"));
        m_block->set_enabled(true);
        return;
    }
    m_block->set_text(get_window_text("block"));
    m_challenge->set_enabled(false);
    m_block->set_enabled(false);
}

void c_menu_lobby_players::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    c_network_client_lobby* client = lobby();
    c_menu_state* state = menu_state();
    switch (control->get_id())
    {
    case DECLINE:
        toggle_decline_flag();
        break;
    case CHALLENGE:
        if (c_menu_lobby_main* main = state ? state->screen<c_menu_lobby_main>(MENU_LOBBY_MAIN) : nullptr)
        {
            // The kind is read at the click, since one button serves both dialogs. The name is
            // passed on with incoming false, as the request comes from the user.
            if (client && client->get_lobby_kind() == c_network_client_lobby::kTrade)
                main->open_trade_request(m_remembered, false);
            else
                main->open_challenge(m_remembered, false);
        }
        break;
    case BLOCK:
        toggle_block();
        break;
    default:
        break;
    }
}

void c_menu_lobby_players::toggle_decline_flag()
{
    if (c_settings_manager* settings = get_settings())
        settings->m_own_club.refuse_challenges = settings->m_own_club.refuse_challenges ? 0 : 1;
    // The checkbox is set from the stored flag rather than from the click, so the two agree after
    // the toggle.
    sync_decline_flag();
}

void c_menu_lobby_players::sync_decline_flag()
{
    c_settings_manager* settings = get_settings();
    if (settings && is_loaded())
        m_decline->set_checked(settings->m_own_club.refuse_challenges != 0, true);
}

void c_menu_lobby_players::toggle_block()
{
    c_network_client_lobby* client = lobby();
    c_settings_manager* settings = get_settings();
    LobbyPlayerList* players = client ? client->get_players() : nullptr;
    // The user can't block himself, and an empty name means that nobody is selected.
    if (!is_loaded() || !players || !settings || m_remembered.IsEmpty() || m_remembered == own_name())
        return;
    LobbyPlayer* entry = players->Find(m_remembered);
    if (!entry)
        return;
    // The block is kept twice: by name in the settings and as a flag on the entry, which the row
    // icon and button text read. Both must change together, and the settings step has to come
    // before the flag is flipped, as it tests the old value.
    if (entry->blocked)
        settings->m_own_club.blocked.remove(entry->name);
    else
        settings->m_own_club.blocked.add(entry->name);
    entry->blocked = entry->blocked ? 0 : 1;
    m_list->refill(1);
    m_list->refill(0);
    update_buttons(entry);
}

void c_menu_lobby_players::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    c_network_client_lobby* client = lobby();
    // A call for another list gives no players and ends below. A player found here also means that
    // client isn't null, which the later calls rely on.
    LobbyPlayerList* players = client && list == m_list ? client->get_players() : nullptr;
    LobbyPlayer* player = players ? players->Get(row.index) : nullptr;
    if (!player || !row.cell)
        return;
    c_control* cells[CELL_COUNT];
    // All eight cells are collected before anything is written: if one is missing the row stays
    // untouched, and the code below can use the array without null checks.
    for (int id = 0; id < CELL_COUNT; ++id)
        if (!(cells[id] = row.cell->find_control(id, true)))
            return;
    const int kind = client->get_lobby_kind();
    if (kind < c_network_client_lobby::kFreePlay || kind > c_network_client_lobby::kTrade)
        return;

    const bool own = player->name == own_name();
    set_cell_text(cells[CELL_NAME], player->name);
    if (c_ctrl_text* name = dynamic_cast<c_ctrl_text*>(cells[CELL_NAME]))
        name->set_text_color(own ? m_own_color : m_other_color);
    // The shirt number picks the file: shirt 3 loads icon_shirt_3.tga.
    set_picture(*this, cells[CELL_SHIRT], "data/menus/graphics/icon_shirt_" + QNVString::FromInt(player->shirt) + ".tga");
    set_rank_icons(cells[CELL_RANK], player->rank);
    set_picture(*this, cells[CELL_BLOCKED], player->blocked ? "data/menus/graphics/icon_friends_block.tga" : ICON_EMPTY);

    switch (kind)
    {
    case c_network_client_lobby::kTrade:
        set_row_color(cells[CELL_BACK], ROW_GREEN);
        set_picture(*this, cells[CELL_MODE], player->trading ? "data/menus/graphics/icon_friends_mode_1.tga" : ICON_EMPTY);
        set_cell_text(cells[CELL_STATUS], player->league);
        cells[CELL_BADGE]->set_visible(false);
        break;
    case c_network_client_lobby::kFreePlay:
        set_row_color(cells[CELL_BACK], ROW_GREEN);
        set_picture(*this, cells[CELL_MODE], player->playing ? "data/menus/graphics/icon_friends_mode_0.tga" : ICON_EMPTY);
        set_cell_text(cells[CELL_STATUS], player->league);
        cells[CELL_BADGE]->set_visible(false);
        break;
    // The remaining kinds are the event lobbies, whose colour, status text and badge come from
    // fill_event_row.
    default:
        set_picture(*this, cells[CELL_MODE], player->playing ? "data/menus/graphics/icon_friends_mode_0.tga" : ICON_EMPTY);
        fill_event_row(*player, cells, kind == c_network_client_lobby::kTournament);
        break;
    }
    const float alpha = row.selected ? SCREEN_ROW_SELECTED_ALPHA : SCREEN_ROW_ALPHA;
    // Covers cells 0 to 6; the badge, cell 7, is left out.
    for (int id = CELL_BACK; id <= CELL_RANK; ++id)
        cells[id]->set_color(alpha);
}

void c_menu_lobby_players::fill_event_row(const LobbyPlayer& player, c_control** cells, bool tournament)
{
    // The count badge: tournaments or competitions won.
    set_count_badge(cells[CELL_BADGE], tournament ? player.tournaments_won : player.competitions_won);
    if (!tournament)
    {
        const int status = player.competition.status;
        const bool fresh = status == kStatusNew || status == kStatusNewInEvent;
        set_row_color(cells[CELL_BACK], fresh ? ROW_RED : ROW_GREEN);
        QNVString text = player.league;
        // A position of -1 means there is none to show. Position 2 in league "A" gives "A / "
        // followed by the window text stored under the key "2"; a new player gets the league
        // alone.
        if (!fresh && player.competition.position != -1)
            text = text + " / " + get_window_text(QNVString::FromInt(player.competition.position));
        set_cell_text(cells[CELL_STATUS], text);
        return;
    }
    // Built ahead for the statuses that name an opponent: in round, walkover, won and lost. League
    // "A" against "Max" reads "A / Max".
    const QNVString opponent = player.league + " / " + player.tournament.opponent;
    switch (player.tournament.status)
    {
    case kStatusNew:
    case kStatusNewInEvent:
        set_row_color(cells[CELL_BACK], ROW_RED);
        set_cell_text(cells[CELL_STATUS], player.league);
        break;
    // Waiting counts as in the event, hence green, but shows no opponent.
    case kStatusWaiting:
        set_row_color(cells[CELL_BACK], ROW_GREEN);
        set_cell_text(cells[CELL_STATUS], player.league);
        break;
    case kStatusInRound:
    case kStatusWalkover:
    case kStatusWon:
        set_row_color(cells[CELL_BACK], ROW_GREEN);
        set_cell_text(cells[CELL_STATUS], opponent);
        break;
    case kStatusBye:
        set_row_color(cells[CELL_BACK], ROW_GREEN);
        set_cell_text(cells[CELL_STATUS], player.league + " / " + get_window_text("player_has_bye"));
        break;
    case kStatusTimedOut:
    case kStatusCancelled:
        set_row_color(cells[CELL_BACK], ROW_YELLOW);
        set_cell_text(cells[CELL_STATUS], player.league);
        break;
    // Same colour as timed out and cancelled, but the opponent stays in the text.
    case kStatusLost:
        set_row_color(cells[CELL_BACK], ROW_YELLOW);
        set_cell_text(cells[CELL_STATUS], opponent);
        break;
    default:
        // Not accepted, not finished, draw, game failed and unknown codes: the league text on
        // the out-of-the-event colour rather than whatever the row showed before.
        set_row_color(cells[CELL_BACK], ROW_YELLOW);
        set_cell_text(cells[CELL_STATUS], player.league);
        break;
    }
}
