/*
 * Lists the user's own cards in four groups and three orders and passes the selected one to the
 * card info screen. open builds a fresh inventory, select_group sets the list to one group of it,
 * and the list gets its rows through on_fill_row. Rows are read through entry_at, which depends on
 * m_group and m_sort, so both must be set before the list is filled. Each group remembers its
 * selected row and entry.
 */
#include "libs/client/screens/trade/c_menu_trade_collection.h"

#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/common/tab_choice.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/screens/trade/c_menu_trade_cardinfo.h"
#include "libs/client/screens/trade/trade_card_rows.h"
#include "libs/gamedata/cards/BasicCardDef.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
// The position is the group number, which also indexes LISTS, m_rows and m_entries, so a new order
// here needs the same change there.
const int TAB_IDS[c_menu_trade_collection::GROUP_COUNT] = {125, 126, 127, 128};
// The inventory's lists by group (players, moves, bonus, others) and order (number, name,
// owned count).
const int LISTS[c_menu_trade_collection::GROUP_COUNT][c_menu_trade_collection::SORT_COUNT] = {
    {c_card_inventory::kPlayers, c_card_inventory::kPlayersByName, c_card_inventory::kPlayersByCount},
    {c_card_inventory::kMoves, c_card_inventory::kMovesByName, c_card_inventory::kMovesByCount},
    {c_card_inventory::kBonus, c_card_inventory::kBonusByName, c_card_inventory::kBonusByCount},
    {c_card_inventory::kOthers, c_card_inventory::kOthersByName, c_card_inventory::kOthersByCount}};
const int ALIGN_CENTERLEFT = 3;
} // namespace

c_menu_trade_collection::c_menu_trade_collection()
    : c_menu_screen("trade_collection")
{
}

bool c_menu_trade_collection::bind_controls()
{
    for (int i = 0; i < GROUP_COUNT; ++i)
        if (!bind(m_tabs[i], TAB_IDS[i]))
            return false;
    return bind(m_list, 320) && bind(m_sort_box, 180) && bind(m_quote, 170) && bind(m_header, 160);
}

// With -1 as group and rows, the next open starts at the first group and its first row. The test
// of the tabs lets this run before they are bound.
void c_menu_trade_collection::reset()
{
    m_group = -1;
    m_sort = 0;
    for (int i = 0; i < GROUP_COUNT; ++i)
    {
        m_rows[i] = -1;
        m_entries[i] = nullptr;
        if (m_tabs[i])
            m_tabs[i]->set_selected(false);
    }
}

int c_menu_trade_collection::list_index(int group, int sort) const
{
    return LISTS[group][sort];
}

c_card_inventory_entry* c_menu_trade_collection::entry_at(int row) const
{
    // Without a group LISTS would be read at index -1.
    if (m_group < 0)
        return nullptr;
    return m_inventory.at(list_index(m_group, m_sort), row);
}

// Compares pointers, so it relies on the three orders of a group sharing the same entry objects.
// Gives -1 when the entry is not in the list.
int c_menu_trade_collection::row_of(int group, int sort, const c_card_inventory_entry* entry) const
{
    const QNVList& list = m_inventory.list(list_index(group, sort));
    for (int i = 0; i < list.Count(); ++i)
        if (m_inventory.at(list_index(group, sort), i) == entry)
            return i;
    return -1;
}

void c_menu_trade_collection::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    c_menu_state* state = menu_state();
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    // Cleared even without settings, so the list is then empty instead of showing the cards of the
    // last opening.
    m_inventory.clear();
    if (settings)
        m_inventory.build(&settings->m_own_club, settings->m_curlanguage + ",ALL");
    // The entries remembered belong to the old inventory.
    for (int i = 0; i < GROUP_COUNT; ++i)
        m_entries[i] = m_rows[i] >= 0 ? m_inventory.at(list_index(i, m_sort), m_rows[i]) : nullptr;
    m_sort_box->clear_choices(false);
    for (int i = 0; i < SORT_COUNT; ++i)
        m_sort_box->add_choice(get_window_text(QNVString("sort_") + QNVString::FromInt(i)), false);
    m_sort_box->select_choice(m_sort, false);
    // Later openings return to the group last shown. With m_group at -1, select_group skips
    // deselecting a tab, which would be the very one it selects next.
    const int group = m_group < 0 ? 0 : m_group;
    m_group = -1;
    select_group(group);
    c_menu_screen::open();
}

// The tabs stand in two rows, and the row of the open group is at y 27. Opening group 3 moves the
// other three to y 0 and 6 to the right: tab 1 goes from (120, 27) to (126, 0), while tab 3 takes
// the front at (16, 27).
void c_menu_trade_collection::place_tabs()
{
    const bool others = m_group == 3;
    static const int FRONT[3][2] = {{16, 27}, {120, 27}, {224, 27}};
    static const int BACK[3][2] = {{22, 0}, {126, 0}, {230, 0}};
    for (int i = 0; i < 3; ++i)
        m_tabs[i]->set_position(others ? BACK[i][0] : FRONT[i][0], others ? BACK[i][1] : FRONT[i][1]);
    m_tabs[3]->set_position(others ? 16 : 15, others ? 27 : 0);
    if (c_ctrl_text* label = m_tabs[3]->get_label())
        label->set_align(ALIGN_CENTERLEFT, others ? 10 : 18, 0);
}

void c_menu_trade_collection::select_group(int group)
{
    if (group < 0 || group >= GROUP_COUNT)
        return;
    if (m_group >= 0)
        m_tabs[m_group]->set_selected(false);
    // The group changes before the list gets its count, so rows filled from then on come from the
    // new group. A group with no remembered row starts at row 0. The button and the card info are
    // refreshed here directly, so they do not depend on the list reporting the selection.
    m_group = group;
    m_tabs[group]->set_selected(true);
    place_tabs();
    m_list->set_count(m_inventory.list(list_index(group, m_sort)).Count());
    m_list->select_and_show(m_rows[group] >= 0 ? m_rows[group] : 0, true, false);
    update_quote_button();
    show_selected_card();
}

void c_menu_trade_collection::show_selected_card()
{
    c_card_inventory_entry* entry = entry_at(m_list->get_selected());
    c_menu_state* state = menu_state();
    c_menu_trade_cardinfo* info = state ? state->screen<c_menu_trade_cardinfo>(MENU_TRADE_CARDINFO) : nullptr;
    if (!entry || !info)
        return;
    // The first three groups hold one kind each, so the group gives it; the last one mixes kinds
    // and needs the entry's own. Without an entry the card info screen keeps the card it had.
    info->show_card(m_group < 3 ? trade_group_kind(m_group) : entry->kind, entry->card, 0);
}

void c_menu_trade_collection::update_quote_button()
{
    m_quote->set_enabled(m_list->get_count() > 0 && m_list->get_selected() >= 0);
}

void c_menu_trade_collection::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    // A negative index means the control is not a tab, and the click goes on to the quote button.
    if (const int group = tab_index(control, m_tabs); group >= 0)
        return select_group(group);
    if (control == m_quote)
    {
        c_card_inventory_entry* entry = entry_at(m_list->get_selected());
        if (entry && entry->card && m_quote_target)
            m_quote_target(card_quote_text(entry->card));
    }
}

void c_menu_trade_collection::on_select(c_control* control)
{
    if (control != m_list || m_group < 0)
        return;
    // Both are kept: the row to come back to when the group is opened again, the entry to find its
    // new row after a change of order.
    m_rows[m_group] = m_list->get_selected();
    m_entries[m_group] = entry_at(m_rows[m_group]);
    update_quote_button();
    show_selected_card();
}

void c_menu_trade_collection::on_change(c_control* control)
{
    if (control != m_sort_box || m_sort_box->get_selected() < 0 || m_sort_box->get_selected() >= SORT_COUNT)
        return;
    m_sort = m_sort_box->get_selected();
    // The groups not on show are translated too, so a later tab change lands on the same card: one
    // at row 4 by number may be at row 0 by name. A group without a remembered entry keeps its
    // row.
    for (int i = 0; i < GROUP_COUNT; ++i)
        if (m_entries[i])
            m_rows[i] = row_of(i, m_sort, m_entries[i]);
    if (m_group >= 0)
    {
        // The count is not set again, so the three orders of a group must hold equally many
        // entries.
        m_list->refill(0);
        m_list->select_and_show(m_rows[m_group] >= 0 ? m_rows[m_group] : 0, true, false);
    }
}

void c_menu_trade_collection::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    if (list != m_list || !row.cell)
        return;
    // The index is a position in the current group and order, so the same index means another card
    // after either changes. Without an entry the cell is left as it is.
    c_card_inventory_entry* entry = entry_at(row.index);
    if (entry)
        fill_card_row(row.cell, *entry, row.selected, false);
}
