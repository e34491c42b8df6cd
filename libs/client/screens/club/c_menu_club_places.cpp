/*
 * Carries the parts of a club screen that do not depend on what its places hold: the current
 * action, the questions and requests, and the drawing of panels and rows. A question or request
 * changes m_action only once it has started, so one that fails leaves the earlier action standing.
 * When a reply comes in, finish_change decides between applying the change, leaving the club area
 * and going idle.
 */
#include "libs/client/screens/club/c_menu_club_places.h"

#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/club/club_building_upgrade.h"
#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/client/screens/club/club_slot_dialogs.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/cards/BasicCardDef.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
const int OUTDATED_VERSION = 12;
const int MOST_REMOVED = 250;
// The 201 and 202 controls are looked up in the card panel, 301 and 302 in the empty panel, and
// the ROW ids in a list cell.
enum
{
    CARD_PICTURE = 201,
    CARD_NAME = 202,
    EMPTY_HEADER = 301,
    EMPTY_BODY = 302,
    ROW_NAME = 0,
    ROW_TEXT = 4,
    ROW_EARNING = 5,
    ROW_SHADE = 6
};
} // namespace

c_menu_club_places::c_menu_club_places(const char* script_name)
    : c_menu_screen(script_name)
{
}

void c_menu_club_places::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    // The rows are drawn and the action reset before the base opens the screen, so an action from
    // an earlier visit does not carry over.
    show_all(0);
    set_action(ACTION_IDLE);
    c_menu_screen::open();
}

void c_menu_club_places::on_select(c_control* control)
{
    if (!is_loaded() || !control || control != m_focus_list)
        return;
    show_detail();
    update_buttons();
}

// Points into the settings object, which keeps ownership; null without settings, so callers must
// test it.
c_account_data* c_menu_club_places::club() const
{
    c_settings_manager* settings = get_settings();
    return settings ? &settings->m_own_club : nullptr;
}

// Only idle and leave do more than store the number: idle gives input back and focuses the list,
// leave takes the hub out of the club area. Without a menu state the number is still stored.
void c_menu_club_places::set_action(int action)
{
    c_menu_state* state = menu_state();
    if (state && action == ACTION_IDLE)
    {
        set_club_input(*state, true);
        if (is_loaded() && m_focus_list)
            m_focus_list->set_focus(true);
    }
    else if (state && action == ACTION_LEAVE)
        if (auto* hub = state->screen<c_menu_online_main>(MENU_ONLINE_MAIN))
            hub->leave_club_area();
    m_action = action;
}

void c_menu_club_places::show_message(const char* header_key, const char* body_key)
{
    c_menu_state* state = menu_state();
    if (state && show_club_message(*this, *state, header_key, body_key))
        set_action(ACTION_MESSAGE);
}

bool c_menu_club_places::send(int id, const QNVString& text, const char* header_key, const char* action_key,
                              int action)
{
    c_menu_state* state = menu_state();
    // slot_card_text answers an empty string without a menu state, so an empty text is refused
    // here instead of being sent.
    if (!state || text.IsEmpty() || !send_club_request(*this, *state, id, text, header_key, action_key))
        return false;
    m_action = action;
    return true;
}

bool c_menu_club_places::exits_for_update(int result)
{
    c_menu_state* state = menu_state();
    // Both must hold: result 2 from the dialog and code 12 from the request client. True tells the
    // caller to stop, as the exit has begun.
    if (!state || result != 2 || state->get_request_client().get_result_code() != OUTDATED_VERSION)
        return false;
    state->exit_for_update();
    return true;
}

void c_menu_club_places::finish_change(int result, bool removal, const std::function<bool()>& apply)
{
    // Result 0 runs apply, and a false answer from it leaves the club area. Any other result skips
    // apply and leaves only for a removal, so an add with result 1 just goes idle. The idle step
    // follows a leave as well, so m_action ends as ACTION_IDLE either way.
    if (result == 0 ? !apply() : removal)
        set_action(ACTION_LEAVE);
    set_action(ACTION_IDLE);
}

bool c_menu_club_places::ask_upgrade(const club_building& building, int action, const QNVString& part_name)
{
    c_menu_state* state = menu_state();
    if (!state || !ask_building_upgrade(*this, *state, building, part_name))
        return false;
    set_action(action);
    return true;
}

bool c_menu_club_places::send_upgrade(const club_building& building, int action)
{
    c_menu_state* state = menu_state();
    if (!state || !send_building_upgrade(*this, *state, building))
        return false;
    m_action = action;
    return true;
}

void c_menu_club_places::apply_upgrade(const club_building& building)
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    apply_building_upgrade(*state, building);
    // Redrawn after the upgrade is applied, with the selected row kept, or row 0 if the list is
    // not available.
    show_all(m_focus_list && is_loaded() ? m_focus_list->get_selected() : 0);
}

void c_menu_club_places::offer_cards(int dialog_kind, const char* noun,
                                     const std::function<bool(QNVList*, QNVList*)>& collect, int action)
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    m_free_cards.Clear();
    m_free_counts.Clear();
    // A collect that fails and one that finds nothing give the same message. The lists are
    // members, so they still exist after this call returns.
    if (!collect(&m_free_cards, &m_free_counts) || m_free_cards.Count() == 0)
        show_message("msg_inf_header_nocards", "msg_inf_body_nocards");
    else if (ask_club_card(*this, *state, dialog_kind, m_free_cards, m_free_counts, noun))
        set_action(action);
}

void c_menu_club_places::ask_removal(const BasicCardDef& card, const char* noun, const char* name_mark,
                                     int action)
{
    c_menu_state* state = menu_state();
    if (state && ask_club_removal(*this, *state, card, noun, name_mark))
        set_action(action);
}

void c_menu_club_places::show_card_panel(c_control* panel, c_control* empty, const BasicCardDef* card,
                                         const char* header_key, const char* body_key)
{
    if (!panel || !empty)
        return;
    // Exactly one of the two is made visible, and the header and body keys are used only for the
    // empty one.
    panel->set_visible(card != nullptr);
    empty->set_visible(card == nullptr);
    if (!card)
    {
        if (auto* header = find_child<c_ctrl_text>(empty, EMPTY_HEADER))
            header->set_text(get_window_text(header_key));
        if (auto* body = find_child<c_ctrl_textbox>(empty, EMPTY_BODY))
            body->set_text(get_window_text(body_key), 0, 0);
        return;
    }
    if (auto* picture = find_child<c_ctrl_image>(panel, CARD_PICTURE))
        picture->set_texture(
            load_texture(card_full_picture(card->Number)), 0, 0, -1, -1);
    if (auto* name = find_child<c_ctrl_text>(panel, CARD_NAME))
        name->set_text(card->Name);
}

void c_menu_club_places::show_places_text(c_ctrl_text* text, int places, const char* count_mark, int filled)
{
    if (!text)
        return;
    QNVString shown = get_window_text("info_slots_1");
    shown.Replace("#maxentries", QNVString::FromInt(places));
    shown.Replace(count_mark, QNVString::FromInt(filled));
    text->set_text(shown);
}

QNVString c_menu_club_places::slot_card_text(int slot, int card_id) const
{
    c_menu_state* state = menu_state();
    if (!state)
        return QNVString();
    // Slot 2 and card 41 give slotid=2; then the version pair, cardid=41; then the name and
    // password pairs.
    return "slotid=" + QNVString::FromInt(slot) + ";" + club_version_pair(*state) +
           "cardid=" + QNVString::FromInt(card_id) + ";" + club_name_pair(*state) +
           club_password_pair(*state);
}

bool c_menu_club_places::book_removal(c_account_data& own, int kind, const BasicCardDef& card)
{
    // A card without a buy-back, or with 250 removed copies already, is not booked but still
    // answers true, so the slot can be emptied. At 249 copies it is still booked.
    if (card.Buyback == 0 || own.cards[c_account_data::kRemoved + kind].get_count(card.ID) >= MOST_REMOVED)
        return true;
    return own.remove_card(kind, card.ID);
}

void c_menu_club_places::shade_row(std::initializer_list<c_control*> parts, bool selected)
{
    for (c_control* part : parts)
        if (part)
            part->set_color(selected ? 1.0f : 0.8f);
}

bool c_menu_club_places::fill_income_row(const ctrl_row_info& row, const QNVString& name,
                                         const QNVString& text, int earning)
{
    auto* name_text = find_child<c_ctrl_text>(row.cell, ROW_NAME);
    auto* memo = find_child<c_ctrl_memobox>(row.cell, ROW_TEXT);
    auto* earning_text = find_child<c_ctrl_text>(row.cell, ROW_EARNING);
    c_control* shade = row.cell ? row.cell->find_control(ROW_SHADE, true) : nullptr;
    // All four parts are checked before the first write, so a row is either filled completely or
    // left untouched.
    if (!name_text || !memo || !earning_text || !shade)
        return false;
    name_text->set_text(name);
    memo->set_text(text);
    set_earning_text(earning_text, earning);
    shade_row({name_text, memo, shade, earning_text}, row.selected);
    return true;
}
