/*
 * Turns a name from the players list into line-up rows and three detail pages. show_player stores
 * the name and either asks for the club's record or fills the list, depending on the entry's
 * inspect_state; update polls that state and calls show_player again with force once it has become
 * 2. A selected row reaches on_select, which fills the pages of the three tabs together, so
 * select_tab has only to swap the visible page and move the underline. The entry and the club are
 * looked up afresh for each use, while m_tactic, set in refresh_list, is shared by the rows and
 * the pages.
 */
#include "libs/client/screens/lobby/c_menu_lobby_inspect.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/cards/player_card_pages.h"
#include "libs/client/screens/lobby/c_menu_lobby_players.h"
#include "libs/client/screens/lobby/region_text_case.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/club/c_staff_slots.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
// FIRST_TAB, FIRST_MOVE_BOX and FIRST_BONUS_BOX each start a run of consecutive control ids, so
// on_click gets the index by subtraction: a click on id 415 is move slot 415 - 413 = 2.
enum
{
    HEADER = 111,
    LIST = 320,
    MEMBER = 200,
    LINE_LEFT = 204,
    LINE_RIGHT = 205,
    FIRST_TAB = 150,
    FIRST_MOVE_BOX = 413,
    FIRST_BONUS_BOX = 433,
    MOVE_SLOTS = 10,
    BONUS_SLOTS = 5,
    // The underline's right end in design units.
    LINE_END = 423,
    TYPE_TEXT_WIDTH = 374,
    // The limit itself counts as low: a form of 70 shows the mark in the row, 71 does not.
    LOW_FORM = 70
};
// In the order of the TAB_ values; entry t is the page that belongs to tab button FIRST_TAB + t.
const int PAGE_IDS[c_menu_lobby_inspect::TAB_COUNT] = {400, 410, 430};
const float ROW_ALPHA = 0.85f;

// Gives null for a null parent, for an id that is not found and for a control of another type, so
// one pointer test covers the three cases.
template <class Control>
Control* child(c_control* parent, int id)
{
    return parent ? dynamic_cast<Control*>(parent->find_control(id, false)) : nullptr;
}


} // namespace

c_menu_lobby_inspect::c_menu_lobby_inspect()
    : c_menu_screen("lobby_inspect")
{
}

bool c_menu_lobby_inspect::bind_controls()
{
    if (!bind(m_header, HEADER) || !bind(m_list, LIST) || !bind(m_member, MEMBER) || !bind(m_line_left, LINE_LEFT) ||
        !bind(m_line_right, LINE_RIGHT))
        return false;
    for (int t = 0; t < TAB_COUNT; ++t)
        if (!bind(m_tabs[t], FIRST_TAB + t) || !bind(m_pages[t], PAGE_IDS[t]))
            return false;
    // select_tab hides just the page it leaves. A page still visible at this point would stay on
    // screen beside the chosen one until its own tab had been opened and left.
    for (c_control* page : m_pages)
        page->set_visible(false);
    return true;
}

// ---- the shown player

LobbyPlayer* c_menu_lobby_inspect::shown_entry() const
{
    c_menu_state* state = menu_state();
    // With m_shown false the name is not looked up, so the empty name left by forget() never
    // reaches Find.
    LobbyPlayerList* players = m_shown && state ? state->get_lobby_client().get_players() : nullptr;
    return players ? players->Find(m_shown_name) : nullptr;
}

c_account_data* c_menu_lobby_inspect::shown_club() const
{
    LobbyPlayer* entry = shown_entry();
    if (!entry)
        return nullptr;
    // The own club comes from the settings record and not from the lobby entry. The entry must
    // still exist, though: without it the lookup above has already returned null, for the user as
    // well.
    c_settings_manager* settings = get_settings();
    if (m_shown_own)
        return settings ? &settings->m_own_club : nullptr;
    return &entry->club;
}

c_squad_player* c_menu_lobby_inspect::selected_member() const
{
    c_account_data* club = shown_club();
    // Without a list or a selection the place is negative and no member results; valid places run
    // from 0 to 13.
    const int place = m_list ? m_list->get_selected() : -1;
    return club && place >= 0 && place < LINEUP_PLACES ? club->get_lineup_player(place) : nullptr;
}

void c_menu_lobby_inspect::forget()
{
    m_shown = false;
    m_shown_own = false;
    m_shown_name = QNVString();
    // With nobody shown there is no reply to wait for, so is_data_shown() answers true.
    m_data_shown = true;
    set_header("header_nosel", QNVString());
    // Must follow the reset of m_shown: shown_entry() then finds nobody and the list stays empty
    // after it has been cleared.
    refresh_list();
}

void c_menu_lobby_inspect::show_player(LobbyPlayer* entry, bool force)
{
    // Calls that come while the page is closed are dropped; on_opened() fetches the selection
    // later.
    if (!is_loaded() || !is_open())
        return;
    // The same entry is not shown twice, which keeps the selected row. When a reply arrives the
    // entry is unchanged too, hence force.
    LobbyPlayer* shown = shown_entry();
    if (entry && entry == shown && !force)
        return;
    if (!entry)
    {
        forget();
        return;
    }
    m_shown = true;
    m_shown_name = entry->name;
    const c_settings_manager* settings = get_settings();
    // Names are compared without regard to case, so a different spelling in the list still counts
    // as the user.
    m_shown_own = settings && entry->name.ToLower() == settings->m_own_club.account_name.ToLower();
    if (m_shown_own)
    {
        // No request is sent for the own club. Its entry is marked 2 because refresh_list fills
        // the rows in that state alone.
        entry->inspect_state = 2;
        m_data_shown = true;
        set_header("header_data", entry->name);
    }
    else
        switch (entry->inspect_state)
        {
        // Both 0 and 3 lead to a new request. Clearing m_data_shown makes update() watch the entry
        // until its state becomes 2.
        case 0:
        case 3:
            m_data_shown = false;
            menu_state()->get_lobby_client().inspect_player(entry->name);
            set_header("header_busy", entry->name);
            break;
        case 1:
            set_header("header_busy", entry->name);
            break;
        case 2:
            m_data_shown = true;
            set_header("header_data", entry->name);
            break;
        default:
            break;
        }
    refresh_list();
}

void c_menu_lobby_inspect::set_header(const char* key, const QNVString& name)
{
    if (!is_loaded())
        return;
    QNVString text = get_window_text(key);
    text.Replace("#name", name);
    m_header->set_text(text);
}

void c_menu_lobby_inspect::refresh_list()
{
    if (!is_loaded())
        return;
    // The pointer belongs to the club shown before, so it is dropped ahead of the early return
    // below.
    m_tactic = nullptr;
    m_list->clear(false);
    LobbyPlayer* entry = shown_entry();
    c_account_data* club = shown_club();
    c_settings_manager* settings = get_settings();
    if (!entry || !club || !settings)
        return;
    // A tactic name that is not found gives a negative index and falls back to entry 0. This comes
    // before the rows are created because on_fill_row and the detail pages read m_tactic.
    const int index = settings->m_tactics.find_by_name(club->tactic);
    m_tactic = settings->m_tactics.get(index < 0 ? 0 : index);
    // In any other state the list stays empty under the header.
    if (entry->inspect_state == 2)
    {
        m_list->set_count(LINEUP_PLACES);
        m_list->select_and_show(0, true, true);
    }
}

// ---- opening and frames

void c_menu_lobby_inspect::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    // The first opening starts with the player card; later ones come back to the tab used last.
    select_tab(m_tab < 0 ? TAB_PLAYER : m_tab);
    c_menu_screen::open();
}

void c_menu_lobby_inspect::on_opened()
{
    c_menu_state* state = menu_state();
    auto* players = state ? state->screen<c_menu_lobby_players>(MENU_LOBBY_PLAYERS) : nullptr;
    // Without force, a player who is already shown keeps the list and its selection.
    if (players && is_loaded())
        show_player(players->get_selected_entry(), false);
}

void c_menu_lobby_inspect::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    if (!is_loaded() || !m_shown)
        return;
    LobbyPlayer* entry = shown_entry();
    if (!entry)
    {
        // The shown player has left the lobby.
        if (is_open())
            forget();
        return;
    }
    // Force is needed here: the entry is the one already shown, and show_player would otherwise
    // return before filling the rows.
    if (!m_data_shown && entry->inspect_state == 2)
        show_player(entry, true);
}

// ---- input

void c_menu_lobby_inspect::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    const int id = control->get_id();
    if (id >= FIRST_TAB && id < FIRST_TAB + TAB_COUNT)
        select_tab(id - FIRST_TAB);
    else if (id >= FIRST_MOVE_BOX && id < FIRST_MOVE_BOX + MOVE_SLOTS)
        show_move(selected_member(), id - FIRST_MOVE_BOX);
    else if (id >= FIRST_BONUS_BOX && id < FIRST_BONUS_BOX + BONUS_SLOTS)
        show_bonus(selected_member(), id - FIRST_BONUS_BOX);
}

void c_menu_lobby_inspect::on_select(c_control* control)
{
    if (control != m_list || !is_loaded())
        return;
    const c_squad_player* member = selected_member();
    // Without a member the pages keep their present contents.
    if (!member)
        return;
    show_player_details(member);
    show_bonus_slots(member);
    show_move_slots(member);
}

void c_menu_lobby_inspect::select_tab(int tab)
{
    // -1 is accepted and means no tab: the old page is hidden and no other appears.
    if (!is_loaded() || tab < -1 || tab >= TAB_COUNT)
        return;
    // The old tab is switched off before the new one is switched on, so choosing the current tab
    // again leaves its page visible.
    if (m_tab >= 0)
    {
        m_tabs[m_tab]->set_selected(false);
        m_pages[m_tab]->set_visible(false);
    }
    if (tab != -1)
    {
        c_ctrl_tabbutton* button = m_tabs[tab];
        button->set_selected(true);
        m_pages[tab]->set_visible(true);
        // The underline has two pieces that leave a gap under the chosen tab. The left one ends 3
        // units past the button's left edge, the right one runs from the button's right edge to
        // LINE_END: for a button at x 100 with a hit rect ending at 80 it starts at 180 and is 423
        // - 180 = 243 wide.
        m_line_left->set_size(button->get_screen_rect().left - m_line_left->get_screen_rect().left + 3, 3);
        const int end = button->get_x() + button->get_hit_rect().right;
        m_line_right->set_position(end, m_line_right->get_y());
        m_line_right->set_size(LINE_END - end, 3);
    }
    m_tab = tab;
}

// ---- the rows and the tabs

void c_menu_lobby_inspect::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    c_account_data* club = list == m_list && is_loaded() ? shown_club() : nullptr;
    c_squad_player* player = club && row.index >= 0 && row.index < LINEUP_PLACES ? club->get_lineup_player(row.index)
                                                                               : nullptr;
    if (!player || !row.cell)
        return;
    c_ctrl_image* number = child<c_ctrl_image>(row.cell, 0);
    c_ctrl_text* number_text = child<c_ctrl_text>(row.cell, 1);
    c_ctrl_text* name = child<c_ctrl_text>(row.cell, 3);
    c_control* stars = child<c_control>(row.cell, 4);
    c_control* low_form = child<c_control>(row.cell, 5);
    // A row that lacks one of these parts is left untouched as a whole, so the code below can use
    // the five without further tests.
    if (!number || !number_text || !name || !stars || !low_form)
        return;
    // -1 means the player holds no position in the line-up, so the row gets the empty number
    // picture and no number.
    if (player->lineup_position == -1)
    {
        number->set_texture(load_texture("data/menus/graphics/image_number_empty.tga"), 0, 0, -1, -1);
        number_text->set_text("");
    }
    else
    {
        number->set_texture(load_texture("data/menus/graphics/image_number_back.tga"), 0, 0, -1, -1);
        set_card_panel_colours(number_text, number, player, m_tactic);
    }
    set_position_colour(name, player->card, player->name);
    set_star_icons(stars, player->get_rating());
    low_form->set_visible(player->form <= LOW_FORM);
    // Set on each fill for both cases, so a row that has lost its selection is dimmed again when
    // it is refilled.
    const float alpha = row.selected ? 1.0f : ROW_ALPHA;
    c_control* parts[] = {number, number_text, name, stars, low_form};
    for (c_control* part : parts)
        part->set_color(alpha);
}

void c_menu_lobby_inspect::show_player_details(const c_squad_player* player)
{
    if (!player || !is_loaded())
        return;
    const PlayerCardDef* card = player->card;
    set_class_type_icons(child<c_ctrl_image>(m_member, 201), card);
    set_position_colour(child<c_ctrl_text>(m_member, 202), card, player->name);
    set_star_icons(child<c_control>(m_member, 203), player->get_rating());
    c_ctrl_text* type = child<c_ctrl_text>(m_member, 206);
    c_control* after = child<c_control>(m_member, 207);
    const c_settings_manager* settings = get_settings();
    // The type text needs the card for its position name, so a player without a card skips it.
    if (type && after && card && settings)
        set_player_type_text(type, after, TYPE_TEXT_WIDTH, player, card->GetPositionName(), settings->m_main_texts,
                             region_keeps_case(settings));
    show_player_card_page(*this, m_pages[TAB_PLAYER], 1, player, m_tactic);
}

void c_menu_lobby_inspect::show_bonus_slots(const c_squad_player* player)
{
    if (!player || !is_loaded())
        return;
    // The helper's return value is the slot whose details are shown first.
    show_bonus(player, check_filled_bonus_slots(m_pages[TAB_BONUS], FIRST_BONUS_BOX, player));
}

void c_menu_lobby_inspect::show_bonus(const c_squad_player* player, int slot)
{
    if (is_loaded())
        show_player_bonus_page(*this, m_pages[TAB_BONUS], player, slot, m_tactic);
}

void c_menu_lobby_inspect::show_move_slots(const c_squad_player* player)
{
    if (!player || !is_loaded())
        return;
    // Works like the bonus slots: the returned slot goes straight on to show_move.
    show_move(player, check_filled_move_slots(m_pages[TAB_MOVES], FIRST_MOVE_BOX, player));
}

void c_menu_lobby_inspect::show_move(const c_squad_player* player, int slot)
{
    if (is_loaded())
        show_player_move_page(*this, m_pages[TAB_MOVES], player, slot);
}
