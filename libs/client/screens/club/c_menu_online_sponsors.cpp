/*
 * Shows the club's sponsor slots as a list and starts adding a card to a free slot or taking one
 * out. The file-local functions, gathered in SPONSORS, adapt the club record's sponsor list to the
 * card-slot base class, which gets them in the constructor. Rows and slots are numbered
 * differently, because empty slots have no row: show_all rebuilds m_rows and m_row_count from the
 * record. Row filling, the detail panel, the remove button and the removal question then translate
 * a row through slot_of_row, so show_all must run after a change of the slots.
 */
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
    ADD = 170,
    REMOVE = 171,
    DETAIL_TEXT = 203,
    DETAIL_EARNING = 208,
    EARNING = 192
};

// The cast is unchecked, so the entry has to come from the sponsor slots. A null entry gives a
// null card, which lets callers test the card alone.
const SponsorCardDef* sponsor_of(const c_card_slot_entry* entry)
{
    return entry ? static_cast<const SponsorCardDef*>(entry->card) : nullptr;
}

const BasicCardDef* chosen_sponsor(const c_menu_online_addcard& dialog)
{
    return dialog.get_sponsor_card();
}

bool collect_sponsors(const c_account_data& own, QNVList* cards, QNVList* counts)
{
    return own.collect_free_sponsor_cards(cards, counts);
}

// Only into a free slot.
bool put_sponsor(c_account_data& own, int slot, const BasicCardDef& card)
{
    // A slot that holds an entry is refused before the list is touched. A slot number outside the
    // list does not count as filled; there the result of set_sponsor decides.
    const bool filled = slot >= 0 && slot < own.sponsors.count() && own.sponsors.get(slot);
    return !filled && own.sponsors.set_sponsor(slot, static_cast<const SponsorCardDef*>(&card));
}

bool clear_sponsor(c_account_data& own, int slot)
{
    own.sponsors.clear_slot(slot);
    return true;
}

// The values are matched by position, so their order must follow the fields of card_slots_kind.
const card_slots_kind SPONSORS = {"online_sponsors",
                                  nullptr,
                                  c_menu_online_addcard::KIND_SPONSOR,
                                  c_account_data::kSponsor,
                                  5300,
                                  5301,
                                  "sponsor",
                                  "#sponsorname",
                                  chosen_sponsor,
                                  collect_sponsors,
                                  put_sponsor,
                                  clear_sponsor};
} // namespace

c_menu_online_sponsors::c_menu_online_sponsors()
    : c_menu_club_card_slots(SPONSORS)
{
}

bool c_menu_online_sponsors::bind_slots()
{
    return bind(m_remove, REMOVE) && bind(m_earning, EARNING);
}

// Gives null for a missing club record, a slot out of range and an empty slot alike, so the -1 of
// slot_of_row can be passed straight in.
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
    // The map is rebuilt before the list is told its count, since on_fill_row reads it. With slots
    // 0 and 2 filled, m_rows starts 0, 2 and row 1 shows slot 2.
    m_row_count = 0;
    for (int slot = 0; slot < SLOTS; ++slot)
        if (entry_at(slot))
            m_rows[m_row_count++] = slot;
    m_list->clear(false);
    m_list->set_count(m_row_count);
    // An empty list selects -1; a wanted row that no longer exists falls back to the first. With
    // two rows, 1 stays 1 and 2 becomes 0.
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
    // The plus is part of the inserted text: a total of 35 reads "+35", and 0 reads "+0".
    text.Replace("#totalep", "+" + QNVString::FromInt(own->get_sponsors_ep()));
    m_earning->set_text(text, 0, 0);
}

void c_menu_online_sponsors::show_detail()
{
    if (!is_loaded())
        return;
    // With nothing selected the chain yields -1, then a null entry, then a null card, and the
    // panel call below gets the texts for the empty case.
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
        ask_slot_removal(slot_of_row(m_list->get_selected()));
}

void c_menu_online_sponsors::on_add()
{
    if (!club())
        return;
    // Takes the lowest free slot: with 0 and 1 filled and 2 empty the loop stops at 2. If it stays
    // -1, the message below is shown instead of the card choice.
    m_selected_slot = -1;
    for (int slot = 0; slot < SLOTS && m_selected_slot == -1; ++slot)
        if (!entry_at(slot))
            m_selected_slot = slot;
    if (m_selected_slot == -1 || m_row_count >= SLOTS)
    {
        show_message("msg_inf_header_noslots", "msg_inf_body_noslots");
        return;
    }
    offer_slot(m_selected_slot);
}

// ---- requests and the club record

QNVString c_menu_online_sponsors::remove_text(const c_card_slot_entry& entry, int slot) const
{
    c_menu_state* state = menu_state();
    if (!state || !entry.card)
        return QNVString();
    // Slot 1 with card 40 and a Buyback of 500 gives "slotid=1;", the version and name pairs,
    // "cardid=40;price=500;" and the password pair.
    return "slotid=" + QNVString::FromInt(slot) + ";" + club_version_pair(*state) + club_name_pair(*state) +
           "cardid=" + QNVString::FromInt(entry.card_id) +
           ";price=" + QNVString::FromInt(entry.card->Buyback) + ";" + club_password_pair(*state);
}

int c_menu_online_sponsors::row_of_slot(int slot) const
{
    // The rows list the filled slots in order: the new sponsor's row follows those before it.
    int row = 0;
    // Counts the filled slots before this one. With slots 0 and 3 filled, slot 1 gets row 1; the
    // slot itself is not looked at, so the answer is the same before and after it is filled.
    for (int before = 0; before < slot; ++before)
        row += entry_at(before) ? 1 : 0;
    return row;
}
