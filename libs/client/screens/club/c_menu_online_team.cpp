// The team screen's view and input: its controls, tabs, the squad list in its orders, the
// selected player's header, attributes and tab lists, clicks and keys, local renames and move
// orders, the player places' building; its dialogs and edits are in c_menu_online_team_edits.cpp.
#include "libs/client/screens/club/c_menu_online_team.h"

#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/cards/player_card_pages.h"
#include "libs/client/screens/club/club_building_upgrade.h"
#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/common/tab_choice.h"
#include "libs/client/screens/common/tab_underline.h"
#include "libs/client/screens/lobby/item_option_rows.h"
#include "libs/client/screens/lobby/region_text_case.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/XPPatchDef.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/club/c_staff_slots.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/gamedata/tactics/c_tactics_table.h"

#include <algorithm>

namespace
{
// FIRST_TAB and FIRST_MOVE_TO start runs of consecutive ids: the tabs count up from 150, and the
// five move buttons of a row are 404 to 408. KEY_F1 and KEY_F5 are the Windows virtual key codes
// of those keys.
enum
{
    LINE_RIGHT = 204,
    LINE_LEFT = 205,
    FIRST_TAB = 150,
    NAME = 301,
    SQUAD = 167,
    SORT = 172,
    STACK = 310,
    BUY = 173,
    USE = 610,
    SLOTS_PANEL = 190,
    HEADER = 200,
    BUILDING_TEXT = 180,
    SLOTS_TEXT = 181,
    ITEM_INFO = 604,
    ADD_PLAYER = 170,
    REMOVE_PLAYER = 171,
    FIRST_MOVE_TO = 404,
    ADD_MOVE = 410,
    REMOVE_MOVE = 411,
    ADD_BONUS = 510,
    REMOVE_BONUS = 511,
    KEY_F1 = 112,
    KEY_F5 = 116
};
// PAGES and LISTS are indexed by tab: 0 is the card stack, 1 the moves, 2 the bonus cards and 3
// the items. Tab 1 therefore has page 400 and list 403.
const int PAGES[4] = {300, 400, 500, 600};
const int LISTS[4] = {303, 403, 503, 603};
const int TAB_LINE_END = 398;
const int TYPE_TEXT_WIDTH = 347;
// The largest number of player places. At this capacity the building text changes and the buy
// button is disabled.
const int MOST_SLOTS = 44;
const NiColorA ATTACK_ROW(0.6f, 0.05f, 0.03f, 0.95f);
const NiColorA DEFENCE_ROW(0.03f, 0.05f, 0.6f, 0.95f);

// Null covers a missing parent, a missing child and a child of another class, so one test by the
// caller is enough.
template <class Control>
Control* child(c_control* parent, int id, bool deep = false)
{
    return parent ? dynamic_cast<Control*>(parent->find_control(id, deep)) : nullptr;
}

// Without a card this is picture 0, which the rows below also use for empty places.
QNVString card_picture(const BasicCardDef* card)
{
    return card_full_picture(card ? card->Number : 0);
}

// A name the changes list can carry: not empty, none of the list's or the request's
// separators in it.
bool fits_changes_list(const QNVString& name)
{
    if (name.IsEmpty())
        return false;
    for (char separator : {';', '=', ',', ':'})
        if (name.Find(separator) >= 0)
            return false;
    return true;
}

// Both colours are set to the same value and blinking is off, so the lamp is steady. A control
// that is null or no LED is ignored.
void show_lamp(c_control* control, const NiColorA& colour)
{
    if (auto* lamp = dynamic_cast<c_ctrl_led*>(control))
    {
        lamp->set_colors(colour, colour);
        lamp->set_blink(false);
    }
}
} // namespace

c_menu_online_team::c_menu_online_team()
    : c_menu_screen("online_team")
{
}

bool c_menu_online_team::bind_controls()
{
    // Index 1 is the left part of the underline and index 0 the right; select_tab passes them in
    // that order.
    if (!bind(m_lines[1], LINE_LEFT) || !bind(m_lines[0], LINE_RIGHT))
        return false;
    for (int tab = 0; tab < TABS; ++tab)
        if (!bind(m_tabs[tab], FIRST_TAB + tab))
            return false;
    for (int tab = 0; tab < TABS; ++tab)
        if (!bind(m_pages[tab], PAGES[tab]))
            return false;
    if (!bind(m_name, NAME) || !bind(m_squad, SQUAD))
        return false;
    for (int tab = 0; tab < TABS; ++tab)
        if (!bind(m_lists[tab], LISTS[tab]))
            return false;
    if (!bind(m_sort, SORT) || !bind(m_stack, STACK) || !bind(m_buy, BUY) || !bind(m_use, USE) ||
        !bind(m_slots_panel, SLOTS_PANEL) || !bind(m_header, HEADER) || !bind(m_building_text, BUILDING_TEXT) ||
        !bind(m_slots_text, SLOTS_TEXT))
        return false;
    // All pages start hidden, because select_tab hides just the page it leaves.
    for (c_control* page : m_pages)
        page->set_visible(false);
    return true;
}

void c_menu_online_team::reset_view()
{
    // In the row members -1 means that no row is remembered, which fill_list turns into the first
    // row. m_player points into the club record, so it is dropped here and not kept beyond this
    // view.
    m_move_slot = -1;
    m_bonus_slot = -1;
    m_stack_row = m_move_row = m_bonus_row = m_chip_row = -1;
    m_player = nullptr;
    m_sort_mode = 0;
    if (is_loaded())
        for (int tab = 0; tab < 3; ++tab)
            m_lists[tab]->clear(false);
}

// ---- opening

void c_menu_online_team::open()
{
    c_settings_manager* settings = get_settings();
    if (!is_initialized() || !is_loaded() || !settings)
        return;
    // The order matters from here on: the views are sorted and m_tactic is set before
    // fill_squad_list, because filling the rows reads both.
    select_tab(0);
    settings->m_own_club.squad.sort_views();
    const int index = settings->m_tactics.find_by_name(settings->m_own_club.tactic);
    // A tactic name that is not in the table falls back to the first entry.
    m_tactic = settings->m_tactics.get(index < 0 ? 0 : index);
    fill_squad_list(0);
    fill_sort_box();
    show_slot_texts();
    if (auto* info = child<c_ctrl_textbox>(m_pages[3], ITEM_INFO, true))
        info->set_text(get_window_text("info_powerchips_1"), 0, 0);
    show_building_texts();
    update_buttons();
    // Besides setting the action, this switches the club input on again.
    set_action(ACTION_IDLE);
    c_menu_screen::open();
}

void c_menu_online_team::close(bool animate)
{
    if (is_initialized())
        c_menu_screen::close(animate);
}

// Two actions do more than get recorded: ACTION_IDLE gives the club input back, and ACTION_LEAVE
// has the hub leave the club area. Without a menu state the action is still stored.
void c_menu_online_team::set_action(int action)
{
    c_menu_state* state = menu_state();
    if (state && action == ACTION_IDLE)
        set_club_input(*state, true);
    else if (state && action == ACTION_LEAVE)
        if (auto* hub = state->screen<c_menu_online_main>(MENU_ONLINE_MAIN))
            hub->leave_club_area();
    m_action = action;
}

// ---- tabs

void c_menu_online_team::select_tab(int tab)
{
    if (!is_loaded() || tab < 0 || tab >= TABS)
        return;
    // m_tab is negative while no tab has been chosen. The old tab is switched off before the new
    // one is switched on, so choosing the current tab again leaves its page visible.
    if (m_tab >= 0)
    {
        m_tabs[m_tab]->set_selected(false);
        m_pages[m_tab]->set_visible(false);
    }
    m_tab = tab;
    m_tabs[tab]->set_selected(true);
    m_pages[tab]->set_visible(true);
    // The refill and the focus come after the page is made visible.
    m_lists[tab]->refill(0);
    m_lists[tab]->set_focus(true);
    place_tab_underline(m_lines[1], m_lines[0], m_tabs[tab], TAB_LINE_END);
}

// ---- the squad list

c_squad_player* c_menu_online_team::player_at(int index) const
{
    const c_settings_manager* settings = get_settings();
    // The index counts in the order of m_sort_mode, not in the order of the squad itself, so the
    // same index can mean another player once the mode changes.
    return settings ? squad_view_at(settings->m_own_club.squad, m_sort_mode, index) : nullptr;
}

int c_menu_online_team::position_of(int player_id) const
{
    // Walks the current order until player_at gives null, which ends the loop past the last
    // player. An unknown id gives 0, the first row.
    for (int i = 0; player_at(i); ++i)
        if (player_at(i)->player_id == player_id)
            return i;
    return 0;
}

void c_menu_online_team::fill_squad_list(int index)
{
    const c_settings_manager* settings = get_settings();
    if (!is_loaded() || !settings)
        return;
    // Emptied before the new count is set, so the rows are built anew from the current order and
    // squad size.
    m_squad->clear(false);
    m_squad->set_count(settings->m_own_club.squad.count());
    m_squad->select_and_show(index, true, true);
}

void c_menu_online_team::refresh_squad_rows()
{
    if (is_loaded())
        m_squad->refill(0);
}

void c_menu_online_team::fill_sort_box()
{
    if (!is_loaded())
        return;
    m_sort->clear_choices(false);
    // The texts are looked up by number, as teamsort_0, teamsort_1 and so on, so a new mode needs
    // a text under its number.
    for (int mode = 0; mode < SORT_MODES; ++mode)
        m_sort->add_choice(get_window_text("teamsort_" + QNVString::FromInt(mode)), false);
    m_sort->select_choice(m_sort_mode, true);
}

void c_menu_online_team::set_sort_mode(int mode)
{
    // The id is read first, and the row is looked up after m_sort_mode has changed, because
    // position_of searches the new order. A player who moves from row 5 to row 2 stays selected,
    // now in row 2; without a player the first row is taken.
    const int id = m_player ? m_player->player_id : -1;
    m_sort_mode = mode;
    const int row = id >= 0 ? position_of(id) : 0;
    m_squad->refill(0);
    m_squad->select_and_show(row, true, true);
}

void c_menu_online_team::select_player()
{
    // Set first, since the calls below read m_player; it is null when no player is selected. The
    // stack, bonus and move lists return to their remembered rows, so the user can compare players
    // at the same place, while the item list starts at the top because its options depend on the
    // player.
    m_player = player_at(m_squad->get_selected());
    fill_stack_list(m_stack_row);
    fill_bonus_list(m_bonus_row);
    fill_move_list(m_move_row);
    fill_item_list(0);
    show_player_header();
    show_attributes();
    update_tab_lamps();
    update_buttons();
}

// ---- the player panel

void c_menu_online_team::show_player_header()
{
    const c_settings_manager* settings = get_settings();
    if (!m_player || !settings)
        return;
    const PlayerCardDef* card = m_player->card;
    // The numbers 1 to 5 are child ids in the header panel, from the class icons to the control
    // placed after the type text.
    set_class_type_icons(child<c_ctrl_image>(m_header, 1, true), card);
    set_position_colour(child<c_ctrl_text>(m_header, 2, true), card, m_player->name);
    set_star_icons(child<c_control>(m_header, 3, true), m_player->get_rating());
    c_ctrl_text* type = child<c_ctrl_text>(m_header, 4, true);
    c_control* after = child<c_control>(m_header, 5, true);
    // The position name comes from the card, so the type line is left alone without one.
    if (type && after && card)
        set_player_type_text(type, after, TYPE_TEXT_WIDTH, m_player, card->GetPositionName(), settings->m_main_texts,
                             region_keeps_case(settings));
}

void c_menu_online_team::show_attributes()
{
    const c_settings_manager* settings = get_settings();
    // The values are shown for the club's own tactic, so they have to be drawn again when that
    // tactic changes.
    if (m_player && settings)
        show_player_attributes(m_header, m_player, settings->get_own_tactic());
}

void c_menu_online_team::show_slot_texts()
{
    const c_settings_manager* settings = get_settings();
    if (!is_loaded() || !settings)
        return;
    QNVString text = get_window_text("info_slots_1");
    // pmax is the number of places and the squad count the number taken: with 18 players in 24
    // places the marks become 24 and 18.
    text.Replace("#maxentries", QNVString::FromInt(settings->m_own_club.pmax));
    text.Replace("#numspelers", QNVString::FromInt(settings->m_own_club.squad.count()));
    m_slots_text->set_text(text);
}

void c_menu_online_team::show_building_texts()
{
    const c_settings_manager* settings = get_settings();
    if (!is_loaded() || !settings)
        return;
    const int capacity = settings->m_own_club.pmax;
    QNVString text = get_window_text(capacity >= MOST_SLOTS ? "info_building_2" : "info_building_1");
    text.Replace("#maxentries", QNVString::FromInt(capacity));
    text.Replace("#maxbuilding", QNVString::FromInt(MOST_SLOTS));
    // Asks for the price of the next place, not the current one. With a capacity of 20 it is the
    // price of place 21, and the ratio below reads 20 against 44.
    text.Replace("#price", QNVString::FromInt(settings->m_database.GetSlotPrice("PLAYER", capacity + 1)));
    m_building_text->set_text(text, 0, 0);
    set_signed_value(m_slots_panel, settings->m_own_club.get_player_slots_ep());
    set_ratio_text(m_slots_panel, capacity, MOST_SLOTS);
}

void c_menu_online_team::update_tab_lamps()
{
    const c_settings_manager* settings = get_settings();
    if (!m_player || !settings)
        return;
    const c_account_data& club = settings->m_own_club;
    // One flag per tab, in tab order: another card of this player, a usable move card, a usable
    // bonus card, and an item of one of three sorts. The order must follow the tabs, as the loop
    // pairs them by index.
    const bool busy[TABS] = {club.owns_player_card_of(m_player), club.has_usable_move_card(m_player),
                             club.has_usable_bonus_card(m_player),
                             club.can_use_trainer(m_player) || club.can_use_xp_patch(m_player) ||
                                 club.can_use_doctor(m_player)};
    // The lamp is child 0 of the tab button. Green means the club has something to use on the
    // selected player in that tab.
    for (int tab = 0; tab < TABS; ++tab)
        show_lamp(m_tabs[tab]->find_control(0, false), busy[tab] ? SCREEN_SUCCESS_GREEN : SCREEN_ERROR_RED);
}

void c_menu_online_team::update_buttons()
{
    const c_settings_manager* settings = get_settings();
    if (!is_loaded() || !settings)
        return;
    // A player of the top rank cannot take another card, and without a player there is nothing to
    // stack on.
    m_stack->set_enabled(m_player && m_player->rank != TOP_RANK);
    m_buy->set_enabled(settings->m_own_club.pmax != MOST_SLOTS);
    const int row = m_lists[3]->get_selected();
    // A selection of -1 must not reach get(). An option that is listed but not usable, or has a
    // count of 0, leaves the button disabled.
    const c_xp_patch_option* option = row >= 0 ? m_item_options.get(row) : nullptr;
    m_use->set_enabled(option && option->usable && option->count != 0);
}

// ---- one more player place

void c_menu_online_team::buy_slot()
{
    c_menu_state* state = menu_state();
    // The action changes only if the question was really opened; otherwise the screen keeps the
    // action it had.
    if (state && ask_building_upgrade(*this, *state, CLUB_PLAYER_PLACES))
        m_action = ACTION_CONFIRM_BUY_SLOT;
}

void c_menu_online_team::apply_buy_slot()
{
    // The record is updated first, because the three refreshes below read the new capacity from
    // it: the building text with the next price, the count of places and the buy button.
    if (c_menu_state* state = menu_state())
        apply_building_upgrade(*state, CLUB_PLAYER_PLACES);
    show_building_texts();
    show_slot_texts();
    update_buttons();
}

// ---- the tab lists

void c_menu_online_team::fill_list(c_ctrl_listview* list, int count, int row)
{
    list->clear(false);
    list->set_count(count);
    // -1 stands for no remembered row and selects the first one; another value is the row to
    // return to.
    if (row == -1)
        list->select_and_show(0, true, true);
    else
        list->select_and_show(row, false, true);
}

void c_menu_online_team::fill_stack_list(int row)
{
    if (!is_loaded())
        return;
    // The name box belongs to the same page as the stack and is emptied when no player is
    // selected.
    m_name->set_text(m_player ? m_player->name : QNVString());
    fill_list(m_lists[0], STACK_ROWS, row);
}

void c_menu_online_team::fill_move_list(int row)
{
    if (is_loaded())
        fill_list(m_lists[1], MOVE_ROWS, row);
}

void c_menu_online_team::fill_bonus_list(int row)
{
    if (is_loaded())
        fill_list(m_lists[2], BONUS_ROWS, row);
}

void c_menu_online_team::fill_item_list(int row)
{
    c_settings_manager* settings = get_settings();
    if (!is_loaded() || !settings)
        return;
    // Cleared first, so that the options of the previous player are gone even when there is no
    // player now. The list is filled last, as its rows read m_item_options.
    m_item_options.clear();
    const bool listed = m_player && settings->m_own_club.list_item_options(m_player, &m_item_options);
    fill_list(m_lists[3], listed ? m_item_options.count() : 0, row);
}

// ---- rows

void c_menu_online_team::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    if (!is_loaded() || !row.cell)
        return;
    // The lists share this one handler, so the list pointer decides which row layout is filled.
    if (list == m_squad)
        fill_squad_row(row);
    else if (list == m_lists[0])
        fill_stack_row(row);
    else if (list == m_lists[1])
        fill_move_row(row);
    else if (list == m_lists[2])
        fill_bonus_row(row);
    else if (list == m_lists[3])
        fill_item_option_row(*this, row, m_item_options.get(row.index), get_settings());
}

void c_menu_online_team::fill_squad_row(const ctrl_row_info& row)
{
    // The function passed in answers whether the club owns something to use on the row's player: a
    // bonus or move card, another card of the player, a trainer or an XP patch.
    if (const c_settings_manager* settings = get_settings())
        fill_squad_player_row(row.cell, row.selected, player_at(row.index), m_tactic, settings->m_own_club,
                              [](const c_account_data& club, const c_squad_player& player)
                              {
                                  return club.has_usable_bonus_card(&player) || club.has_usable_move_card(&player) ||
                                         club.owns_player_card_of(&player) || club.can_use_trainer(&player) ||
                                         club.can_use_xp_patch(&player);
                              });
}

void c_menu_online_team::fill_stack_row(const ctrl_row_info& row)
{
    c_ctrl_image* image = child<c_ctrl_image>(row.cell, 0);
    if (!m_player || !image)
        return;
    // The rank is the number of cards in the stack: at rank 3, rows 0 to 2 show the player's card
    // and the rows after them picture 0.
    image->set_texture(load_texture(row.index < m_player->rank ? card_picture(m_player->card) : card_full_picture(0)), 0, 0,
                       -1, -1);
    image->set_color(row.selected ? 1.0f : 0.8f);
}

void c_menu_online_team::fill_move_row(const ctrl_row_info& row)
{
    const c_settings_manager* settings = get_settings();
    c_ctrl_image* image = child<c_ctrl_image>(row.cell, 0);
    c_ctrl_image* icon = child<c_ctrl_image>(row.cell, 1);
    c_ctrl_panel* back = child<c_ctrl_panel>(row.cell, 2);
    c_ctrl_text* name = child<c_ctrl_text>(row.cell, 3);
    c_ctrl_textbox* text = child<c_ctrl_textbox>(row.cell, 4);
    c_control* add = child<c_control>(row.cell, ADD_MOVE);
    c_control* remove = child<c_control>(row.cell, REMOVE_MOVE);
    c_control* move_to[5] = {};
    for (int t = 0; t < 5; ++t)
        move_to[t] = child<c_control>(row.cell, FIRST_MOVE_TO + t);
    // std::find returns the end pointer when no entry is null, so the last test makes sure that
    // all five move buttons were found. Nothing in the row is changed before this check.
    if (!m_player || !settings || !image || !icon || !back || !name || !text || !add || !remove ||
        std::find(move_to, move_to + 5, nullptr) != move_to + 5)
        return;
    // Rows 0 to 4 are attack slots and the rows from 5 on defence slots, each half counted from 0.
    // Row 7 is defence slot 2.
    const int slot = row.index % 5;
    const bool attack = row.index <= 4;
    icon->set_texture(load_texture("data/menus/graphics/icon_moves_" + QNVString::FromInt(slot) + ".tga"), 0, 0, -1,
                      -1);
    back->set_colors(attack ? ATTACK_ROW : DEFENCE_ROW);
    const c_card_slot_entry* entry = attack ? m_player->get_attack_move(slot) : m_player->get_defense_move(slot);
    // An empty slot and an entry whose card is no move card both give null, and both are drawn as
    // a free slot.
    const auto* card = entry ? dynamic_cast<const MoveCardDef*>(entry->card) : nullptr;
    if (card)
    {
        image->set_texture(load_texture(card_picture(card)), 0, 0, -1, -1);
        name->set_text(card->Name);
        text->set_text(card->Tekst, 0, 0);
        add->set_visible(false);
        remove->set_visible(true);
        remove->set_enabled(true);
        for (int t = 0; t < 5; ++t)
        {
            move_to[t]->set_visible(true);
            // The button for the slot the card already sits in stays visible but disabled, so the
            // row keeps its five buttons.
            move_to[t]->set_enabled(t != slot);
        }
    }
    else
    {
        const c_account_data& club = settings->m_own_club;
        image->set_texture(load_texture(card_full_picture(0)), 0, 0, -1, -1);
        // The text for a free slot comes from the section online_coaches, not from this window's
        // own texts, so a change there shows up here as well.
        name->set_text(get_text("online_coaches", "info_slots_2"));
        text->set_text(QNVString(), 0, 0);
        remove->set_visible(false);
        // The add button is offered when the club has a card for just this slot; attack and
        // defence are asked separately.
        const bool fits = attack ? club.has_attack_move_for_slot(m_player, slot)
                                 : club.has_defense_move_for_slot(m_player, slot);
        add->set_visible(fits);
        add->set_enabled(fits);
        for (c_control* button : move_to)
            button->set_visible(false);
    }
    // The selected row is drawn at full brightness and the others slightly dimmed.
    back->set_color(row.selected ? 1.0f : 0.9f);
    for (c_control* part : {static_cast<c_control*>(icon), static_cast<c_control*>(image),
                            static_cast<c_control*>(text)})
        part->set_color(row.selected ? 1.0f : 0.8f);
}

void c_menu_online_team::fill_bonus_row(const ctrl_row_info& row)
{
    const c_settings_manager* settings = get_settings();
    c_ctrl_image* image = child<c_ctrl_image>(row.cell, 0);
    c_ctrl_image* icon = child<c_ctrl_image>(row.cell, 1);
    c_ctrl_text* name = child<c_ctrl_text>(row.cell, 2);
    c_control* add = child<c_control>(row.cell, ADD_BONUS);
    c_control* remove = child<c_control>(row.cell, REMOVE_BONUS);
    if (!m_player || !settings || !image || !icon || !name || !add || !remove)
        return;
    icon->set_texture(load_texture("data/menus/graphics/icon_bonus_" + QNVString::FromInt(row.index) + ".tga"), 0, 0,
                      -1, -1);
    const c_card_slot_entry* entry = m_player->get_bonus_card(row.index);
    const auto* card = entry ? dynamic_cast<const BonusCardDef*>(entry->card) : nullptr;
    // Stands for the missing value of an empty slot, so that it can be told from a card whose
    // bonus is 0.
    const int none = 10000;
    const int values[6] = {card ? card->BonusConditie : none,    card ? card->BonusSnelheid : none,
                           card ? card->BonusAanval : none,      card ? card->BonusVerdediging : none,
                           card ? card->BonusSchot : none,       card ? card->BonusStealth : none};
    // Child 10 + i takes value i, so the order of values must match the row's layout: child 12
    // shows BonusAanval.
    for (int i = 0; i < 6; ++i)
        set_attribute_texts(row.cell->find_control(10 + i, true), values[i]);
    if (card)
    {
        image->set_texture(load_texture(card_picture(card)), 0, 0, -1, -1);
        name->set_text(card->Name);
        add->set_visible(false);
        remove->set_visible(true);
        remove->set_enabled(true);
    }
    else
    {
        image->set_texture(load_texture(card_full_picture(0)), 0, 0, -1, -1);
        name->set_text(get_text("online_coaches", "info_slots_2"));
        remove->set_visible(false);
        // Asks for a card that goes into this very slot; without one the row has no button at all.
        const bool fits = settings->m_own_club.has_bonus_card_for_slot(m_player, row.index);
        add->set_visible(fits);
        add->set_enabled(fits);
    }
    name->set_color(row.selected ? 1.0f : 0.9f);
    icon->set_color(row.selected ? 1.0f : 0.8f);
    image->set_color(row.selected ? 1.0f : 0.8f);
}

// ---- input

void c_menu_online_team::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    const int id = control->get_id();
    // Tabs are tested first, and the return ends the handling there.
    if (const int tab = tab_index(control, m_tabs); tab >= 0)
        return select_tab(tab);
    // Buttons inside list rows repeat the same id in every row, so the id tells the kind of button
    // and item_index_of finds the row. A click on 406 in row 7 asks to move that card to slot 2.
    if (id == ADD_PLAYER)
        add_player();
    else if (id == REMOVE_PLAYER)
        remove_player();
    else if (control == m_stack)
        stack_card();
    else if (control == m_use)
        use_item();
    else if (control == m_buy)
        buy_slot();
    else if (id >= FIRST_MOVE_TO && id < FIRST_MOVE_TO + 5)
        move_to_slot(m_lists[1]->item_index_of(control), id - FIRST_MOVE_TO);
    else if (id == ADD_MOVE)
        add_move(m_lists[1]->item_index_of(control));
    else if (id == REMOVE_MOVE)
        remove_move(m_lists[1]->item_index_of(control));
    else if (id == ADD_BONUS)
        add_bonus(m_lists[2]->item_index_of(control));
    else if (id == REMOVE_BONUS)
        remove_bonus(m_lists[2]->item_index_of(control));
}

void c_menu_online_team::on_select(c_control* control)
{
    if (!control || !is_loaded())
        return;
    if (control == m_squad)
        select_player();
    else if (control == m_sort)
    {
        // The box may report a selection outside the modes, which is ignored; the mode is used as
        // an index into the sorted views.
        const int mode = m_sort->get_selected();
        if (mode >= 0 && mode < SORT_MODES)
            set_sort_mode(mode);
        update_buttons();
    }
    else if (control == m_lists[0])
        m_stack_row = m_lists[0]->get_selected();
    else if (control == m_lists[1])
        m_move_row = m_lists[1]->get_selected();
    else if (control == m_lists[2])
        m_bonus_row = m_lists[2]->get_selected();
    else if (control == m_lists[3])
        m_chip_row = m_lists[3]->get_selected();
    // The use button depends on the selected item row, so it is checked again after a selection.
    update_buttons();
}

bool c_menu_online_team::release(bool force)
{
    // The controls go one by one from here on; the edit box losing the focus is no edit.
    m_releasing = true;
    return c_menu_screen::release(force);
}

void c_menu_online_team::on_focus_change(c_control* control)
{
    // The event is acted on when the name box no longer has the focus: leaving the box is what
    // confirms a rename. While the screen is closed or being released, losing the focus does not
    // count.
    if (is_loaded() && !m_releasing && is_open() && control == m_name && !m_name->has_focus())
        apply_name_edit();
}

bool c_menu_online_team::on_key_down(int key)
{
    // Other keys are reported as not handled. F1 to F5 count as handled even when no card is
    // moved.
    if (key < KEY_F1 || key > KEY_F5)
        return false;
    const int row = is_loaded() ? m_lists[1]->get_selected() : -1;
    const int target = key - KEY_F1;
    // The target is 0 for F1 up to 4 for F5. In row 7, which is slot 2, F3 does nothing and F1
    // moves the card to slot 0.
    if (m_player && row >= 0 && row < MOVE_ROWS && target != row % 5)
    {
        // The defence moves are counted from 0, so row 7 asks for defence move 2. move_to_slot
        // still gets the full row number, as it does from on_click.
        const c_card_slot_entry* entry = row <= 4 ? m_player->get_attack_move(row) : m_player->get_defense_move(row - 5);
        if (entry)
            move_to_slot(row, target);
    }
    return true;
}

void c_menu_online_team::apply_name_edit()
{
    if (!m_player || !is_loaded())
        return;
    const QNVString text = m_name->get_text();
    // A name that is empty or holds one of the separators is not taken, and the box goes back to
    // the player's present name.
    if (!fits_changes_list(text))
        m_name->set_text(m_player->name);
    else if (!(text == m_player->name))
    {
        // Changes the name in the local club record. The header and the squad rows show the name
        // too, so both are drawn again.
        m_player->name = text;
        show_player_header();
        refresh_squad_rows();
    }
}
