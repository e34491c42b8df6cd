/*
 * Runs what the doctors and trainers screens have in common, with m_kind choosing the building,
 * the staff list, the texts and the request numbers. A click opens a dialog under an action
 * number; on_modal_result receives the dialog's result, sends the request under a further action,
 * and later receives that request's result as well. Then apply_add or apply_remove changes the
 * club record and redraws through show_all. m_chosen, m_selected_item and m_selected_index carry
 * the user's choice between these steps, so they have to be set before the request is sent.
 */
#include "libs/client/screens/club/c_menu_online_staff.h"

#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/club/club_building_upgrade.h"
#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/client/screens/club/club_slot_dialogs.h"
#include "libs/client/screens/online/c_menu_online_addcard.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    LIST = 167,
    UPGRADE = 173,
    ADD = 170,
    REMOVE = 171,
    EMPTY_PANEL = 300,
    DETAIL = 200,
    EARNING = 190,
    BUILDING_TEXT = 180,
    PLACES_TEXT = 181,
    // The frames the script may draw where the list's rows of free places would be.
    FIRST_FREE_PLACE = 310
};
} // namespace

c_menu_online_staff::c_menu_online_staff(const staff_screen_kind& kind)
    : c_menu_club_places(kind.section)
    , m_kind(kind)
{
}

bool c_menu_online_staff::bind_controls()
{
    // For a kind that does not bind the add button, its absence does not fail the screen and m_add
    // stays null. on_click recognises the button by its id, so adding does not depend on m_add.
    if (!bind(m_list, LIST) || !bind(m_upgrade, UPGRADE) || (m_kind.binds_add_button && !bind(m_add, ADD)) ||
        !bind(m_remove, REMOVE) || !bind(m_empty_panel, EMPTY_PANEL) || !bind(m_detail, DETAIL) ||
        !bind(m_earning, EARNING) || !bind(m_building_text, BUILDING_TEXT) ||
        !bind(m_places_text, PLACES_TEXT))
        return false;
    set_focus_list(m_list);
    return true;
}

// The level is also the number of staff places. It is 0 both for an unbuilt building and without a
// club record, and the callers treat the two alike.
int c_menu_online_staff::level() const
{
    const c_account_data* own = club();
    return own ? building_level(*own, *m_kind.building) : 0;
}

c_staff_list* c_menu_online_staff::staff() const
{
    c_account_data* own = club();
    if (!own)
        return nullptr;
    // A club_kind other than kDoctor means trainers here and in the methods below. Both branches
    // are cast so that the conditional has one pointer type.
    return m_kind.club_kind == c_account_data::kDoctor ? static_cast<c_staff_list*>(&own->doctors)
                                                       : static_cast<c_staff_list*>(&own->trainers);
}

// Gives null for -1 and for an index past the end, so the list's selection can be passed in
// unchecked. The result belongs to the club record; a pointer kept across a dialog must be
// compared again, as apply_remove does.
c_staff_item* c_menu_online_staff::item_at(int index) const
{
    c_account_data* own = club();
    if (!own || index < 0)
        return nullptr;
    if (m_kind.club_kind == c_account_data::kDoctor)
        return index < own->doctors.count() ? own->doctors.get(index) : nullptr;
    return index < own->trainers.count() ? own->trainers.get(index) : nullptr;
}

bool c_menu_online_staff::collect_free_cards(QNVList* cards, QNVList* counts) const
{
    const c_account_data* own = club();
    if (!own)
        return false;
    return m_kind.club_kind == c_account_data::kDoctor ? own->collect_free_doctor_cards(cards, counts)
                                                       : own->collect_free_trainer_cards(cards, counts);
}

int c_menu_online_staff::building_ep() const
{
    const c_account_data* own = club();
    if (!own)
        return 0;
    return m_kind.club_kind == c_account_data::kDoctor ? own->get_doctor_slots_ep()
                                                       : own->get_trainer_slots_ep();
}

// ---- showing

void c_menu_online_staff::show_all(int select)
{
    if (!is_loaded())
        return;
    show_building_texts(*this, m_building_text, m_earning, *m_kind.building, building_ep());
    c_staff_list* list = staff();
    // Without a club record the list is shown with no rows.
    const int count = list ? list->count() : 0;
    m_list->clear(false);
    m_list->set_count(count);
    // An index outside the items selects nothing; the screen hears of it either way.
    m_list->select_and_show(select >= 0 && select < count ? select : -1, true, true);
    show_places_text(m_places_text, level(), m_kind.count_mark, count);
    show_free_places(count);
    update_buttons();
}

void c_menu_online_staff::show_free_places(int taken)
{
    // The list holds a row per staff member; the places built beyond them are free.
    for (int place = 0; place < m_kind.building->most; ++place)
        if (c_control* frame = find_control(FIRST_FREE_PLACE + place, true))
            frame->set_visible(place >= taken && place < level());
}

void c_menu_online_staff::show_detail()
{
    if (!is_loaded())
        return;
    const c_staff_item* item = item_at(m_list->get_selected());
    const bool has_places = level() != 0;
    // The panel call also handles the case of no item. At level 0 the text says there are no
    // places; otherwise it is the kind's own text for an empty selection.
    show_card_panel(m_detail, m_empty_panel, item ? item->card : nullptr,
                    has_places ? m_kind.empty_header : "info_header_noslots",
                    has_places ? m_kind.empty_body : "info_body_noslots");
    // The kinds' implementations read the card without testing it, so it is tested here.
    if (item && item->card)
        show_card_detail(*item, m_detail);
}

void c_menu_online_staff::update_buttons()
{
    if (!is_loaded())
        return;
    m_upgrade->set_enabled(level() < m_kind.building->most);
    m_remove->set_enabled(item_at(m_list->get_selected()) != nullptr);
}

void c_menu_online_staff::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    if (list != m_list || !row.cell)
        return;
    const c_staff_item* item = item_at(row.index);
    // item.card is checked before fill_row for the same reason. A row that fill_row refuses is not
    // shaded.
    if (!item || !item->card || !fill_row(*item, row))
        return;
    // These are the child ids that the kinds file names ROW_NAME, ROW_BAR_1, ROW_BAR_2, ROW_TEXT,
    // ROW_SHADE and ROW_IMAGE; both places must change together.
    shade_row({row.cell->find_control(0, false), row.cell->find_control(1, false),
               row.cell->find_control(2, false), row.cell->find_control(4, false),
               row.cell->find_control(6, false), row.cell->find_control(7, false)},
              row.selected);
}

// ---- dialogs

void c_menu_online_staff::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    switch (control->get_id())
    {
        case ADD: on_add(); break;
        case REMOVE: on_remove(); break;
        case UPGRADE: ask_upgrade(*m_kind.building, ACTION_CONFIRM_UPGRADE); break;
        default: break;
    }
}

void c_menu_online_staff::on_add()
{
    c_staff_list* list = staff();
    if (!list)
        return;
    // One level gives one place, so 3 staff at level 3 bring up the message, as does any attempt
    // at level 0.
    if (list->count() >= level())
    {
        show_message("msg_inf_header_noslots", "msg_inf_body_noslots");
        return;
    }
    // The lambda captures this, so it must not be called after the screen is gone.
    offer_cards(
        m_kind.card_kind, m_kind.noun,
        [this](QNVList* cards, QNVList* counts) { return collect_free_cards(cards, counts); },
        ACTION_CHOOSE_CARD);
}

void c_menu_online_staff::on_remove()
{
    c_staff_item* item = item_at(m_list->get_selected());
    // While a dialog is open the click is ignored; otherwise it would replace the item that the
    // open question is about.
    if (!item || !item->card || get_modal_window())
        return;
    // Both pointer and index are kept, so that apply_remove can tell whether the index still leads
    // to the same item.
    m_selected_item = item;
    m_selected_index = m_list->get_selected();
    ask_removal(*item->card, m_kind.noun, m_kind.name_mark, ACTION_CONFIRM_REMOVE);
}

// ---- requests

QNVString c_menu_online_staff::add_text(const BasicCardDef& card) const
{
    c_menu_state* state = menu_state();
    if (!state)
        return QNVString();
    return club_version_pair(*state) + "cardid=" + QNVString::FromInt(card.ID) + ";" +
           club_name_pair(*state) + club_password_pair(*state);
}

QNVString c_menu_online_staff::remove_text(const c_staff_item& item) const
{
    c_menu_state* state = menu_state();
    if (!state || !item.card)
        return QNVString();
    // slotid carries the item's own item_id, not its row in the list.
    return club_version_pair(*state) + club_name_pair(*state) + "slotid=" + QNVString::FromInt(item.item_id) +
           ";price=" + QNVString::FromInt(item.card->Buyback) + ";" + club_password_pair(*state);
}

bool c_menu_online_staff::apply_add(const QNVString& reply)
{
    c_staff_list* list = staff();
    c_account_data* own = club();
    // add_item stands last in the condition, so the list is touched only after the other checks
    // have passed. The card leaves the free cards below once the list has accepted it.
    if (!list || !own || !m_chosen || !list->add_item(m_chosen, reply))
        return false;
    own->cards[m_kind.club_kind].remove_one(m_chosen->ID);
    // Selects the last row, where the new item is expected.
    show_all(list->count() - 1);
    return true;
}

bool c_menu_online_staff::apply_remove()
{
    c_staff_list* list = staff();
    c_account_data* own = club();
    // The item must still be the one the user chose: the list may have been read anew.
    if (!list || !own || item_at(m_selected_index) != m_selected_item || !m_selected_item->card)
        return false;
    // Booked before remove_at, because the card is reached through the item that remove_at takes
    // out.
    if (!book_removal(*own, m_kind.club_kind, *m_selected_item->card))
        return false;
    list->remove_at(m_selected_index);
    // Forgotten at once, since the pointer no longer stands for an item of the list.
    m_selected_item = nullptr;
    m_selected_index = -1;
    show_all(0);
    return true;
}

void c_menu_online_staff::on_modal_result(int result)
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    if (exits_for_update(result))
        return;
    const QNVString noun = m_kind.noun;
    // A local copy, so that the code below keeps to the step this result belongs to even when a
    // new action is set on the way.
    const int action = m_action;
    if (action == ACTION_ADD_SENT || action == ACTION_REMOVE_SENT)
    {
        // The lambda holds references to local variables, so it has to run before this call
        // returns. Its false tells finish_change that the record could not take the change.
        finish_change(result, action == ACTION_REMOVE_SENT,
                      [&]
                      {
                          return action == ACTION_ADD_SENT
                                     ? apply_add(state->get_request_client().get_reply_text())
                                     : apply_remove();
                      });
        return;
    }
    // Result 0 is the confirmation. Other results skip the switch and end at ACTION_IDLE.
    if (result == 0)
        switch (action)
        {
            case ACTION_CONFIRM_UPGRADE:
                // A request that was sent returns early, here and in the cases below. Reaching
                // set_action at the end would replace the action that its result is matched by.
                if (send_upgrade(*m_kind.building, ACTION_UPGRADE_SENT))
                    return;
                break;
            case ACTION_CHOOSE_CARD:
            {
                auto* dialog = state->screen<c_menu_online_addcard>(MENU_ONLINE_ADDCARD);
                // Cleared first, so that a missing dialog cannot leave the card of an earlier
                // choice to be sent.
                m_chosen = nullptr;
                if (dialog && m_kind.club_kind == c_account_data::kDoctor)
                    m_chosen = dialog->get_doctor_card();
                else if (dialog)
                    m_chosen = dialog->get_trainer_card();
                if (m_chosen &&
                    send(m_kind.add_request, add_text(*m_chosen), ("rqs_add_header_" + noun).c_str(),
                         ("rqs_add_action_" + noun).c_str(), ACTION_ADD_SENT))
                    return;
                break;
            }
            case ACTION_CONFIRM_REMOVE:
                if (m_selected_item && send(m_kind.remove_request, remove_text(*m_selected_item),
                                            ("rqs_rmv_header_" + noun).c_str(),
                                            ("rqs_rmv_action_" + noun).c_str(), ACTION_REMOVE_SENT))
                    return;
                break;
            case ACTION_UPGRADE_SENT: apply_upgrade(*m_kind.building); break;
            default: break;
        }
    // Reached after a cancelled dialog, an empty choice, a request that was not sent, or a
    // finished upgrade.
    set_action(ACTION_IDLE);
}
