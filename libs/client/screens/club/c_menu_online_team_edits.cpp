// The team screen's dialogs and its edits of the squad: each kind of edit is offered (a card
// choice or a confirmation), sent to the club server once the user agrees (after a save of
// the local changes where it needs one) and applied to the club record once the server has
// taken it; one table row per kind of edit says how.
#include "libs/client/screens/club/c_menu_online_team.h"

#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/club/club_building_upgrade.h"
#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/client/screens/lobby/item_option_rows.h"
#include "libs/client/screens/online/c_menu_online_addcard.h"
#include "libs/client/screens/online/c_menu_online_comfirm.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/client/screens/online/c_menu_online_newcombo.h"
#include "libs/client/screens/online/c_menu_online_removecard.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/foundation/text/QNVStringList.h"
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/CardComboDef.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/XPPatchDef.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/club/c_staff_slots.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/network/network_server_text.h"

#include <memory>

namespace
{
// Limit for one card in the club's pile of removed cards. Beyond it record_removed() records no
// further copy but still reports success, so the removal itself goes through.
const int MOST_REMOVED = 250;
const int COMBO_SOUND = 8;
// The request client's result code at which on_modal_result() leaves through exit_for_update()
// instead of treating the result as a refused edit.
const int OUTDATED_VERSION = 12;

// What the card choice offers for each way a card goes onto a player, and the message when
// the club owns no fitting card.
struct card_offer
{
    // Indexes the candidates array in offer_cards(), so it must stay below KIND_COUNT.
    int kind;
    const char* none_header;
    const char* none_body;
    const char* header;
    const char* body;
    // Looked up like the header and body but passed on without with_names(), so a placeholder in
    // this text would be shown as written.
    const char* key;
    // Must equal the confirm field of a row in EDITS. Otherwise a yes to the dialog finds no edit,
    // and on_modal_result() just goes back to idle.
    int action;
};
// These values index CARD_OFFERS, so both must keep the same order: OFFER_MOVE is 2 and picks the
// third row.
enum
{
    OFFER_PLAYER,
    OFFER_STACK,
    OFFER_MOVE,
    OFFER_BONUS
};
// A new player and a further copy are both chosen from player cards and share KIND_PLAYER. Only
// the action tells them apart afterwards: ACTION_CHOOSE_PLAYER leads to request 3000,
// ACTION_CHOOSE_STACK to 2002.
const card_offer CARD_OFFERS[] = {
    {c_menu_online_addcard::KIND_PLAYER, "msg_inf_header_noplayercards", "msg_inf_body_noplayercards",
     "msg_add_header_player", "msg_add_body_player", "msg_add_key_player", c_menu_online_team::ACTION_CHOOSE_PLAYER},
    {c_menu_online_addcard::KIND_PLAYER, "msg_inf_header_nostackcards", "msg_inf_body_nostackcards",
     "msg_stk_header_player", "msg_stk_body_player", "msg_stk_key_player", c_menu_online_team::ACTION_CHOOSE_STACK},
    {c_menu_online_addcard::KIND_MOVE, "msg_inf_header_nomovecards", "msg_inf_body_nomovecards",
     "msg_add_header_move", "msg_add_body_move", "msg_add_key_move", c_menu_online_team::ACTION_CHOOSE_MOVE},
    {c_menu_online_addcard::KIND_BONUS, "msg_inf_header_nobonuscards", "msg_inf_body_nobonuscards",
     "msg_add_header_bonus", "msg_add_body_bonus", "msg_add_key_bonus", c_menu_online_team::ACTION_CHOOSE_BONUS}};
} // namespace

// One kind of squad edit the club server takes.
struct c_menu_online_team::edit_kind
{
    // The action whose dialog, answered yes, sends the edit; the action while it travels.
    int confirm;
    // Set by send_edit() once the request is out. When the result arrives, on_modal_result() finds
    // the row again by this value.
    int sent;
    // Not unique: 2001 and 2003 each serve a move row and a bonus row. An edit is therefore looked
    // up by its actions, not by its request.
    int request;
    const char* header_key;
    const char* action_key;
    // The card the choice dialog hands over for it; none: it sends no chosen card.
    const BasicCardDef* (*chosen)(const c_menu_online_addcard& dialog);
    // Local changes are saved first, with this save mode; SAVE_THEN_RESUME: sent at once.
    int save_first;
    // A refused request leaves the club area.
    bool leaves_when_refused;
    // The request's text; false when what it names is gone.
    bool (c_menu_online_team::*text)(const c_menu_state& state, QNVString& text) const;
    // The record and the screen after the server took it; false: the record could not.
    bool (c_menu_online_team::*apply)();
};

// ---- dialogs

QNVString c_menu_online_team::with_names(const QNVString& text) const
{
    // Only placeholders with a known value are filled in. Without a player, or with a slot still
    // at -1, the matching placeholder stays in the text. Move slots 0 to 4 read move_type_0 and
    // higher ones move_type_1; bonus slot 3 reads bonus_type_3.
    QNVString out = text;
    if (m_player)
        out.Replace("#playername", m_player->name);
    if (m_move_slot != -1)
        out.Replace("#movetype", const_cast<c_menu_online_team*>(this)->get_window_text(
                                     m_move_slot <= 4 ? "move_type_0" : "move_type_1"));
    if (m_bonus_slot != -1)
        out.Replace("#bonustype", const_cast<c_menu_online_team*>(this)->get_window_text(
                                      "bonus_type_" + QNVString::FromInt(m_bonus_slot)));
    return out;
}

// Does nothing while another modal window is open, and the action then stays as it was.
// ACTION_MESSAGE has no row in EDITS, so closing the message simply brings the screen back to
// idle.
void c_menu_online_team::show_message(const char* header_key, const char* body_key)
{
    c_menu_state* state = menu_state();
    auto* message = state ? state->screen<c_menu_online_message>(MENU_ONLINE_MESSAGE) : nullptr;
    if (!message || get_modal_window())
        return;
    message->show_message(with_names(get_window_text(header_key)), with_names(get_window_text(body_key)), 1);
    show_club_dialog(*this, *state, *message);
    set_action(ACTION_MESSAGE);
}

// The lists belong together: the collect calls fill them as a pair and the choice dialog receives
// them as a pair. Each offer empties both before collecting, so nothing of the previous offer is
// carried over.
void c_menu_online_team::clear_candidates()
{
    m_candidates.Clear();
    m_candidate_counts.Clear();
}

void c_menu_online_team::offer_cards(bool listed, int offer)
{
    const card_offer& o = CARD_OFFERS[offer];
    // Either sign of having nothing to offer is enough, a collect call that answers false or an
    // empty list. The dialog is then never opened without a card.
    if (!listed || m_candidates.Count() == 0)
    {
        show_message(o.none_header, o.none_body);
        return;
    }
    c_menu_state* state = menu_state();
    auto* dialog = state ? state->screen<c_menu_online_addcard>(MENU_ONLINE_ADDCARD) : nullptr;
    if (!dialog || get_modal_window())
        return;
    // Only the entry of the offered kind is given lists. The array is local, but that entry points
    // at the screen's own lists, which outlive this call.
    card_candidates candidates[c_menu_online_addcard::KIND_COUNT];
    candidates[o.kind].cards = &m_candidates;
    candidates[o.kind].counts = &m_candidate_counts;
    dialog->set_texts(with_names(get_window_text(o.header)), with_names(get_window_text(o.body)),
                      get_window_text(o.key));
    dialog->set_kind(o.kind, candidates);
    show_club_dialog(*this, *state, *dialog);
    // Reached only when the dialog was shown. The early returns above leave the action alone, so
    // no later result is taken for an answer to this offer.
    set_action(o.action);
}

// Sets no action itself, because the same dialog serves players, moves and bonus cards. The caller
// sets the confirm action that decides which request a yes sends.
void c_menu_online_team::show_removal(const char* header_key, const char* body_key, const BasicCardDef* card)
{
    c_menu_state* state = menu_state();
    auto* dialog = state ? state->screen<c_menu_online_removecard>(MENU_ONLINE_REMOVECARD) : nullptr;
    if (!dialog || get_modal_window())
        return;
    QNVString header = with_names(get_window_text(header_key));
    QNVString body = with_names(get_window_text(body_key));
    if (card)
    {
        header.Replace("#cardname", card->Name);
        body.Replace("#cardname", card->Name);
        // The price is filled into the body only; a #cardprice in a header would stay as written.
        body.Replace("#cardprice", QNVString::FromInt(card->Buyback));
    }
    dialog->set_texts(header, body);
    show_club_dialog(*this, *state, *dialog);
}

// ---- saving names and move orders

QNVString c_menu_online_team::save_text() const
{
    // Without a state or settings the text is empty. Otherwise it is the squad's changed slots as
    // the list value, followed by the club's version, name and password pairs.
    c_menu_state* state = menu_state();
    const c_settings_manager* settings = get_settings();
    if (!state || !settings)
        return QNVString();
    return "list=" + settings->m_own_club.squad.changed_slots_text() + ";" + club_version_pair(*state) +
           club_name_pair(*state) + club_password_pair(*state);
}

// Answers false once a save has been started: the close is put off while the request travels, and
// on_save_result() turns to the hub's pending step after the server has taken the changes.
bool c_menu_online_team::may_close()
{
    const c_settings_manager* settings = get_settings();
    // Only the open screen holds edits; the club record may have been loaded anew since.
    m_player = is_loaded() && is_open() ? player_at(m_squad->get_selected()) : nullptr;
    // Without a tactic, a selected player or settings there is nothing to save, so the screen may
    // close at once.
    if (!m_tactic || !m_player || !settings)
        return true;
    // Has to come before the check below, so that a name still standing in the edit box counts as
    // a change and goes into the save.
    apply_name_edit();
    if (!settings->m_own_club.squad.any_slots_changed())
        return true;
    send_changes(SAVE_THEN_RESUME);
    return false;
}

// Remembers the mode because on_save_result() decides by it what follows the save. If the request
// cannot be sent, the screen goes idle: a waiting edit is not sent, and the local changes are
// neither confirmed nor reverted.
void c_menu_online_team::send_changes(int save_mode)
{
    c_menu_state* state = menu_state();
    m_save_mode = save_mode;
    if (state && send_club_save(*this, *state, CLUB_CLUB_SERVER, 3005, save_text(), "rqs_upd_header_player",
                                "rqs_upd_action_player"))
        set_action(ACTION_SAVE);
    else
        set_action(ACTION_IDLE);
}

// Result 0 confirms the local changes and goes on with whatever waited for the save. Result 1
// undoes them. Any other result only returns to idle and keeps them, so a later save can send them
// again.
void c_menu_online_team::on_save_result(int result)
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    if (!state || !settings)
        return;
    c_squad& squad = settings->m_own_club.squad;
    if (result == 0)
    {
        // Confirmed before the waiting edit is sent, so that edit starts from slots the server
        // already knows.
        squad.confirm_slots();
        // The mode names the edit that waited: SAVE_THEN_ADD_MOVE finds the row of
        // ACTION_CHOOSE_MOVE, whose request goes out now. SAVE_THEN_RESUME must not be searched
        // for, because six of the eight rows hold it and the first, which adds a player, would be
        // sent.
        if (const edit_kind* waiting = m_save_mode != SAVE_THEN_RESUME ? find_edit(&edit_kind::save_first, m_save_mode)
                                                                        : nullptr)
            send_edit(*waiting);
        else
        {
            // The field is cleared directly before resume_pending() is called, so the hub meets an
            // idle screen. set_action() follows only when there is no hub or that call answers
            // true.
            m_action = ACTION_IDLE;
            auto* hub = state->screen<c_menu_online_main>(MENU_ONLINE_MAIN);
            if (!hub || hub->resume_pending())
                set_action(ACTION_IDLE);
        }
        return;
    }
    if (result == 1)
    {
        // The list is filled again after the revert because its rows still show the undone names.
        // With nothing selected the index is negative, and row 0 is taken instead.
        squad.revert_slots(&settings->m_database);
        fill_squad_list(m_squad->get_selected() < 0 ? 0 : m_squad->get_selected());
        m_squad->set_focus(true);
    }
    set_action(ACTION_IDLE);
}

// ---- players join and leave

void c_menu_online_team::add_player()
{
    const c_settings_manager* settings = get_settings();
    if (!m_player || !settings)
        return;
    const c_account_data& club = settings->m_own_club;
    // The squad is full once the count reaches pmax: with pmax at 20, a club of 19 players gets
    // the card choice and a club of 20 gets the message.
    if (club.squad.count() >= club.pmax)
    {
        show_message("msg_inf_header_noplayerslots", "msg_inf_body_noplayerslots");
        return;
    }
    clear_candidates();
    offer_cards(club.collect_free_player_cards(&m_candidates, &m_candidate_counts), OFFER_PLAYER);
}

// False without a chosen card, which makes send_edit() return to idle without a request. The other
// text methods follow the same rule for whatever they name.
bool c_menu_online_team::add_player_text(const c_menu_state& state, QNVString& text) const
{
    if (!m_chosen)
        return false;
    text = club_version_pair(state) + "cardid=" + QNVString::FromInt(m_chosen->ID) + ";" + club_name_pair(state) +
           club_password_pair(state);
    return true;
}

// The new player is built from the chosen card and the server's reply, since only the reply knows
// his id. Any false here makes apply_edit() leave the club area, because the server already counts
// him in the squad.
bool c_menu_online_team::apply_add_player()
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    // The choice is kept as a plain BasicCardDef. If it is missing or not a player card, the cast
    // gives null and the edit counts as failed.
    const auto* card = dynamic_cast<const PlayerCardDef*>(m_chosen);
    if (!state || !settings || !card)
        return false;
    c_account_data& club = settings->m_own_club;
    const QNVString reply = state->get_request_client().get_reply_text();
    // Owned here until the squad has accepted him, so a reply that cannot be read or a squad that
    // refuses him leaves nothing behind.
    std::unique_ptr<c_squad_player> player(new c_squad_player());
    if (!player->from_reply(card, reply, &settings->m_database) || !club.squad.add_player(player.get()))
        return false;
    // Only after add_player() succeeded does ownership pass to the squad. Releasing earlier would
    // leak the player on failure; not releasing would delete him while the squad still holds him.
    player.release();
    club.cards[c_account_data::kPlayer].remove_one(card->ID);
    // The views are sorted before position_of() is asked, so the row selected is the new player's
    // place in the updated order.
    club.squad.sort_views();
    fill_squad_list(position_of(get_key_value(reply, "id").ToInt(0)));
    show_slot_texts();
    m_squad->set_focus(true);
    return true;
}

void c_menu_online_team::remove_player()
{
    if (!m_player)
        return;
    // Only a player with lineup position -1 may leave. Anyone placed in the lineup gets the
    // message, and no removal is offered.
    if (m_player->lineup_position != -1)
    {
        show_message("msg_inf_header_playerinformation", "msg_inf_body_playerinformation");
        return;
    }
    const PlayerCardDef* card = m_player->card;
    // The same two conditions decide in apply_remove_player() whether his card is recorded: it
    // skips a League of 0, and record_removed() passes over a Buyback of 0. The dialog's text and
    // the later change of the record have to agree.
    const bool back = card && card->League != 0 && card->Buyback != 0;
    show_removal("msg_rmv_header_player", back ? "msg_rmv_body_player_2" : "msg_rmv_body_player_1", card);
    set_action(ACTION_CONFIRM_REMOVE_PLAYER);
}

// Here slotid carries the player's id, not a move or bonus slot. A player without a card is sent
// with price 0.
bool c_menu_online_team::remove_player_text(const c_menu_state& state, QNVString& text) const
{
    if (!m_player)
        return false;
    text = club_version_pair(state) + club_name_pair(state) + "slotid=" + QNVString::FromInt(m_player->player_id) +
           ";price=" + QNVString::FromInt(m_player->card ? m_player->card->Buyback : 0) + ";" +
           club_password_pair(state);
    return true;
}

// Having nothing to record counts as success: no settings, no card, a Buyback of 0 or a full pile
// all answer true. False comes only from a failed remove_card(), and callers pass it on so that
// the club area is left.
bool c_menu_online_team::record_removed(int kind, const BasicCardDef* card, int id)
{
    c_settings_manager* settings = get_settings();
    if (!settings || !card || card->Buyback == 0)
        return true;
    c_account_data& club = settings->m_own_club;
    // kRemoved is the distance from a kind's own pile to its pile of removed cards. With 249
    // copies there, remove_card() is still called; with 250 it is skipped.
    if (club.cards[c_account_data::kRemoved + kind].get_count(id) >= MOST_REMOVED)
        return true;
    return club.remove_card(kind, id);
}

// All cards are read off the player and recorded before the squad lets him go, because his slots
// and rank cannot be relied on afterwards.
bool c_menu_online_team::apply_remove_player()
{
    c_settings_manager* settings = get_settings();
    if (!settings || !m_player)
        return false;
    for (int slot = 0; slot < 5; ++slot)
        if (const c_card_slot_entry* entry = m_player->get_bonus_card(slot))
            if (!record_removed(c_account_data::kBonus, entry->card, entry->card_id))
                return false;
    // One loop covers both halves of the move slots: 0 to 4 are attack moves and 5 to 9 defense
    // moves, so slot 7 reads defense move 2.
    for (int slot = 0; slot < 10; ++slot)
        if (const c_card_slot_entry* entry =
                slot < 5 ? m_player->get_attack_move(slot) : m_player->get_defense_move(slot - 5))
            if (!record_removed(c_account_data::kMove, entry->card, entry->card_id))
                return false;
    const PlayerCardDef* card = m_player->card;
    // Each stacked copy is recorded on its own, so a player of rank 3 records his card three
    // times.
    if (card && card->League != 0)
        for (int copy = 0; copy < m_player->rank; ++copy)
            if (!record_removed(c_account_data::kPlayer, card, card->ID))
                return false;
    // The member is cleared before the squad removes him, so the screen keeps no pointer to a
    // player who has left, even if the removal fails. The local pointer serves for this one call.
    c_squad_player* leaving = m_player;
    m_player = nullptr;
    if (!settings->m_own_club.squad.remove_player(leaving))
        return false;
    settings->m_own_club.squad.sort_views();
    fill_squad_list(0);
    show_slot_texts();
    m_squad->set_focus(true);
    return true;
}

// ---- copies of the player card

void c_menu_online_team::stack_card()
{
    const c_settings_manager* settings = get_settings();
    // A player who already has TOP_RANK copies gets no offer and no message.
    if (!m_player || !settings || m_player->rank == TOP_RANK)
        return;
    clear_candidates();
    offer_cards(settings->m_own_club.collect_player_card(m_player, &m_candidates, &m_candidate_counts), OFFER_STACK);
}

// The card id comes from the player, not from m_chosen: a copy is by definition his own card. That
// is why the row for stacking in EDITS has no chosen function.
bool c_menu_online_team::stack_text(const c_menu_state& state, QNVString& text) const
{
    if (!m_player || !m_player->card)
        return false;
    text = "playerid=" + QNVString::FromInt(m_player->player_id) + ";cardid=" + QNVString::FromInt(m_player->card->ID) +
           ";" + club_version_pair(state) + club_name_pair(state) + club_password_pair(state);
    return true;
}

bool c_menu_online_team::apply_stack()
{
    c_settings_manager* settings = get_settings();
    // The server took the copy: a screen that lost the player has nothing to show of it.
    if (!settings || !m_player)
        return true;
    // rank is the number of copies on the player. The copy added here leaves the club's free cards
    // below, and apply_remove_player() later records one card for each rank.
    ++m_player->rank;
    if (m_player->card)
        settings->m_own_club.cards[c_account_data::kPlayer].remove_one(m_player->card->ID);
    fill_stack_list(m_stack_row);
    show_attributes();
    refresh_squad_rows();
    update_tab_lamps();
    update_buttons();
    m_lists[0]->set_focus(true);
    return true;
}

// ---- move cards

void c_menu_online_team::move_to_slot(int row, int target)
{
    // row counts through both halves, 0 to 9, while target is a place within the row's own half, 0
    // to 4. A move therefore cannot cross between attack and defense. Row 7 with target 1 swaps
    // defense moves 2 and 1 and then selects list row 6.
    if (!m_player || row < 0 || row >= MOVE_ROWS || target < 0 || target > 4)
        return;
    if (row >= 5)
    {
        if (!m_player->swap_defense_moves(row - 5, target))
            return;
        target += 5;
    }
    else if (!m_player->swap_attack_moves(row, target))
        return;
    // No request is sent for a swap; it travels with the next save. A refused swap has returned
    // above, so the list is refilled only after a change.
    m_lists[1]->refill(0);
    m_lists[1]->select_and_show(target, true, true);
}

void c_menu_online_team::add_move(int row)
{
    const c_settings_manager* settings = get_settings();
    if (!m_player || !settings || row < 0 || row >= MOVE_ROWS)
        return;
    const c_account_data& club = settings->m_own_club;
    clear_candidates();
    // Set before the offer because with_names() takes the move type from it for the dialog's
    // texts, and add_move_text() and apply_add_move() use it after the user's choice.
    m_move_slot = row;
    const bool listed = row <= 4 ? club.collect_attack_moves_for_slot(m_player, row, &m_candidates, &m_candidate_counts)
                                 : club.collect_defense_moves_for_slot(m_player, row - 5, &m_candidates,
                                                                       &m_candidate_counts);
    offer_cards(listed, OFFER_MOVE);
}

// cardtype=1 marks a move card; bonus cards use the same request with cardtype=2. slotid counts
// through both halves, so defense move 1 is sent as 6.
bool c_menu_online_team::add_move_text(const c_menu_state& state, QNVString& text) const
{
    if (!m_player || !m_chosen)
        return false;
    text = club_version_pair(state) + "cardid=" + QNVString::FromInt(m_chosen->ID) + ";cardtype=1;playerid=" +
           QNVString::FromInt(m_player->player_id) + ";slotid=" + QNVString::FromInt(m_move_slot) + ";" +
           club_password_pair(state) + club_name_pair(state);
    return true;
}

bool c_menu_online_team::apply_add_move()
{
    c_settings_manager* settings = get_settings();
    const auto* card = dynamic_cast<const MoveCardDef*>(m_chosen);
    if (!settings || !m_player || !card)
        return false;
    // The player numbers each half from 0, so slot 6 becomes defense slot 1, while slot 4 is still
    // an attack slot.
    const bool put = m_move_slot > 4 ? m_player->set_defense_move(card, m_move_slot - 5)
                                     : m_player->set_attack_move(card, m_move_slot);
    if (!put)
        return false;
    // The free copy is taken from the club only once the slot has accepted the card, so a refused
    // card is not lost from the record.
    settings->m_own_club.cards[c_account_data::kMove].remove_one(card->ID);
    show_slot_change(MOVE_TAB);
    return true;
}

bool c_menu_online_team::offer_slot_removal(const c_card_slot_entry* entry, const char* kind, int action)
{
    if (!entry || !entry->card)
        return false;
    // Remembered because the request and the record need them only after the user has agreed. Both
    // values come from the slot's entry, and the id is the entry's own card_id.
    m_entry_id = entry->card_id;
    m_entry_card = entry->card;
    // kind is part of the text keys: "move" with a card whose Buyback is not 0 gives
    // msg_rmv_header_move and msg_rmv_body_move_2. The strings are kept in locals because
    // show_removal() receives only pointers into them.
    const QNVString header = QNVString("msg_rmv_header_") + kind;
    const QNVString body = QNVString("msg_rmv_body_") + kind + (m_entry_card->Buyback != 0 ? "_2" : "_1");
    show_removal(header.c_str(), body.c_str(), m_entry_card);
    set_action(action);
    return true;
}

// Call it only with MOVE_TAB or BONUS_TAB, since every other value is treated as the bonus tab.
// The row comes from m_move_slot or m_bonus_slot, which must still name the changed slot.
void c_menu_online_team::show_slot_change(int tab)
{
    if (tab == MOVE_TAB)
        fill_move_list(m_move_slot);
    else
    {
        fill_bonus_list(m_bonus_slot);
        show_player_header();
        show_attributes();
    }
    refresh_squad_rows();
    update_tab_lamps();
    m_lists[tab]->set_focus(true);
}

void c_menu_online_team::remove_move(int row)
{
    if (!m_player || row < 0 || row >= MOVE_ROWS)
        return;
    const c_card_slot_entry* entry = row <= 4 ? m_player->get_attack_move(row) : m_player->get_defense_move(row - 5);
    if (offer_slot_removal(entry, "move", ACTION_CONFIRM_REMOVE_MOVE))
        m_move_slot = row;
}

// Id and price come from the values remembered when the removal was offered, so the request names
// the card the user agreed to remove.
bool c_menu_online_team::remove_move_text(const c_menu_state& state, QNVString& text) const
{
    if (!m_player || !m_entry_card)
        return false;
    text = club_version_pair(state) + "cardid=" + QNVString::FromInt(m_entry_id) + ";cardtype=1;playerid=" +
           QNVString::FromInt(m_player->player_id) + ";price=" + QNVString::FromInt(m_entry_card->Buyback) +
           ";slotid=" + QNVString::FromInt(m_move_slot) + ";" + club_password_pair(state) + club_name_pair(state);
    return true;
}

// A card with nothing to record passes straight on to clearing its slot. If recording or clearing
// fails, false makes apply_edit() leave the club area, as the server has already removed the card.
bool c_menu_online_team::apply_remove_move()
{
    if (!m_player || !record_removed(c_account_data::kMove, m_entry_card, m_entry_id))
        return false;
    const bool cleared = m_move_slot > 4 ? m_player->clear_defense_move(m_move_slot - 5)
                                         : m_player->clear_attack_move(m_move_slot);
    if (!cleared)
        return false;
    show_slot_change(MOVE_TAB);
    return true;
}

// ---- bonus cards

void c_menu_online_team::add_bonus(int row)
{
    const c_settings_manager* settings = get_settings();
    if (!m_player || !settings || row < 0 || row >= BONUS_ROWS)
        return;
    clear_candidates();
    // Set before the offer for the dialog's #bonustype text; add_bonus_text() then sends it as
    // slotid, and apply_add_bonus() fills that slot.
    m_bonus_slot = row;
    offer_cards(settings->m_own_club.collect_bonus_cards_for_slot(m_player, row, &m_candidates, &m_candidate_counts),
                OFFER_BONUS);
}

bool c_menu_online_team::add_bonus_text(const c_menu_state& state, QNVString& text) const
{
    if (!m_player || !m_chosen)
        return false;
    text = "cardtype=2;playerid=" + QNVString::FromInt(m_player->player_id) + ";slotid=" +
           QNVString::FromInt(m_bonus_slot) + ";" + club_version_pair(state) + club_name_pair(state) +
           club_password_pair(state) + "cardid=" + QNVString::FromInt(m_chosen->ID) + ";";
    return true;
}

bool c_menu_online_team::apply_add_bonus()
{
    c_settings_manager* settings = get_settings();
    const auto* card = dynamic_cast<const BonusCardDef*>(m_chosen);
    if (!settings || !m_player || !card)
        return false;
    // The combos he has now must be collected before the card goes in. Taken afterwards, the list
    // would already contain the new combo, and list_combo_partners() would have nothing to compare
    // it with.
    QNVStringList before;
    m_player->collect_combos(before);
    if (!m_player->set_bonus_card(card, m_bonus_slot))
        return false;
    m_new_combo = m_player->list_combo_partners(&before);
    settings->m_own_club.cards[c_account_data::kBonus].remove_one(card->ID);
    show_slot_change(BONUS_TAB);
    // Comes last, when slots and lists already show the new card. The dialog changes the action to
    // ACTION_MESSAGE, by which apply_edit() sees that it must not reset it.
    if (m_new_combo)
        show_new_combo();
    return true;
}

void c_menu_online_team::remove_bonus(int row)
{
    if (!m_player || row < 0 || row >= BONUS_ROWS)
        return;
    if (offer_slot_removal(m_player->get_bonus_card(row), "bonus", ACTION_CONFIRM_REMOVE_BONUS))
        m_bonus_slot = row;
}

bool c_menu_online_team::remove_bonus_text(const c_menu_state& state, QNVString& text) const
{
    if (!m_player || !m_entry_card)
        return false;
    text = "cardtype=2;playerid=" + QNVString::FromInt(m_player->player_id) + ";slotid=" +
           QNVString::FromInt(m_bonus_slot) + ";" + club_version_pair(state) + club_name_pair(state) + "price=" +
           QNVString::FromInt(m_entry_card->Buyback) + ";" + club_password_pair(state) + "cardid=" +
           QNVString::FromInt(m_entry_id) + ";";
    return true;
}

bool c_menu_online_team::apply_remove_bonus()
{
    // The order matters: the slot is cleared only if the card could be recorded, because the
    // condition stops at the first failure.
    if (!m_player || !record_removed(c_account_data::kBonus, m_entry_card, m_entry_id) ||
        !m_player->clear_bonus_card(m_bonus_slot))
        return false;
    show_slot_change(BONUS_TAB);
    return true;
}

void c_menu_online_team::show_new_combo()
{
    c_menu_state* state = menu_state();
    auto* dialog = state ? state->screen<c_menu_online_newcombo>(MENU_ONLINE_NEWCOMBO) : nullptr;
    // The bonus card is already on the player at this point, so without a dialog only the
    // announcement is dropped, and the edit still counts as applied.
    if (!dialog || !m_new_combo || get_modal_window())
        return set_action(ACTION_IDLE);
    QNVString header = get_window_text("msg_inf_header_newcombo");
    QNVString body = get_window_text("msg_inf_body_newcombo");
    header.Replace("#name", m_new_combo->Name);
    body.Replace("#name", m_new_combo->Name);
    dialog->set_texts(header, body);
    dialog->show_combo(m_new_combo);
    show_club_dialog(*this, *state, *dialog);
    if (c_sound_manager* sounds = state->get_sound_manager())
        sounds->play(COMBO_SOUND);
    set_action(ACTION_MESSAGE);
}

// ---- doctor and trainer items

void c_menu_online_team::use_item()
{
    c_menu_state* state = menu_state();
    const int row = m_lists[3]->get_selected();
    // The row of the item list is also the index into m_item_options, so both must be filled in
    // the same order. A negative row means that nothing is selected.
    const c_xp_patch_option* option = row >= 0 ? m_item_options.get(row) : nullptr;
    auto* dialog = state ? state->screen<c_menu_online_comfirm>(MENU_ONLINE_COMFIRM) : nullptr;
    if (!m_player || !option || !dialog || get_modal_window())
        return;
    // Kept as a copy, not a pointer into m_item_options: the request and apply_use_item() then
    // work with the option the user confirmed, even if the options are collected again in between.
    m_chip_option = *option;
    QNVString header;
    QNVString body;
    item_option_confirm_texts(*this, m_chip_option, m_player->name, get_settings(), header, body);
    dialog->set_texts(header, body);
    show_club_dialog(*this, *state, *dialog);
    set_action(ACTION_CONFIRM_ITEM);
}

// ptype is 0 for the trainer, 1 for the doctor and 2 for every other kind, the only case with a
// real pid. A patch with ID 12 used through trainer item 4 gives sid=4;ptype=2;pid=12; and then
// the player's id.
bool c_menu_online_team::use_item_text(const c_menu_state& state, QNVString& text) const
{
    if (!m_player)
        return false;
    const c_xp_patch_option& o = m_chip_option;
    // Every kind but the doctor's takes its item from trainer_item, XP patches included. A missing
    // item is sent as 0.
    const int item = o.kind == c_xp_patch_option::kDoctor ? (o.doctor_item ? o.doctor_item->item_id : 0)
                                                          : (o.trainer_item ? o.trainer_item->item_id : 0);
    const QNVString sid = "sid=" + QNVString::FromInt(item) + ";";
    const QNVString player = "playerid=" + QNVString::FromInt(m_player->player_id) + ";";
    if (o.kind == c_xp_patch_option::kTrainer)
        text = sid + "ptype=0;" + player + "pid=0;";
    else if (o.kind == c_xp_patch_option::kDoctor)
        text = sid + "pid=0;ptype=1;" + player;
    else
        text = sid + "ptype=2;pid=" + QNVString::FromInt(o.xp_patch ? o.xp_patch->ID : 0) + ";" + player;
    text = text + club_version_pair(state) + club_name_pair(state) + club_password_pair(state);
    return true;
}

bool c_menu_online_team::apply_use_item()
{
    c_settings_manager* settings = get_settings();
    // Applies the confirmed copy of the option to the player and the club. If that fails, nothing
    // is redrawn and apply_edit() leaves the club area.
    if (!settings || !apply_item_option(settings->m_own_club, m_player, m_chip_option))
        return false;
    show_attributes();
    refresh_squad_rows();
    update_tab_lamps();
    fill_item_list(m_chip_row);
    update_buttons();
    m_lists[3]->set_focus(true);
    return true;
}

// ---- the edits' table and the results of the dialogs

const c_menu_online_team::edit_kind c_menu_online_team::EDITS[] = {
    {ACTION_CHOOSE_PLAYER, ACTION_ADD_PLAYER, 3000, "rqs_add_header_player", "rqs_add_action_player",
     [](const c_menu_online_addcard& d) -> const BasicCardDef* { return d.get_player_card(); }, SAVE_THEN_RESUME,
     false, &c_menu_online_team::add_player_text, &c_menu_online_team::apply_add_player},
    {ACTION_CONFIRM_REMOVE_PLAYER, ACTION_REMOVE_PLAYER, 3002, "rqs_rmv_header_player", "rqs_rmv_action_player",
     nullptr, SAVE_THEN_RESUME, true, &c_menu_online_team::remove_player_text,
     &c_menu_online_team::apply_remove_player},
    {ACTION_CHOOSE_STACK, ACTION_STACK, 2002, "rqs_stk_header_player", "rqs_stk_action_player", nullptr,
     SAVE_THEN_RESUME, false, &c_menu_online_team::stack_text, &c_menu_online_team::apply_stack},
    {ACTION_CHOOSE_MOVE, ACTION_ADD_MOVE, 2001, "rqs_add_header_move", "rqs_add_action_move",
     [](const c_menu_online_addcard& d) -> const BasicCardDef* { return d.get_move_card(); }, SAVE_THEN_ADD_MOVE,
     false, &c_menu_online_team::add_move_text, &c_menu_online_team::apply_add_move},
    {ACTION_CONFIRM_REMOVE_MOVE, ACTION_REMOVE_MOVE, 2003, "rqs_rmv_header_move", "rqs_rmv_action_move", nullptr,
     SAVE_THEN_REMOVE_MOVE, true, &c_menu_online_team::remove_move_text, &c_menu_online_team::apply_remove_move},
    {ACTION_CHOOSE_BONUS, ACTION_ADD_BONUS, 2001, "rqs_add_header_bonus", "rqs_add_action_bonus",
     [](const c_menu_online_addcard& d) -> const BasicCardDef* { return d.get_bonus_card(); }, SAVE_THEN_RESUME,
     false, &c_menu_online_team::add_bonus_text, &c_menu_online_team::apply_add_bonus},
    {ACTION_CONFIRM_REMOVE_BONUS, ACTION_REMOVE_BONUS, 2003, "rqs_rmv_header_bonus", "rqs_rmv_action_bonus", nullptr,
     SAVE_THEN_RESUME, true, &c_menu_online_team::remove_bonus_text, &c_menu_online_team::apply_remove_bonus},
    {ACTION_CONFIRM_ITEM, ACTION_USE_ITEM, 3009, "rqs_add_header_chip", "rqs_add_action_chip", nullptr,
     SAVE_THEN_RESUME, false, &c_menu_online_team::use_item_text, &c_menu_online_team::apply_use_item},
};

// Returns the first match. confirm and sent differ from row to row, so a search by them is exact;
// save_first repeats and is exact only for the two modes that name a move edit.
const c_menu_online_team::edit_kind* c_menu_online_team::find_edit(int edit_kind::*field, int value)
{
    for (const edit_kind& edit : EDITS)
        if (edit.*field == value)
            return &edit;
    return nullptr;
}

// The text is built at the moment of sending, after any save, so it reflects the current state. If
// the text or the request fails, the screen goes idle and the edit is dropped.
void c_menu_online_team::send_edit(const edit_kind& edit)
{
    c_menu_state* state = menu_state();
    QNVString text;
    if (!state || !(this->*edit.text)(*state, text) ||
        !send_club_request(*this, *state, edit.request, text, edit.header_key, edit.action_key))
        return set_action(ACTION_IDLE);
    // Set only once the request is out. From here on a result of 0 means that the server has taken
    // the edit, not that the user has answered a dialog.
    set_action(edit.sent);
}

void c_menu_online_team::answer_edit(c_menu_state& state, const edit_kind& edit)
{
    // The choice is read from the dialog now and kept in m_chosen, because a save may come first
    // and the request is then built only when the save's result arrives.
    if (edit.chosen)
    {
        const auto* choice = state.screen<c_menu_online_addcard>(MENU_ONLINE_ADDCARD);
        m_chosen = choice ? edit.chosen(*choice) : nullptr;
    }
    const c_settings_manager* settings = get_settings();
    // Move requests name a slot by number, so the server must know the local order first. If a
    // move was swapped from slot 0 to slot 2, its removal sends slotid=2, while without the save
    // the server would still have it in slot 0.
    if (edit.save_first != SAVE_THEN_RESUME && settings && settings->m_own_club.squad.any_slots_changed())
        send_changes(edit.save_first);
    else
        send_edit(edit);
}

void c_menu_online_team::apply_edit(const edit_kind& edit)
{
    if (!(this->*edit.apply)())
    {
        // The record could not take what the server took: the club area is left.
        set_action(ACTION_LEAVE);
        // The action does not stay at ACTION_LEAVE: the call above asks for leaving, and the
        // screen itself ends idle.
        set_action(ACTION_IDLE);
    }
    // An edit whose result opened a dialog (a new combo) leaves the action to it.
    else if (m_action == edit.sent)
        set_action(ACTION_IDLE);
}

// Results of all the screen's dialogs arrive here, and m_action tells which one is meant. An edit
// passes through at least twice: adding a move with unsaved changes goes from ACTION_CHOOSE_MOVE
// to ACTION_SAVE, then ACTION_ADD_MOVE, then idle.
void c_menu_online_team::on_modal_result(int result)
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    // Tested before the action is looked at, so an outdated client goes to the update whichever
    // request was under way.
    if (result == 2 && state->get_request_client().get_result_code() == OUTDATED_VERSION)
    {
        state->exit_for_update();
        return;
    }
    // A save handles its failures itself, as a cancelled one has to undo the local changes. It
    // must branch off before the general handling of results other than 0.
    if (m_action == ACTION_SAVE)
    {
        on_save_result(result);
        return;
    }
    if (result != 0)
    {
        // Searching by sent keeps a declined dialog apart from a refused request: a no to a
        // confirmation finds no row and only ends idle. Of the requests, the three removals leave
        // the club area when refused, while the others let the user go on.
        const edit_kind* refused = find_edit(&edit_kind::sent, m_action);
        if (refused && refused->leaves_when_refused)
            set_action(ACTION_LEAVE);
        set_action(ACTION_IDLE);
        return;
    }
    if (const edit_kind* answered = find_edit(&edit_kind::confirm, m_action))
        answer_edit(*state, *answered);
    else if (const edit_kind* taken = find_edit(&edit_kind::sent, m_action))
        apply_edit(*taken);
    else if (m_action == ACTION_CONFIRM_BUY_SLOT)
    {
        // Buying a place is a building upgrade with its own sender, so it has no row in EDITS and
        // its two steps are handled here and below.
        if (send_building_upgrade(*this, *state, CLUB_PLAYER_PLACES, CLUB_CLUB_SERVER))
            m_action = ACTION_BUY_SLOT;
        else
            set_action(ACTION_IDLE);
    }
    else
    {
        // The remaining actions need no follow-up: the bought place is applied, while a closed
        // message just ends in idle.
        if (m_action == ACTION_BUY_SLOT)
            apply_buy_slot();
        set_action(ACTION_IDLE);
    }
}
