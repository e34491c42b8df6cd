/*
 * Shows a fixed table of club buildings as list rows with a detail panel, and takes the next level
 * of one through two dialogs. The list works with row numbers, which m_rows maps to table entries;
 * row_building checks the range, and the level, earning and card lookups build on it. fill_list
 * sets up the mapping, on_fill_row then writes the rows, and the selection leads to show_detail. A
 * click keeps its row in m_selected_index, and on_modal_result reads m_action to tell which of the
 * two dialogs has answered.
 */
#include "libs/client/screens/club/c_menu_online_buildings.h"

#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_model_behavior_complex.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/club/club_building_upgrade.h"
#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/client/screens/club/club_slot_dialogs.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
// LIST to UPGRADE are bound from the screen itself; ROW_LEVEL is looked up inside a row's cell and
// the DETAIL_ ids below the detail panel.
enum
{
    LIST = 167,
    DETAIL = 200,
    EARNING = 192,
    UPGRADE = 170,
    ROW_LEVEL = 7,
    DETAIL_NAME = 202,
    DETAIL_TEXT = 203,
    DETAIL_EARNING = 204,
    DETAIL_LEVEL = 205,
    DETAIL_VIEW = 206,
    DETAIL_BUILDING = 207
};

// Table order is row order. The getter is held as a member pointer so that a loop can read any
// building's earning power. The screens keep a pointer to the table, not a copy.
const income_building STANDS[] = {{&CLUB_TRIBUNE_N, &c_account_data::get_tribune_n_ep},
                                  {&CLUB_TRIBUNE_O, &c_account_data::get_tribune_o_ep},
                                  {&CLUB_TRIBUNE_Z, &c_account_data::get_tribune_z_ep},
                                  {&CLUB_TRIBUNE_W, &c_account_data::get_tribune_w_ep}};
const income_building SHOPS[] = {{&CLUB_FOODDRINKS, &c_account_data::get_fooddrinks_slots_ep},
                                 {&CLUB_FANSHOP, &c_account_data::get_fanshop_slots_ep}};

QNVString level_text(int level, int most)
{
    return QNVString::FromInt(level) + "/" + QNVString::FromInt(most);
}

} // namespace

// The count is given by hand because the pointer carries no length, so it must follow the table.
c_menu_online_stadion::c_menu_online_stadion()
    : c_menu_online_buildings("online_stadion", STANDS, 4)
{
}

c_menu_online_commerce::c_menu_online_commerce()
    : c_menu_online_buildings("online_commerce", SHOPS, 2)
{
}

// The cap keeps fill_list, which writes at most one index per building, inside m_rows.
c_menu_online_buildings::c_menu_online_buildings(const char* section, const income_building* buildings,
                                                 int count)
    : c_menu_club_places(section)
    , m_buildings(buildings)
    , m_building_count(count < MOST_BUILDINGS ? count : MOST_BUILDINGS)
{
}

bool c_menu_online_buildings::bind_controls()
{
    if (!bind(m_list, LIST) || !bind(m_detail, DETAIL) || !bind(m_earning, EARNING) ||
        !bind(m_upgrade, UPGRADE))
        return false;
    set_focus_list(m_list);
    return true;
}

// If the first shop had no card, m_rows[0] would be 1 and the row count 1: row 0 then gives the
// fan shop and row 1 null.
const club_building* c_menu_online_buildings::row_building(int index) const
{
    return index >= 0 && index < m_row_count ? m_buildings[m_rows[index]].building : nullptr;
}

// A level of 0 can also mean no club record or no such row, so callers that must tell these apart
// check the building as well.
int c_menu_online_buildings::row_level(int index) const
{
    const c_account_data* own = club();
    const club_building* building = row_building(index);
    return own && building ? building_level(*own, *building) : 0;
}

int c_menu_online_buildings::row_earning(int index) const
{
    const c_account_data* own = club();
    // row_building comes first as the range check: m_rows may be read only for a listed row.
    return own && row_building(index) ? (own->*m_buildings[m_rows[index]].earning)() : 0;
}

const BuildCardDef* c_menu_online_buildings::row_card(int index) const
{
    c_settings_manager* settings = get_settings();
    const club_building* building = row_building(index);
    return settings && building ? settings->m_database.FindBuildCardBySlot(building->name) : nullptr;
}

// ---- showing

void c_menu_online_buildings::show_all(int select)
{
    fill_list(select);
    show_earning_power();
    update_buttons();
}

void c_menu_online_buildings::fill_list(int select)
{
    if (!is_loaded())
        return;
    c_settings_manager* settings = get_settings();
    m_row_count = 0;
    for (int i = 0; i < m_building_count; ++i)
        if (settings && settings->m_database.FindBuildCardBySlot(m_buildings[i].building->name))
            m_rows[m_row_count++] = i;
    // The mapping is complete before the list gets its count, since on_fill_row reads it. A
    // selection outside the rows falls back to 0: asking for row 3 of two selects row 0.
    m_list->clear(false);
    m_list->set_count(m_row_count);
    m_list->select_and_show(select >= 0 && select < m_row_count ? select : 0, true, true);
}

void c_menu_online_buildings::show_earning_power()
{
    if (!is_loaded())
        return;
    const c_account_data* own = club();
    int total = 0;
    // The total runs over the whole table, not the listed rows, so a building without a card still
    // counts. Earnings of 5, 10, 0 and 3 show as +18; without a club record the text shows +0.
    for (int i = 0; own && i < m_building_count; ++i)
        total += (own->*m_buildings[i].earning)();
    QNVString text = get_window_text("info_earningpower");
    text.Replace("#totalep", "+" + QNVString::FromInt(total));
    m_earning->set_text(text, 0, 0);
}

void c_menu_online_buildings::show_detail()
{
    // Before loading, the index -1 gives no building, and the return below comes before m_detail
    // is touched.
    const int index = is_loaded() ? m_list->get_selected() : -1;
    const club_building* building = row_building(index);
    const BuildCardDef* card = row_card(index);
    c_settings_manager* settings = get_settings();
    // Without a selected row the panel keeps what it showed.
    if (!building || !card || !settings)
        return;
    if (c_control* view = m_detail->find_control(DETAIL_VIEW, true))
    {
        c_ctrl_model_behavior_complex::msg_look_at look;
        // The building's name serves twice: as the slot that finds its card and as the part the
        // view looks at.
        look.part = building->name;
        view->handle_message(look);
    }
    if (auto* name = find_child<c_ctrl_text>(m_detail, DETAIL_NAME))
        name->set_text(card->Name);
    if (auto* text = find_child<c_ctrl_memobox>(m_detail, DETAIL_TEXT))
        text->set_text(card->Tekst);
    set_earning_text(find_child<c_ctrl_text>(m_detail, DETAIL_EARNING), row_earning(index));
    const int level = row_level(index);
    if (auto* ratio = find_child<c_ctrl_text>(m_detail, DETAIL_LEVEL))
        ratio->set_text(level_text(level, building->most));
    if (auto* box = find_child<c_ctrl_textbox>(m_detail, DETAIL_BUILDING))
    {
        // At level 3 of 10 this takes info_building_1 with 3 and 10 filled in; at 10 of 10 it
        // takes info_building_2.
        QNVString text = get_window_text(level == building->most ? "info_building_2" : "info_building_1");
        text.Replace("#capaciteit", QNVString::FromInt(level));
        text.Replace("#maxcap", QNVString::FromInt(building->most));
        text.Replace("#price", QNVString::FromInt(next_level_price(*settings, *building)));
        box->set_text(text, 0, 0);
    }
}

void c_menu_online_buildings::update_buttons()
{
    if (!is_loaded())
        return;
    const int index = m_list->get_selected();
    const club_building* building = row_building(index);
    m_upgrade->set_enabled(building && row_level(index) != building->most);
}

void c_menu_online_buildings::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    const club_building* building = list == m_list ? row_building(row.index) : nullptr;
    const BuildCardDef* card = row_card(row.index);
    auto* level = find_child<c_ctrl_text>(row.cell, ROW_LEVEL);
    // The level is written last, and only when fill_income_row found the row's other parts.
    if (building && card && level && fill_income_row(row, card->Name, card->Tekst, row_earning(row.index)))
        level->set_text(level_text(row_level(row.index), building->most));
}

// ---- the upgrade

void c_menu_online_buildings::on_click(c_control* control)
{
    if (!control || !is_loaded() || control->get_id() != UPGRADE)
        return;
    const int index = m_list->get_selected();
    const club_building* building = row_building(index);
    const BuildCardDef* card = row_card(index);
    if (!building || !card)
        return;
    // Kept for on_modal_result, which must book the building that was asked about whatever the
    // list has selected by then.
    m_selected_index = index;
    ask_upgrade(*building, ACTION_CONFIRM_UPGRADE, card->Name);
}

void c_menu_online_buildings::on_modal_result(int result)
{
    if (!menu_state() || exits_for_update(result))
        return;
    const club_building* building = row_building(m_selected_index);
    // Confirmed and on its way: the return keeps the action at ACTION_UPGRADE_SENT, so the next
    // result is read as the server's answer. Going on to the idle action here would lose that.
    if (result == 0 && building && m_action == ACTION_CONFIRM_UPGRADE &&
        send_upgrade(*building, ACTION_UPGRADE_SENT))
        return;
    if (result == 0 && building && m_action == ACTION_UPGRADE_SENT)
        apply_upgrade(*building);
    // A cancelled dialog, a failed request, a request that could not be sent and a booked upgrade
    // all end here.
    set_action(ACTION_IDLE);
}
