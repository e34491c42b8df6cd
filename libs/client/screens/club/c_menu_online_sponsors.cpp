#include "libs/client/screens/club/c_menu_online_sponsors.h"

#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/client/screens/club/club_slot_dialogs.h"
#include "libs/client/screens/online/c_menu_online_addcard.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    LIST = 167,
    ADD = 170,
    REMOVE = 171,
    EMPTY_PANEL = 300,
    DETAIL = 200,
    DETAIL_TEXT = 203,
    DETAIL_EARNING = 208,
    EARNING = 192,
    PLACES_TEXT = 181
};
const int ADD_REQUEST = 5300;
const int REMOVE_REQUEST = 5301;

const SponsorCardDef* sponsor_of(const c_card_slot_entry* entry)
{
    return entry ? static_cast<const SponsorCardDef*>(entry->card) : nullptr;
}
} // namespace

c_menu_online_sponsors::c_menu_online_sponsors()
    : c_menu_club_places("online_sponsors")
{
}

bool c_menu_online_sponsors::bind_controls()
{
    if (!bind(m_list, LIST) || !bind(m_remove, REMOVE) || !bind(m_empty_panel, EMPTY_PANEL) ||
        !bind(m_detail, DETAIL) || !bind(m_earning, EARNING) || !bind(m_places_text, PLACES_TEXT))
        return false;
    set_focus_list(m_list);
    return true;
}

const c_card_slot_entry* c_menu_online_sponsors::entry_at(int slot) const
{
    const c_account_data* own = club();
    return own && slot >= 0 && slot < own->sponsors.count() ? own->sponsors.get(slot) : nullptr;
}

// ---- showing

void c_menu_online_sponsors::show_all(int select_row)
{
    if (!is_loaded())
        return;
    m_row_count = 0;
    for (int slot = 0; slot < SLOTS; ++slot)
        if (entry_at(slot))
            m_rows[m_row_count++] = slot;
    m_list->clear(false);
    m_list->set_count(m_row_count);
    m_list->select_and_show(m_row_count == 0                              ? -1
                            : select_row >= 0 && select_row < m_row_count ? select_row
                                                                          : 0,
                            true, true);
    show_places_text(m_places_text, SLOTS, "#numtrainers", m_row_count);
    show_earning_power();
    update_buttons();
}

void c_menu_online_sponsors::show_earning_power()
{
    const c_account_data* own = club();
    if (!is_loaded() || !own)
        return;
    QNVString text = get_window_text("info_earningpower");
    text.Replace("#totalep", "+" + QNVString::FromInt(own->get_sponsors_ep()));
    m_earning->set_text(text, 0, 0);
}

void c_menu_online_sponsors::show_detail()
{
    if (!is_loaded())
        return;
    const SponsorCardDef* card = sponsor_of(entry_at(slot_of_row(m_list->get_selected())));
    show_card_panel(m_detail, m_empty_panel, card, "info_header_nosponsors", "info_body_nosponsors");
    if (!card)
        return;
    if (auto* text = find_child<c_ctrl_memobox>(m_detail, DETAIL_TEXT))
        text->set_text(card->Tekst);
    // The detail keeps its own colour; only the rows are coloured by the sign.
    if (auto* earning = find_child<c_ctrl_text>(m_detail, DETAIL_EARNING))
        earning->set_text(earning_text(card->EP));
}

void c_menu_online_sponsors::update_buttons()
{
    if (is_loaded())
        m_remove->set_enabled(slot_of_row(m_list->get_selected()) != -1);
}

void c_menu_online_sponsors::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    const SponsorCardDef* card = list == m_list ? sponsor_of(entry_at(slot_of_row(row.index))) : nullptr;
    if (card)
        fill_income_row(row, card->Name, card->Tekst, card->EP);
}

// ---- dialogs

void c_menu_online_sponsors::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    if (control->get_id() == ADD)
        on_add();
    else if (control->get_id() == REMOVE)
        on_remove();
}

void c_menu_online_sponsors::on_add()
{
    const c_account_data* own = club();
    if (!own)
        return;
    m_selected_slot = -1;
    for (int slot = 0; slot < SLOTS && m_selected_slot == -1; ++slot)
        if (!entry_at(slot))
            m_selected_slot = slot;
    if (m_selected_slot == -1 || m_row_count >= SLOTS)
    {
        show_message("msg_inf_header_noslots", "msg_inf_body_noslots");
        return;
    }
    offer_cards(
        c_menu_online_addcard::KIND_SPONSOR, "sponsor",
        [own](QNVList* cards, QNVList* counts) { return own->collect_free_sponsor_cards(cards, counts); },
        ACTION_CHOOSE_CARD);
}

void c_menu_online_sponsors::on_remove()
{
    const int slot = slot_of_row(m_list->get_selected());
    const c_card_slot_entry* entry = entry_at(slot);
    if (!entry || !entry->card || get_modal_window())
        return;
    m_selected_slot = slot;
    m_selected_entry = entry;
    ask_removal(*entry->card, "sponsor", "#sponsorname", ACTION_CONFIRM_REMOVE);
}

// ---- requests

QNVString c_menu_online_sponsors::add_text(const SponsorCardDef& card, int slot) const
{
    return slot_card_text(slot, card.ID);
}

QNVString c_menu_online_sponsors::remove_text(const c_card_slot_entry& entry, int slot) const
{
    c_menu_state* state = menu_state();
    if (!state || !entry.card)
        return QNVString();
    return "slotid=" + QNVString::FromInt(slot) + ";" + club_version_pair(*state) + club_name_pair(*state) +
           "cardid=" + QNVString::FromInt(entry.card_id) +
           ";price=" + QNVString::FromInt(entry.card->Buyback) + ";" + club_password_pair(*state);
}

bool c_menu_online_sponsors::apply_add()
{
    c_account_data* own = club();
    if (!own || !m_chosen || entry_at(m_selected_slot) ||
        !own->sponsors.set_sponsor(m_selected_slot, m_chosen))
        return false;
    own->cards[c_account_data::kSponsor].remove_one(m_chosen->ID);
    // The rows list the filled slots in order: the new sponsor's row follows those before it.
    int row = 0;
    for (int slot = 0; slot < m_selected_slot; ++slot)
        row += entry_at(slot) ? 1 : 0;
    show_all(row);
    return true;
}

bool c_menu_online_sponsors::apply_remove()
{
    c_account_data* own = club();
    // The slot must still hold the entry the user chose: the slots may have been read anew.
    if (!own || !m_selected_entry || entry_at(m_selected_slot) != m_selected_entry || !m_selected_entry->card)
        return false;
    if (!book_removal(*own, c_account_data::kSponsor, *m_selected_entry->card))
        return false;
    own->sponsors.clear_slot(m_selected_slot);
    m_selected_entry = nullptr;
    show_all(0);
    return true;
}

void c_menu_online_sponsors::on_modal_result(int result)
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    if (exits_for_update(result))
        return;
    const int action = m_action;
    if (action == ACTION_ADD_SENT || action == ACTION_REMOVE_SENT)
    {
        finish_change(result, action == ACTION_REMOVE_SENT,
                      [&] { return action == ACTION_ADD_SENT ? apply_add() : apply_remove(); });
        return;
    }
    if (result == 0)
        switch (action)
        {
            case ACTION_CHOOSE_CARD:
            {
                auto* dialog = state->screen<c_menu_online_addcard>(MENU_ONLINE_ADDCARD);
                m_chosen = dialog ? dialog->get_sponsor_card() : nullptr;
                if (m_chosen && send(ADD_REQUEST, add_text(*m_chosen, m_selected_slot),
                                     "rqs_add_header_sponsor", "rqs_add_action_sponsor", ACTION_ADD_SENT))
                    return;
                break;
            }
            case ACTION_CONFIRM_REMOVE:
                if (m_selected_entry &&
                    send(REMOVE_REQUEST, remove_text(*m_selected_entry, m_selected_slot),
                         "rqs_rmv_header_sponsor", "rqs_rmv_action_sponsor", ACTION_REMOVE_SENT))
                    return;
                break;
            default: break;
        }
    set_action(ACTION_IDLE);
}
