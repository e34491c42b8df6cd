/*
 * Shows the club's coach slots as list rows and lets the player fill, empty, reorder and save
 * them. Clicks and keys change the slots held in the club record, and the list is then refilled
 * from that record. Reordering is local: while the order differs from the saved one, closing,
 * adding or removing first goes through save_slots, which notes in m_follow_up what was wanted.
 * The answer arrives in on_own_result, and after_save either makes the order the saved one and
 * carries on with the noted step, or restores the previous order and drops that step.
 */
#include "libs/client/screens/club/c_menu_online_coaches.h"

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
// The three move buttons of a row have the ids 404 to 406, one per target slot, so id minus
// FIRST_MOVE is the slot. The key values work the same way: 117 to 119 are the Windows codes of F6
// to F8, and key minus KEY_F6 is the slot.
enum
{
    UPGRADE = 173,
    DETAIL_TEXT = 203,
    DETAIL_CHANGE = 204,
    DETAIL_EFFECT = 205,
    DETAIL_IMAGE = 206,
    DETAIL_TACTIC = 207,
    DETAIL_FORM = 208,
    EARNING = 190,
    BUILDING_TEXT = 180,
    ROW_NAME = 0,
    ROW_ICON = 1,
    ROW_TEXT = 4,
    FIRST_MOVE = 404,
    ROW_ADD = 410,
    ROW_REMOVE = 411,
    KEY_F6 = 117,
    KEY_F8 = 119
};
const int SAVE_REQUEST = 5202;

// The cast is unchecked, so the entry must come from the coach slots. A null entry stands for an
// empty slot and gives null.
const CoachCardDef* coach_of(const c_card_slot_entry* entry)
{
    return entry ? static_cast<const CoachCardDef*>(entry->card) : nullptr;
}

const BasicCardDef* chosen_coach(const c_menu_online_addcard& dialog)
{
    return dialog.get_coach_card();
}

bool collect_coaches(const c_account_data& own, QNVList* cards, QNVList* counts)
{
    return own.collect_free_coach_cards(cards, counts);
}

// Takes the general card type because the function table is shared by card kinds; the card passed
// in must really be a coach card, as the cast does not check it.
bool put_coach(c_account_data& own, int slot, const BasicCardDef& card)
{
    return own.coaches.set_slot(slot, static_cast<const CoachCardDef*>(&card));
}

bool clear_coach(c_account_data& own, int slot)
{
    return own.coaches.clear_slot(slot);
}

// The values are matched to the fields of card_slots_kind by position, so their order must follow
// that struct. The four functions at the end are what ties the general slot handling to coach
// cards.
const card_slots_kind COACHES = {"online_coaches",
                                 &CLUB_COACH_PLACES,
                                 c_menu_online_addcard::KIND_COACH,
                                 c_account_data::kCoach,
                                 5200,
                                 5201,
                                 "coach",
                                 "#coachname",
                                 chosen_coach,
                                 collect_coaches,
                                 put_coach,
                                 clear_coach};
} // namespace

c_menu_online_coaches::c_menu_online_coaches()
    : c_menu_club_card_slots(COACHES)
{
}

bool c_menu_online_coaches::bind_slots()
{
    return bind(m_upgrade, UPGRADE) && bind(m_earning, EARNING) && bind(m_building_text, BUILDING_TEXT);
}

// Number of usable slots, kept between 0 and CLUB_COACH_PLACES.most. A missing club or a negative
// building level gives 0, so callers can use the result directly as a row count and as an upper
// bound for slot numbers.
int c_menu_online_coaches::level() const
{
    const c_account_data* own = club();
    const int cmax = own ? building_level(*own, CLUB_COACH_PLACES) : 0;
    return cmax < 0 ? 0 : cmax > CLUB_COACH_PLACES.most ? CLUB_COACH_PLACES.most : cmax;
}

const c_card_slot_entry* c_menu_online_coaches::entry_at(int slot) const
{
    const c_account_data* own = club();
    return own ? own->coaches.get_slot(slot) : nullptr;
}

// ---- showing

void c_menu_online_coaches::show_all(int select)
{
    const c_account_data* own = club();
    if (!is_loaded() || !own)
        return;
    show_building_texts(*this, m_building_text, m_earning, CLUB_COACH_PLACES, own->get_coach_slots_ep());
    fill_list(select);
    int filled = 0;
    // Counts over all slots of the record, not just the usable ones, and passes the usable number
    // separately as level().
    for (int slot = 0; slot < own->coaches.slot_count(); ++slot)
        filled += own->coaches.get_slot(slot) ? 1 : 0;
    show_places_text(m_places_text, level(), "#numtrainers", filled);
    update_buttons();
}

void c_menu_online_coaches::fill_list(int select)
{
    if (!is_loaded())
        return;
    const int rows = level();
    m_list->clear(false);
    m_list->set_count(rows);
    // A wanted row outside the list falls back to the first: with 2 rows, select 2 or -1 both end
    // at row 0.
    m_list->select_and_show(select >= 0 && select < rows ? select : 0, true, true);
}

void c_menu_online_coaches::show_detail()
{
    if (!is_loaded())
        return;
    const int row = m_list->get_selected();
    // The selection may be -1 or lie past the usable slots; both are treated like an empty slot,
    // and the panel call below then gets a null card.
    const CoachCardDef* card = row >= 0 && row < level() ? coach_of(entry_at(row)) : nullptr;
    // With no card there are two different explanations: the club has no slots at all (level 0),
    // or the selected slot is merely empty.
    const bool has_places = level() != 0;
    show_card_panel(m_detail, m_empty_panel, card,
                    has_places ? "info_header_emptyslot" : "info_header_noslots",
                    has_places ? "info_body_emptyslot" : "info_body_noslots");
    if (!card)
        return;
    if (auto* text = find_child<c_ctrl_memobox>(m_detail, DETAIL_TEXT))
        text->set_text(card->Tekst);
    if (auto* change = find_child<c_ctrl_text>(m_detail, DETAIL_CHANGE))
        change->set_text("+" + QNVString::FromInt(card->Wissel));
    if (auto* effect = find_child<c_ctrl_textbox>(m_detail, DETAIL_EFFECT))
        effect->set_text(card->MatchEffect.EffectTekst, 0, 0);
    if (auto* image = find_child<c_ctrl_image>(m_detail, DETAIL_IMAGE))
        image->set_texture(load_texture("data/game/graphics/cards/" + card->MatchEffect.tgafile_normal), 0, 0,
                           -1, -1);
    if (auto* tactic = find_child<c_ctrl_text>(m_detail, DETAIL_TACTIC))
        tactic->set_text(card->Taktiek + ":");
    if (auto* form = find_child<c_ctrl_text>(m_detail, DETAIL_FORM))
        form->set_text("+" + QNVString::FromInt(card->Vorm));
}

void c_menu_online_coaches::update_buttons()
{
    if (is_loaded())
        m_upgrade->set_enabled(level() < CLUB_COACH_PLACES.most);
}

void c_menu_online_coaches::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    if (list != m_list || !row.cell || row.index < 0 || row.index >= level())
        return;
    auto* name = find_child<c_ctrl_text>(row.cell, ROW_NAME);
    auto* icon = find_child<c_ctrl_image>(row.cell, ROW_ICON);
    auto* text = find_child<c_ctrl_memobox>(row.cell, ROW_TEXT);
    c_control* add = row.cell->find_control(ROW_ADD, true);
    c_control* remove = row.cell->find_control(ROW_REMOVE, true);
    c_control* moves[3];
    for (int i = 0; i < 3; ++i)
        moves[i] = row.cell->find_control(FIRST_MOVE + i, true);
    // A row is filled completely or not at all, so the code below can use every one of these
    // controls without further checks.
    if (!name || !icon || !text || !add || !remove || !moves[0] || !moves[1] || !moves[2])
        return;
    icon->set_texture(
        load_texture("data/menus/graphics/icon_coach_" + QNVString::FromInt(row.index % 3) + ".tga"), 0, 0,
        -1, -1);
    const CoachCardDef* card = coach_of(entry_at(row.index));
    name->set_text(card ? card->Name : get_window_text("info_slots_2"));
    text->set_text(card ? card->Tekst : QNVString());
    // Add and remove exclude each other: a filled slot offers only removal, an empty one only
    // adding.
    remove->set_visible(card != nullptr);
    add->set_enabled(true);
    add->set_visible(card == nullptr);
    // A coach moves to any other usable slot.
    const int usable = card && level() >= 2 ? level() : 0;
    // Button i stands for target slot i and shows only if that slot is usable. At level 2, a coach
    // in row 0 gets buttons 0 and 1, with 0 disabled because he is already there, and button 2
    // hidden. At level 1 or in an empty row none shows.
    for (int i = 0; i < 3; ++i)
    {
        moves[i]->set_visible(i < usable);
        moves[i]->set_enabled(i != row.index % 3);
    }
    shade_row({name, text}, row.selected);
}

// ---- moves and the saved order

bool c_menu_online_coaches::on_key_down(int key)
{
    if (key < KEY_F6 || key > KEY_F8)
        return false;
    // F6 to F8 send the selected coach to slot 0, 1 or 2. A target that is not usable, the coach's
    // own slot or an empty row changes nothing, yet the key still counts as handled.
    const int target = key - KEY_F6;
    const int row = is_loaded() ? m_list->get_selected() : -1;
    if (target <= level() - 1 && row != -1 && row != target && entry_at(row))
        move_coach(row, target);
    return true;
}

void c_menu_online_coaches::move_coach(int from, int to)
{
    c_account_data* own = club();
    if (from < 0 || to < 0 || to >= level() || !own)
        return;
    // A swap rather than a move, so a coach already in the target slot goes to the source slot and
    // is not lost. Only the local record changes; the selection follows the coach to his new slot.
    own->coaches.swap_slots(from, to);
    fill_list(to);
    update_buttons();
}

QNVString c_menu_online_coaches::save_text() const
{
    c_menu_state* state = menu_state();
    const c_account_data* own = club();
    if (!state || !own)
        return QNVString();
    return "cards=" + own->coaches.get_code() + ";" + club_version_pair(*state) + club_name_pair(*state) +
           club_password_pair(*state);
}

void c_menu_online_coaches::save_slots(int follow)
{
    c_menu_state* state = menu_state();
    // Noted before sending, since after_save reads it when the answer comes. ACTION_SLOTS_SAVED is
    // set only if the request went out, and it is how on_own_result recognises that answer.
    m_follow_up = follow;
    if (state && send_club_save(*this, *state, CLUB_CLUB_SERVER, SAVE_REQUEST, save_text(),
                                "rqs_upd_header_slots", "rqs_upd_action_slots"))
        m_action = ACTION_SLOTS_SAVED;
    else
        set_action(ACTION_IDLE);
}

void c_menu_online_coaches::after_save(bool failed)
{
    c_account_data* own = club();
    c_settings_manager* settings = get_settings();
    c_menu_state* state = menu_state();
    if (!own || !settings || !state)
        return;
    if (failed)
    {
        // The unsaved moves are lost: the order the server holds comes back.
        const QNVString saved = own->coaches.saved_code();
        own->coaches.reparse(saved, &settings->m_database);
        return;
    }
    // The order is stored as the saved one before any follow-up is sent. The follow-ups call
    // send_add and send_remove directly, not send_chosen and send_removal, which would test for
    // unsaved moves again.
    own->coaches.store_code();
    if (m_follow_up == THEN_ADD && send_add())
        return;
    if (m_follow_up == THEN_REMOVE && send_remove())
        return;
    m_action = ACTION_IDLE;
    auto* hub = state->screen<c_menu_online_main>(MENU_ONLINE_MAIN);
    // Input handling goes back to idle through set_action for an add or removal that could not be
    // sent, for a missing hub, or when resume_pending returns true. Only a resume for which it
    // returns false leaves with m_action alone reset.
    if (m_follow_up != THEN_RESUME || !hub || hub->resume_pending())
        set_action(ACTION_IDLE);
}

// Refuses to close while the slot order is unsaved and starts the save instead. THEN_RESUME makes
// after_save call the hub's resume_pending once the save has succeeded.
bool c_menu_online_coaches::may_close()
{
    const c_account_data* own = club();
    if (!is_loaded() || !is_open() || !own || !own->coaches.is_changed())
        return true;
    save_slots(THEN_RESUME);
    return false;
}

// ---- dialogs

void c_menu_online_coaches::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    const int id = control->get_id();
    if (id == UPGRADE)
    {
        ask_upgrade(CLUB_COACH_PLACES, ACTION_CONFIRM_UPGRADE);
        return;
    }
    // The buttons have the same ids in every row, so the list has to tell which row the clicked
    // one belongs to. The move branch has no range check of its own because move_coach rejects bad
    // rows and targets.
    const int row = m_list->item_index_of(control);
    if (id >= FIRST_MOVE && id < FIRST_MOVE + 3)
        move_coach(row, id - FIRST_MOVE);
    else if (id == ROW_ADD && club() && row >= 0 && row < level())
        offer_slot(row);
    else if (id == ROW_REMOVE && row >= 0 && row < level())
        ask_slot_removal(row);
}

// ---- requests

QNVString c_menu_online_coaches::remove_text(const c_card_slot_entry& entry, int slot) const
{
    c_menu_state* state = menu_state();
    if (!state || !entry.card)
        return QNVString();
    return "slotid=" + QNVString::FromInt(slot) + ";price=" + QNVString::FromInt(entry.card->Buyback) + ";" +
           club_version_pair(*state) + club_name_pair(*state) +
           "cardid=" + QNVString::FromInt(entry.card_id) + ";" + club_password_pair(*state);
}

// An add or a removal saves moved slots first.
bool c_menu_online_coaches::send_chosen()
{
    const c_account_data* own = club();
    if (own && own->coaches.is_changed())
    {
        // Returns at once with the add still outstanding; after_save sends it when the save
        // succeeds, and a failed save drops it.
        save_slots(THEN_ADD);
        return true;
    }
    return send_add();
}

bool c_menu_online_coaches::send_removal()
{
    const c_account_data* own = club();
    if (own && own->coaches.is_changed())
    {
        save_slots(THEN_REMOVE);
        return true;
    }
    return send_remove();
}

// Answers only for the slot save; false tells the caller that the result belongs to some other
// action.
bool c_menu_online_coaches::on_own_result(int result, int action)
{
    if (action != ACTION_SLOTS_SAVED)
        return false;
    if (result == 0)
    {
        after_save(false);
        return true;
    }
    after_save(true);
    // after_save has just put the saved order back, so the rows must be drawn again from the
    // record; the selected row number stays the same although its coach may differ.
    fill_list(m_list->get_selected());
    set_action(ACTION_IDLE);
    return true;
}
