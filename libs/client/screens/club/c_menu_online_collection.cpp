/*
 * Lists the club's cards by group and handles buying a removed card back. Opening the screen
 * rebuilds m_inventory from the club record, and selecting a tab fills the list from the matching
 * inventory list, at the row last selected in that group. A buy-back runs in steps driven by
 * m_action: start_buyback remembers card, kind and price, a question dialog asks, send_buyback
 * sends the request, and apply_buyback repeats the change in the local club record. Each dialog or
 * request ends in on_modal_result, which chooses the next step from m_action.
 */
#include "libs/client/screens/club/c_menu_online_collection.h"

#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/client/screens/common/tab_choice.h"
#include "libs/client/screens/common/tab_underline.h"
#include "libs/client/screens/online/c_menu_online_comfirm.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/cards/BasicCardDef.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
// Groups 0 to 5: owned, players, moves, bonus, removed, other kinds.
const int TAB_IDS[c_menu_online_collection::GROUP_COUNT] = {125, 126, 127, 128, 129, 124};
// Runs parallel to TAB_IDS: position i in both belongs to the same group, so a change of order in
// one needs the same change in the other.
const int GROUP_LISTS[c_menu_online_collection::GROUP_COUNT] = {
    c_card_inventory::kOwned, c_card_inventory::kPlayers, c_card_inventory::kMoves,
    c_card_inventory::kBonus, c_card_inventory::kRemoved, c_card_inventory::kOthers};
const int LINE_LEFT = 122;
const int LINE_RIGHT = 121;
const int LIST = 170;
const int RIGHT_END = 786;
enum
{
    ROW_PICTURE = 0,
    ROW_COUNT = 1,
    ROW_COUNT_PANEL = 2,
    ROW_REMOVED = 3,
    ROW_PRICE = 4,
    ROW_OWNED_VIEW = 10,
    ROW_REMOVED_VIEW = 11,
    ROW_BUY = 174
};
const float BRIGHT = 1.0f;
const float DIMMED = 0.8f;
const int CODE_OUTDATED = 12;
} // namespace

c_menu_online_collection::c_menu_online_collection()
    : c_menu_screen("online_collection")
{
}

void c_menu_online_collection::reset_view()
{
    for (int& row : m_rows)
        row = 0;
}

// Stops at the first control that is missing and reports failure, so the other methods may use the
// bound controls without null checks once loading has succeeded.
bool c_menu_online_collection::bind_controls()
{
    if (!bind(m_line_left, LINE_LEFT) || !bind(m_line_right, LINE_RIGHT))
        return false;
    for (int i = 0; i < GROUP_COUNT; ++i)
        if (!bind(m_tabs[i], TAB_IDS[i]))
            return false;
    if (!bind(m_list, LIST))
        return false;
    m_text_colour = parse_rgba_color("E2BEC0EE");
    return true;
}

// The group is checked here because m_group is -1 until a tab has been selected, and it would
// otherwise index GROUP_LISTS out of range.
c_card_inventory_entry* c_menu_online_collection::entry_at(int group, int i) const
{
    if (group < 0 || group >= GROUP_COUNT)
        return nullptr;
    return m_inventory.at(GROUP_LISTS[group], i);
}

int c_menu_online_collection::group_count(int group) const
{
    return group >= 0 && group < GROUP_COUNT ? m_inventory.list(GROUP_LISTS[group]).Count() : 0;
}

void c_menu_online_collection::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    // No refill here, because select_group fills the list right after. The first opening has no
    // group yet and takes group 0; later ones return to the group shown last.
    refresh_view(false);
    select_group(m_group < 0 ? 0 : m_group);
    set_action(ACTION_IDLE);
    c_menu_screen::open();
}

void c_menu_online_collection::close(bool animate)
{
    if (is_initialized())
        c_menu_screen::close(animate);
}

void c_menu_online_collection::refresh_view(bool refill)
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    // Cleared even when there are no settings, so the list is then empty rather than out of date.
    // Entry pointers taken before this call must not be used after it.
    m_inventory.clear();
    if (settings)
        m_inventory.build(&settings->m_own_club, settings->m_curlanguage + ",ALL");
    if (refill && m_group >= 0)
        fill_list(m_group);
}

void c_menu_online_collection::fill_list(int group)
{
    m_list->clear(false);
    m_list->set_count(group_count(group));
    // Goes back to the row remembered for this group, which is why each group has its own place in
    // m_rows.
    m_list->select_and_show(m_rows[group], true, true);
    m_list->set_focus(true);
}

void c_menu_online_collection::select_group(int group)
{
    if (!is_loaded())
        return;
    // The old tab is released before m_group changes, as m_group is the only record of which tab
    // is selected. A group outside the range then leaves no tab selected.
    if (m_group >= 0)
        m_tabs[m_group]->set_selected(false);
    m_group = group;
    if (group < 0 || group >= GROUP_COUNT)
        return;
    c_ctrl_tabbutton* tab = m_tabs[group];
    tab->set_selected(true);
    fill_list(group);
    place_tab_underline(m_line_left, m_line_right, tab, RIGHT_END);
}

// ---- input

void c_menu_online_collection::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    // Tabs come first; a negative index means that the control is no tab. The buy button has the
    // same id in every row, so its row is asked from the list.
    if (const int group = tab_index(control, m_tabs); group >= 0)
        return select_group(group);
    if (control->get_id() == ROW_BUY)
        start_buyback(m_list->item_index_of(control));
}

void c_menu_online_collection::on_select(c_control* control)
{
    // A selection of -1 is not remembered, so a list without a selection does not overwrite the
    // row kept for the group.
    if (control == m_list && m_group >= 0 && m_list->get_selected() >= 0)
        m_rows[m_group] = m_list->get_selected();
}

void c_menu_online_collection::on_double_click(c_control* control)
{
    if (control == m_list)
        show_attach_notice(m_list->get_selected());
}

// ---- rows

void c_menu_online_collection::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    if (list != m_list || !row.cell)
        return;
    const c_card_inventory_entry* entry = entry_at(m_group, row.index);
    if (!entry || !entry->card)
        return;
    c_control* cell = row.cell;
    auto* picture = dynamic_cast<c_ctrl_image*>(cell->find_control(ROW_PICTURE, true));
    // Both views and their controls must exist before anything is drawn. The colour loop below and
    // the two fill methods rely on this and use the found controls without a null check.
    const int needed[] = {ROW_COUNT, ROW_COUNT_PANEL, ROW_REMOVED, ROW_PRICE, ROW_OWNED_VIEW, ROW_REMOVED_VIEW};
    if (!picture)
        return;
    for (int id : needed)
        if (!cell->find_control(id, true))
            return;
    picture->set_texture(load_texture(card_full_picture(entry->card->Number)), 0,
                         0, -1, -1);
    if (m_group == GROUP_REMOVED)
        fill_removed_row(cell, *entry);
    else
        fill_owned_row(cell, *entry);
    for (int id : {ROW_COUNT, ROW_REMOVED, ROW_PICTURE, ROW_COUNT_PANEL, ROW_PRICE})
        cell->find_control(id, true)->set_color(row.selected ? BRIGHT : DIMMED);
}

void c_menu_online_collection::fill_owned_row(c_control* cell, const c_card_inventory_entry& entry)
{
    // Both views sit in the same cell, so each fill sets the visibility of both and does not
    // depend on what the cell showed before.
    cell->find_control(ROW_OWNED_VIEW, true)->set_visible(true);
    cell->find_control(ROW_REMOVED_VIEW, true)->set_visible(false);
    const int owned = entry.owned;
    const int in_use = entry.in_use;
    QNVString text;
    // The second number is the total, free plus in use: owned 2 and in_use 1 give "2 ... 3 ...".
    // An owned value of -1 is not a count and must stay out of the sum: with in_use 3 the text is
    // "0 ... 3 ...", and with in_use 0 a text of its own is shown.
    if (owned != -1)
        text = QNVString::FromInt(owned) + " " + get_window_text("info_card_0") + " " +
               QNVString::FromInt(owned + in_use) + " " + get_window_text("info_card_1");
    else if (in_use == 0)
        text = get_window_text("info_card_2");
    else
        text = "0 " + get_window_text("info_card_0") + " " + QNVString::FromInt(in_use) + " " +
               get_window_text("info_card_1");
    if (auto* count = dynamic_cast<c_ctrl_text*>(cell->find_control(ROW_COUNT, true)))
    {
        count->set_text(text);
        count->set_text_color(m_text_colour);
    }
    if (auto* panel = dynamic_cast<c_ctrl_panel*>(cell->find_control(ROW_COUNT_PANEL, true)))
        panel->set_frame_texture(load_texture("data/menus/graphics/panel_input_green_normal_4.tga"));
    if (auto* picture = dynamic_cast<c_ctrl_image*>(cell->find_control(ROW_PICTURE, true)))
    {
        // A card the club has neither free nor in use is drawn at half brightness; an owned value
        // of -1 counts as none here too.
        const float shade = owned > 0 || in_use > 0 ? 1.0f : 0.5f;
        picture->set_color4(NiColorA(shade, shade, shade, 0.8f));
    }
}

void c_menu_online_collection::fill_removed_row(c_control* cell, const c_card_inventory_entry& entry)
{
    cell->find_control(ROW_OWNED_VIEW, true)->set_visible(false);
    cell->find_control(ROW_REMOVED_VIEW, true)->set_visible(true);
    if (auto* removed = dynamic_cast<c_ctrl_text*>(cell->find_control(ROW_REMOVED, true)))
    {
        removed->set_text(QNVString::FromInt(entry.removed) + "x");
        removed->set_text_color(m_text_colour);
    }
    if (auto* price = dynamic_cast<c_ctrl_text*>(cell->find_control(ROW_PRICE, true)))
        price->set_text(QNVString::FromInt(entry.card->Buyback));
    if (auto* picture = dynamic_cast<c_ctrl_image*>(cell->find_control(ROW_PICTURE, true)))
        picture->set_color4(NiColorA(1.0f, 1.0f, 1.0f, 0.8f));
}

// ---- buy-back

void c_menu_online_collection::start_buyback(int row)
{
    c_menu_state* state = menu_state();
    // The row is looked up in the removed cards whatever group is shown, since the buy button
    // belongs to the view that only removed cards use.
    const c_card_inventory_entry* entry = row >= 0 ? m_inventory.removed_at(row) : nullptr;
    if (!entry || !entry->card || !state || !state->get_settings())
        return;
    m_chosen_card = entry->card;
    m_chosen_kind = entry->kind;
    m_price = entry->card->Buyback;
    // Credits equal to the price are enough: 500 credits buy a card for 500 and leave 0. Too few
    // lead to a notice, and no request is sent.
    if (state->get_settings()->m_own_club.credits < m_price)
        show_message(get_window_text("msg_buy_hdr_nopoints"), get_window_text("msg_buy_inf_nopoints"), 1);
    else
        show_confirm(get_window_text("msg_buy_hdr_comfirm"), get_window_text("msg_buy_inf_comfirm"));
}

void c_menu_online_collection::show_attach_notice(int row)
{
    // Limited to the groups owned, players, moves and bonus. The test on owned also keeps out
    // cards whose copies are all in use, as well as the value -1.
    if (m_group < 0 || m_group > 3)
        return;
    const c_card_inventory_entry* entry = entry_at(m_group, row);
    if (!entry || !entry->card || entry->owned <= 0)
        return;
    m_chosen_card = entry->card;
    m_chosen_kind = entry->kind;
    show_message(get_window_text("msg_attach_hdr"), get_window_text("msg_attach_inf"), 1);
}

QNVString c_menu_online_collection::with_card_name(const QNVString& text) const
{
    QNVString out = text;
    if (m_chosen_card)
        out.Replace("#cardname", m_chosen_card->Name);
    return out;
}

void c_menu_online_collection::show_message(const QNVString& header, const QNVString& body, int style)
{
    c_menu_state* state = menu_state();
    auto* dialog = state ? state->screen<c_menu_online_message>(MENU_ONLINE_MESSAGE) : nullptr;
    // An open modal window blocks a second one; the call then does nothing and m_action keeps its
    // value, so the running step is not disturbed.
    if (!dialog || get_modal_window())
        return;
    const int credits = state->get_settings()->m_own_club.credits;
    QNVString text = with_card_name(body);
    text.Replace("#cardprice", QNVString::FromInt(m_price));
    text.Replace("#credits", QNVString::FromInt(credits));
    dialog->show_message(with_card_name(header), text, style);
    show_club_dialog(*this, *state, *dialog);
    set_action(ACTION_NOTICE);
}

void c_menu_online_collection::show_confirm(const QNVString& header, const QNVString& body)
{
    c_menu_state* state = menu_state();
    auto* dialog = state ? state->screen<c_menu_online_comfirm>(MENU_ONLINE_COMFIRM) : nullptr;
    if (!dialog || get_modal_window())
        return;
    const int credits = state->get_settings()->m_own_club.credits;
    QNVString text = with_card_name(body);
    text.Replace("#cardprice", QNVString::FromInt(m_price));
    // The longer mark must be replaced first because "#credits" is its beginning. With 900 credits
    // and a price of 200, "#creditsleft" becomes 700; in the other order it would turn into
    // "900left".
    text.Replace("#creditsleft", QNVString::FromInt(credits - m_price));
    text.Replace("#credits", QNVString::FromInt(credits));
    dialog->set_texts(with_card_name(header), text);
    show_club_dialog(*this, *state, *dialog);
    set_action(ACTION_QUESTION);
}

QNVString c_menu_online_collection::buyback_text(const c_card_inventory_entry& entry) const
{
    c_menu_state* state = menu_state();
    if (!state || !entry.card)
        return QNVString();
    return "cardtype=" + QNVString::FromInt(entry.kind) + ";price=" + QNVString::FromInt(entry.card->Buyback) + ";" +
           club_version_pair(*state) + club_name_pair(*state) + "cardcnt=1;cardid=" +
           QNVString::FromInt(entry.card->ID) + ";" + club_password_pair(*state);
}

void c_menu_online_collection::send_buyback()
{
    c_menu_state* state = menu_state();
    if (!state || !m_chosen_card)
        return;
    // A temporary entry built from the remembered card and kind, so nothing depends on the
    // inventory entry still existing. The three zero counts do not matter, since buyback_text
    // reads only card and kind.
    const c_card_inventory_entry entry = {m_chosen_card, m_chosen_kind, 0, 0, 0};
    if (send_club_request(*this, *state, BUYBACK_REQUEST, buyback_text(entry), "rqs_buy_header", "rqs_buy_action"))
        set_action(ACTION_REQUEST);
}

// Repeats the accepted buy-back in the local record: one copy leaves the removed cards, one is
// added to its kind, the price is paid and the list is rebuilt. False means that the record could
// not follow, and on_modal_result then leaves the club area.
bool c_menu_online_collection::apply_buyback()
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    if (!settings || !m_chosen_card || m_chosen_kind < 0 || m_chosen_kind >= c_account_data::kKinds)
        return false;
    c_account_data& club = settings->m_own_club;
    const int club_kind = c_card_inventory::club_kind(m_chosen_kind);
    // Done first, so that a card not found among the removed ones ends the method before any card
    // is added or credits are spent.
    if (club.cards[c_account_data::kRemoved + club_kind].remove_one(m_chosen_card->ID) < 0)
        return false;
    typedef bool (c_account_data::*add_card)(int);
    // Indexed by m_chosen_kind, so the order must match the card kinds, with one function for each
    // of the kKinds. The range check at the top of the method protects this access; club_kind is
    // used only for the removed lists.
    static const add_card ADD[c_account_data::kKinds] = {
        &c_account_data::add_player_card,  &c_account_data::add_move_card,    &c_account_data::add_bonus_card,
        &c_account_data::add_doctor_card,  &c_account_data::add_trainer_card, &c_account_data::add_coach_card,
        &c_account_data::add_build_card,   &c_account_data::add_sponsor_card, &c_account_data::add_fooddrinks_card,
        &c_account_data::add_fanshop_card};
    if (!(club.*ADD[m_chosen_kind])(m_chosen_card->ID))
        return false;
    club.spend_credits(m_price);
    refresh_view(true);
    return true;
}

// ---- modal results

void c_menu_online_collection::set_action(int action)
{
    c_menu_state* state = menu_state();
    if (state && action == ACTION_IDLE)
        set_club_input(*state, true);
    else if (state && action == ACTION_LEAVE)
        if (auto* hub = state->screen<c_menu_online_main>(MENU_ONLINE_MAIN))
            hub->leave_club_area();
    m_action = action;
}

void c_menu_online_collection::on_modal_result(int result)
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    // Tested before m_action because an outdated client has to exit whatever step was running.
    // Both the result 2 and the code 12 are needed, so an ordinary result 2 goes on below.
    if (result == 2 && state->get_request_client().get_result_code() == CODE_OUTDATED)
    {
        state->exit_for_update();
        return;
    }
    // Result 0 is the yes to the question. The early return matters: send_buyback has set
    // ACTION_REQUEST, and falling through to the idle state would make the coming answer
    // unrecognisable.
    if (m_action == ACTION_QUESTION && result == 0)
    {
        send_buyback();
        return;
    }
    // The record is changed only after a request that ended with 0; a failed or cancelled one
    // leaves cards and credits alone. Every path that gets here ends idle, even after leaving the
    // club area, so input is enabled again.
    if (m_action == ACTION_REQUEST && result == 0 && !apply_buyback())
        set_action(ACTION_LEAVE);
    set_action(ACTION_IDLE);
}
