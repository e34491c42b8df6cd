/*
 * Runs each card change as a chain of dialogs that report back to on_modal_result. offer_slot or
 * ask_slot_removal notes the slot and opens a dialog; an accepted answer sends a request, and an
 * accepted reply runs apply_add or apply_remove on the club record. m_action tells which step an
 * answer belongs to, while the selected slot, entry and card carry the choice from one step to the
 * next.
 */
#include "libs/client/screens/club/c_menu_club_card_slots.h"

#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/club/club_building_upgrade.h"
#include "libs/client/screens/online/c_menu_online_addcard.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/cards/BasicCardDef.h"
#include "libs/gamedata/club/c_account_data.h"

namespace
{
enum
{
    LIST = 167,
    EMPTY_PANEL = 300,
    DETAIL = 200,
    PLACES_TEXT = 181
};
} // namespace

// The base takes its section from the parameter because m_kind is not yet constructed at that
// point. m_kind is a copy, but the strings and the building it points to must outlive the screen.
c_menu_club_card_slots::c_menu_club_card_slots(const card_slots_kind& kind)
    : c_menu_club_places(kind.section)
    , m_kind(kind)
{
}

bool c_menu_club_card_slots::bind_controls()
{
    if (!bind(m_list, LIST) || !bind(m_empty_panel, EMPTY_PANEL) || !bind(m_detail, DETAIL) ||
        !bind(m_places_text, PLACES_TEXT) || !bind_slots())
        return false;
    set_focus_list(m_list);
    return true;
}

QNVString c_menu_club_card_slots::add_text(const BasicCardDef& card, int slot) const
{
    return slot_card_text(slot, card.ID);
}

void c_menu_club_card_slots::offer_slot(int slot)
{
    m_selected_slot = slot;
    offer_cards(
        m_kind.card_kind, m_kind.noun,
        [this](QNVList* cards, QNVList* counts)
        {
            // Without a club record this answers false, which offer_cards treats like having no
            // free cards.
            const c_account_data* own = club();
            return own && m_kind.collect(*own, cards, counts);
        }, ACTION_CHOOSE_CARD);
}

void c_menu_club_card_slots::ask_slot_removal(int slot)
{
    const c_card_slot_entry* entry = entry_at(slot);
    if (!entry || !entry->card || get_modal_window())
        return;
    // These notes serve the later steps: send_remove compares the card id, apply_remove the entry
    // pointer.
    m_selected_slot = slot;
    m_selected_entry = entry;
    m_selected_card = entry->card_id;
    ask_removal(*entry->card, m_kind.noun, m_kind.name_mark, ACTION_CONFIRM_REMOVE);
}

bool c_menu_club_card_slots::send_add()
{
    const QNVString noun = m_kind.noun;
    return m_chosen && send(m_kind.add_request, add_text(*m_chosen, m_selected_slot),
                            ("rqs_add_header_" + noun).c_str(), ("rqs_add_action_" + noun).c_str(), ACTION_ADD_SENT);
}

bool c_menu_club_card_slots::send_remove()
{
    const c_card_slot_entry* entry = entry_at(m_selected_slot);
    if (!entry || entry->card_id != m_selected_card)
        return false;
    // The slot may by now be held by another entry object with the same card, so the pointer is
    // taken anew for the comparison in apply_remove.
    m_selected_entry = entry;
    const QNVString noun = m_kind.noun;
    return send(m_kind.remove_request, remove_text(*entry, m_selected_slot), ("rqs_rmv_header_" + noun).c_str(),
                ("rqs_rmv_action_" + noun).c_str(), ACTION_REMOVE_SENT);
}

bool c_menu_club_card_slots::apply_add()
{
    c_account_data* own = club();
    // The slot takes the card first; if put refuses, no owned card is taken away.
    if (!own || !m_chosen || !m_kind.put(*own, m_selected_slot, *m_chosen))
        return false;
    own->cards[m_kind.club_kind].remove_one(m_chosen->ID);
    show_all(row_of_slot(m_selected_slot));
    return true;
}

bool c_menu_club_card_slots::apply_remove()
{
    c_account_data* own = club();
    // The slot must still hold the entry the user chose: the slots may have been read anew.
    const c_card_slot_entry* entry = entry_at(m_selected_slot);
    if (!own || !entry || entry != m_selected_entry || !entry->card)
        return false;
    // Booking comes first because it needs the card read through the entry, before clear empties
    // the slot.
    if (!book_removal(*own, m_kind.club_kind, *entry->card) || !m_kind.clear(*own, m_selected_slot))
        return false;
    m_selected_entry = nullptr;
    show_all(0);
    return true;
}

void c_menu_club_card_slots::on_modal_result(int result)
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    if (exits_for_update(result))
        return;
    // A copy, because the steps below may change m_action while the reply is still being handled.
    const int action = m_action;
    if (on_own_result(result, action))
        return;
    // Replies to an add or a removal are handled here for any result, as a failed removal has a
    // consequence too; the steps below need result 0.
    if (action == ACTION_ADD_SENT || action == ACTION_REMOVE_SENT)
    {
        finish_change(result, action == ACTION_REMOVE_SENT,
                      [&] { return action == ACTION_ADD_SENT ? apply_add() : apply_remove(); });
        return;
    }
    // A case returns once the next request is out, so m_action keeps the value set by send.
    // Everything else, such as a cancelled dialog or a request that could not go out, ends in
    // idle.
    if (result == 0)
        switch (action)
        {
            case ACTION_CONFIRM_UPGRADE:
                if (m_kind.building && send_upgrade(*m_kind.building, ACTION_UPGRADE_SENT))
                    return;
                break;
            case ACTION_CHOOSE_CARD:
            {
                auto* dialog = state->screen<c_menu_online_addcard>(MENU_ONLINE_ADDCARD);
                m_chosen = dialog ? m_kind.chosen(*dialog) : nullptr;
                if (m_chosen && send_chosen())
                    return;
                break;
            }
            case ACTION_CONFIRM_REMOVE:
                if (send_removal())
                    return;
                break;
            case ACTION_UPGRADE_SENT:
                if (m_kind.building)
                    apply_upgrade(*m_kind.building);
                break;
            default: break;
        }
    set_action(ACTION_IDLE);
}
