/*
 * Lets the user spend a doctor's or trainer's item on a squad player and follows that use from
 * click to changed club record. Selecting a player rebuilds m_options, the item list draws its
 * rows from m_options, and the use button follows the selected option. A click stores the player's
 * id and a copy of the option, and m_phase then tells on_modal_result which of the two dialogs has
 * answered. The confirm dialog leads to the request dialog, and an accepted request leads to
 * apply_use_item. Squad rows are read through m_sort_mode, so a row index means a player only
 * together with the current order.
 */
#include "libs/client/screens/lobby/c_menu_lobby_powerchips.h"

#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/cards/player_card_pages.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/lobby/c_menu_lobby_comfirm.h"
#include "libs/client/screens/lobby/c_menu_lobby_main.h"
#include "libs/client/screens/lobby/c_menu_lobby_request.h"
#include "libs/client/screens/lobby/item_option_rows.h"
#include "libs/client/screens/lobby/region_text_case.h"
#include "libs/client/screens/main/c_menu_main.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/XPPatchDef.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/club/c_staff_slots.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
// Ids of the page's controls, which bind_controls ties to the member pointers.
enum
{
    SQUAD = 167,
    SORT = 172,
    PLAYER = 200,
    ITEMS = 603,
    INFO = 604,
    USE = 610
};
// Must match the number of SORT_BY values: it bounds both the choices added to the sort box and
// the selections on_select accepts.
const int SORT_MODES = 4;
const int TYPE_TEXT_WIDTH = 284;

// Gives null for a null parent as well as for a control that is missing or of another type, so a
// lookup needs no check of the parent first.
template <class Control>
Control* child(c_control* parent, int id)
{
    return parent ? dynamic_cast<Control*>(parent->find_control(id, false)) : nullptr;
}

// An XP patch is paid for with the trainer's item, so kinds other than the doctor read
// trainer_item. An option without its item gives 0.
int item_id(const c_xp_patch_option& option)
{
    if (option.kind == c_xp_patch_option::kDoctor)
        return option.doctor_item ? option.doctor_item->item_id : 0;
    return option.trainer_item ? option.trainer_item->item_id : 0;
}
} // namespace

c_menu_lobby_powerchips::c_menu_lobby_powerchips()
    : c_menu_screen("lobby_powerchips")
{
}

bool c_menu_lobby_powerchips::bind_controls()
{
    return bind(m_squad, SQUAD) && bind(m_items, ITEMS) && bind(m_sort, SORT) && bind(m_player, PLAYER) &&
           bind(m_info, INFO) && bind(m_use, USE);
}

// Row -1 makes the next fill_item_list start at the first option. The sort mode is not touched, so
// the chosen order survives into the next visit.
void c_menu_lobby_powerchips::reset()
{
    m_phase = PHASE_IDLE;
    m_chip_row = -1;
}

// The target part brings its own leading semicolon, so the parts before it end without one.
// Trainer item 12 on player 345 gives "vorm=12;target=345;", and the same item with XP patch 7
// gives "xp=12;xppatchid=7;target=345;". An unknown kind gives an empty text.
QNVString c_menu_lobby_powerchips::request_text(const c_xp_patch_option& option, const c_squad_player& player)
{
    const QNVString target = ";target=" + QNVString::FromInt(player.player_id) + ";";
    const QNVString item = QNVString::FromInt(item_id(option));
    switch (option.kind)
    {
    case c_xp_patch_option::kTrainer:
        return "vorm=" + item + target;
    case c_xp_patch_option::kDoctor:
        return "blessure=" + item + target;
    case c_xp_patch_option::kXPPatch:
        return "xp=" + item + ";xppatchid=" + QNVString::FromInt(option.xp_patch ? option.xp_patch->ID : 0) + target;
    default:
        return QNVString();
    }
}

// ---- opening

void c_menu_lobby_powerchips::open()
{
    c_settings_manager* settings = get_settings();
    if (!is_initialized() || !is_loaded() || !settings)
        return;
    // player_at reads the squad through its sorted views, so they are brought up to date before
    // the list asks for its first row.
    settings->m_own_club.squad.sort_views();
    show_item_info();
    // Comes before the squad is filled, because the rows and the player details are drawn with
    // m_tactic.
    load_tactic();
    fill_squad_list(0);
    fill_sort_box();
    update_buttons();
    set_phase(PHASE_IDLE);
    c_menu_screen::open();
}

// Idle undoes the disabling done by show_item_dialog and send_use_item and returns the focus to
// the squad list. Other phases just store the number, so after PHASE_LEAVE the main and lobby
// screens stay disabled. The squad list is used unchecked here, so the controls must be bound
// before a change to idle.
void c_menu_lobby_powerchips::set_phase(int phase)
{
    if (phase == PHASE_IDLE)
    {
        c_menu_state* state = menu_state();
        if (auto* main = state ? state->screen<c_menu_main>(MENU_MAIN) : nullptr)
            main->enable(false);
        if (auto* lobby = state ? state->screen<c_menu_lobby_main>(MENU_LOBBY_MAIN) : nullptr)
            lobby->enable();
        m_squad->set_focus(true);
    }
    m_phase = phase;
}

void c_menu_lobby_powerchips::show_item_info()
{
    if (is_loaded())
        m_info->set_text(get_window_text("info_powerchips_1"), 0, 0);
}

void c_menu_lobby_powerchips::load_tactic()
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    // A tactic name that is not found gives a negative index, and the first tactic is then used
    // instead.
    const int index = settings->m_tactics.find_by_name(settings->m_own_club.tactic);
    m_tactic = settings->m_tactics.get(index < 0 ? 0 : index);
}

// ---- the squad

c_squad_player* c_menu_lobby_powerchips::player_at(int index) const
{
    const c_settings_manager* settings = get_settings();
    // The index counts in the current sort order. The search in set_sort_mode relies on a null
    // result past the last player to end its loop.
    return settings ? squad_view_at(settings->m_own_club.squad, m_sort_mode, index) : nullptr;
}

// Sets just the number of rows; their contents come later through on_fill_row, which looks up the
// player for the row index.
void c_menu_lobby_powerchips::fill_squad_list(int index)
{
    const c_settings_manager* settings = get_settings();
    if (!is_loaded() || !settings)
        return;
    m_squad->clear(false);
    m_squad->set_count(settings->m_own_club.squad.count());
    m_squad->select_and_show(index, true, true);
}

// Choices are added in mode order, so the index of a choice is the sort mode itself and on_select
// can use it directly. Selecting the current mode here does not sort again, because on_select
// ignores a choice equal to m_sort_mode.
void c_menu_lobby_powerchips::fill_sort_box()
{
    if (!is_loaded())
        return;
    m_sort->clear_choices(false);
    for (int mode = 0; mode < SORT_MODES; ++mode)
        m_sort->add_choice(get_window_text("players_sortorder_" + QNVString::FromInt(mode)), false);
    m_sort->select_choice(m_sort_mode, true);
}

void c_menu_lobby_powerchips::set_sort_mode(int mode)
{
    // Must be read before m_sort_mode changes, since afterwards the same row index can mean
    // another player. The player is then searched by id in the new order: someone on row 7 by
    // place who stands on row 2 by name gives row 2. With nobody selected the list goes to row 0.
    const c_squad_player* selected = player_at(m_squad->get_selected());
    m_sort_mode = mode;
    int row = 0;
    if (selected)
        for (int i = 0; player_at(i); ++i)
            if (player_at(i)->player_id == selected->player_id)
            {
                row = i;
                break;
            }
    m_squad->refill(0);
    m_squad->select_and_show(row, true, true);
}

// ---- selection

void c_menu_lobby_powerchips::on_select(c_control* control)
{
    if (!control || !is_loaded())
        return;
    if (control == m_squad)
    {
        // The options depend on the player, so the item list is rebuilt before update_buttons
        // reads the selected option. Passing m_chip_row keeps the chosen row when the user moves
        // from player to player.
        show_player_details();
        fill_item_list(m_chip_row);
        update_buttons();
    }
    else if (control == m_sort)
    {
        // The range test keeps an empty selection out of m_sort_mode, and the comparison avoids a
        // needless refill when the current order is chosen again.
        if (m_sort->get_selected() >= 0 && m_sort->get_selected() < SORT_MODES && m_sort->get_selected() != m_sort_mode)
            set_sort_mode(m_sort->get_selected());
        update_buttons();
    }
    else if (control == m_items)
    {
        // Remembered so that fill_item_list can return to this row after another player is
        // selected or an item is used.
        m_chip_row = m_items->get_selected();
        update_buttons();
    }
}

void c_menu_lobby_powerchips::show_player_details()
{
    const c_squad_player* player = is_loaded() ? player_at(m_squad->get_selected()) : nullptr;
    const c_settings_manager* settings = get_settings();
    if (!player || !settings)
        return;
    const PlayerCardDef* card = player->card;
    set_class_type_icons(child<c_ctrl_image>(m_player, 1), card);
    set_position_colour(child<c_ctrl_text>(m_player, 2), card, player->name);
    set_star_icons(child<c_control>(m_player, 3), player->get_rating());
    c_ctrl_text* type = child<c_ctrl_text>(m_player, 4);
    c_control* after = child<c_control>(m_player, 5);
    // The type text is laid out together with the control that follows it, so both must exist, and
    // the position name needs the card.
    if (type && after && card)
        set_player_type_text(type, after, TYPE_TEXT_WIDTH, player, card->GetPositionName(), settings->m_main_texts,
                             region_keeps_case(settings));
    show_player_attributes(m_player, player, m_tactic);
}

// Rebuilds m_options for the selected player and then sizes the list to match. The two must change
// together, because fill_item_row looks up its option by row index.
void c_menu_lobby_powerchips::fill_item_list(int row)
{
    const c_squad_player* player = is_loaded() ? player_at(m_squad->get_selected()) : nullptr;
    c_settings_manager* settings = get_settings();
    if (!player || !settings)
        return;
    m_items->clear(false);
    m_options.clear();
    // When the club lists nothing for this player the count is forced to 0, whatever m_options
    // holds.
    const bool listed = settings->m_own_club.list_item_options(player, &m_options);
    m_items->set_count(listed ? m_options.count() : 0);
    if (row == -1)
        m_items->select_and_show(0, true, true);
    else
        m_items->select_and_show(row, false, true);
}

// The use button needs a selected option that is marked usable and whose count is not 0. Call it
// after a change to m_options or to the selected row, or the button keeps its old state.
void c_menu_lobby_powerchips::update_buttons()
{
    if (!is_loaded())
        return;
    const c_xp_patch_option* option = m_items->get_selected() >= 0 ? m_options.get(m_items->get_selected()) : nullptr;
    m_use->set_enabled(option && option->usable && option->count != 0);
}

// ---- the rows

void c_menu_lobby_powerchips::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    if (!is_loaded() || !row.cell)
        return;
    if (list == m_squad)
        fill_squad_row(row);
    else if (list == m_items)
        fill_item_row(row);
}

// The function passed along tells the row helper whether the club could use a trainer or an XP
// patch on that player. Doctor's items play no part in this test.
void c_menu_lobby_powerchips::fill_squad_row(const ctrl_row_info& row)
{
    if (const c_settings_manager* settings = get_settings())
        fill_squad_player_row(row.cell, row.selected, player_at(row.index), m_tactic, settings->m_own_club,
                              [](const c_account_data& club, const c_squad_player& player)
                              { return club.can_use_trainer(&player) || club.can_use_xp_patch(&player); });
}

void c_menu_lobby_powerchips::fill_item_row(const ctrl_row_info& row)
{
    fill_item_option_row(*this, row, m_options.get(row.index), get_settings());
}

// ---- a use

void c_menu_lobby_powerchips::on_click(c_control* control)
{
    if (!control || !is_loaded() || control != m_use)
        return;
    if (m_squad->get_selected() < 0 || m_items->get_selected() < 0)
        return;
    const c_squad_player* player = player_at(m_squad->get_selected());
    const c_xp_patch_option* option = m_options.get(m_items->get_selected());
    if (!player || !option)
        return;
    // The player is kept by id and the option by value because fill_item_list clears m_options,
    // after which a pointer to the option could no longer be used. The later steps look the player
    // up again in the squad.
    m_use_player_id = player->player_id;
    m_use_option = *option;
    m_has_use = true;
    show_item_dialog();
}

void c_menu_lobby_powerchips::show_item_dialog()
{
    c_menu_state* state = menu_state();
    const c_settings_manager* settings = get_settings();
    const c_squad_player* player = settings ? settings->m_own_club.squad.find_by_id(m_use_player_id) : nullptr;
    auto* dialog = state ? state->screen<c_menu_lobby_comfirm>(MENU_LOBBY_COMFIRM) : nullptr;
    // Nothing is shown, and the phase stays as it is, when the player is no longer in the squad or
    // another modal window is already open.
    if (!player || !dialog || get_modal_window())
        return;
    QNVString head;
    QNVString text;
    item_option_confirm_texts(*this, m_use_option, player->name, settings, head, text);
    dialog->set_texts(head, text);
    if (auto* main = state->screen<c_menu_main>(MENU_MAIN))
        main->disable();
    if (auto* lobby = state->screen<c_menu_lobby_main>(MENU_LOBBY_MAIN))
        lobby->disable();
    dialog->show_modal(this);
    // The phase records which dialog is open, so that on_modal_result reads its result as the
    // answer to the confirmation.
    set_phase(PHASE_CONFIRM);
}

// Called from on_modal_result once the confirmation ends with 0. The request goes out from the
// request dialog, so this method only prepares and shows it.
void c_menu_lobby_powerchips::send_use_item()
{
    c_menu_state* state = menu_state();
    const c_settings_manager* settings = get_settings();
    const c_squad_player* player = settings && m_has_use ? settings->m_own_club.squad.find_by_id(m_use_player_id) : nullptr;
    auto* dialog = state ? state->screen<c_menu_lobby_request>(MENU_LOBBY_REQUEST) : nullptr;
    if (!player || !dialog)
    {
        // The confirmation left the main and lobby screens disabled; going idle enables them again
        // when the request cannot be prepared.
        set_phase(PHASE_IDLE);
        return;
    }
    dialog->set_request(REQUEST_ID, request_text(m_use_option, *player), REQUEST_TIMEOUT_MS);
    // Names the text section in which the dialog looks up the message for a failed request.
    dialog->set_error_section("lobby_powerchips");
    dialog->set_texts(get_window_text("rqs_add_header_chip"), get_window_text("rqs_add_action_chip"));
    if (auto* main = state->screen<c_menu_main>(MENU_MAIN))
        main->disable();
    if (auto* lobby = state->screen<c_menu_lobby_main>(MENU_LOBBY_MAIN))
        lobby->disable();
    dialog->show_modal(this);
    set_phase(PHASE_REQUEST);
}

// Repeats on the local club record the use that the server has just accepted. A false result means
// the record could not follow, and on_modal_result then goes to PHASE_LEAVE instead of idle.
bool c_menu_lobby_powerchips::apply_use_item()
{
    c_settings_manager* settings = get_settings();
    c_squad_player* player = settings && m_has_use ? settings->m_own_club.squad.find_by_id(m_use_player_id) : nullptr;
    if (!player)
        return false;
    const bool applied = apply_item_option(settings->m_own_club, player, m_use_option);
    // Lowered whether or not the use was applied, so one click can change the record at most once.
    m_has_use = false;
    if (!applied)
        return false;
    // Using an item can change the player's values, his squad row and the options left, so all
    // three are drawn again from the record.
    show_player_details();
    m_squad->refill(0);
    fill_item_list(m_chip_row);
    m_items->set_focus(true);
    return true;
}

// Result 0 moves the use one step on, result 2 leaves the lobby, and other results return to idle.
// A full use runs from PHASE_CONFIRM with 0 to send_use_item and PHASE_REQUEST, then with 0 to
// apply_use_item and PHASE_IDLE.
void c_menu_lobby_powerchips::on_modal_result(int result)
{
    switch (m_phase)
    {
    case PHASE_CONFIRM:
        if (result == 0)
            send_use_item();
        else
            set_phase(result == 2 ? PHASE_LEAVE : PHASE_IDLE);
        break;
    case PHASE_REQUEST:
        if (result == 0)
            set_phase(apply_use_item() ? PHASE_IDLE : PHASE_LEAVE);
        else
            set_phase(result == 2 ? PHASE_LEAVE : PHASE_IDLE);
        break;
    default:
        set_phase(result == 2 ? PHASE_LEAVE : PHASE_IDLE);
        break;
    }
}
