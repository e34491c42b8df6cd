#include "libs/client/screens/club/c_menu_online_team.h"

#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/cards/player_card_pages.h"
#include "libs/client/screens/club/club_building_upgrade.h"
#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/common/tab_choice.h"
#include "libs/client/screens/common/tab_underline.h"
#include "libs/client/screens/lobby/item_option_rows.h"
#include "libs/client/screens/lobby/region_text_case.h"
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
#include "libs/gamedata/tactics/c_tactics_table.h"
#include "libs/network/network_server_text.h"

#include <algorithm>
#include <memory>

namespace
{
enum
{
    LINE_RIGHT = 204,
    LINE_LEFT = 205,
    FIRST_TAB = 150,
    NAME = 301,
    SQUAD = 167,
    SORT = 172,
    STACK = 310,
    BUY = 173,
    USE = 610,
    SLOTS_PANEL = 190,
    HEADER = 200,
    BUILDING_TEXT = 180,
    SLOTS_TEXT = 181,
    ITEM_INFO = 604,
    ADD_PLAYER = 170,
    REMOVE_PLAYER = 171,
    FIRST_MOVE_TO = 404,
    ADD_MOVE = 410,
    REMOVE_MOVE = 411,
    ADD_BONUS = 510,
    REMOVE_BONUS = 511,
    KEY_F1 = 112,
    KEY_F5 = 116
};
const int PAGES[4] = {300, 400, 500, 600};
const int LISTS[4] = {303, 403, 503, 603};
const int TAB_LINE_END = 398;
const int TYPE_TEXT_WIDTH = 347;
const int MOST_SLOTS = 44;
const int TOP_RANK = 6;
const int MOST_REMOVED = 250;
const int COMBO_SOUND = 8;
const int OUTDATED_VERSION = 12;
const NiColorA ATTACK_ROW(0.6f, 0.05f, 0.03f, 0.95f);
const NiColorA DEFENCE_ROW(0.03f, 0.05f, 0.6f, 0.95f);

// What the card choice offers for each way a card goes onto a player, and the message when
// the club owns no fitting card.
struct card_offer
{
    int kind;
    const char* none_header;
    const char* none_body;
    const char* header;
    const char* body;
    const char* key;
    int action;
};
enum
{
    OFFER_PLAYER,
    OFFER_STACK,
    OFFER_MOVE,
    OFFER_BONUS
};
const card_offer CARD_OFFERS[] = {
    {c_menu_online_addcard::KIND_PLAYER, "msg_inf_header_noplayercards", "msg_inf_body_noplayercards",
     "msg_add_header_player", "msg_add_body_player", "msg_add_key_player", c_menu_online_team::ACTION_CHOOSE_PLAYER},
    {c_menu_online_addcard::KIND_PLAYER, "msg_inf_header_nostackcards", "msg_inf_body_nostackcards",
     "msg_stk_header_player", "msg_stk_body_player", "msg_stk_key_player", c_menu_online_team::ACTION_CHOOSE_STACK},
    {c_menu_online_addcard::KIND_MOVE, "msg_inf_header_nomovecards", "msg_inf_body_nomovecards",
     "msg_add_header_move", "msg_add_body_move", "msg_add_key_move", c_menu_online_team::ACTION_CHOOSE_MOVE},
    {c_menu_online_addcard::KIND_BONUS, "msg_inf_header_nobonuscards", "msg_inf_body_nobonuscards",
     "msg_add_header_bonus", "msg_add_body_bonus", "msg_add_key_bonus", c_menu_online_team::ACTION_CHOOSE_BONUS}};

template <class Control>
Control* child(c_control* parent, int id, bool deep = false)
{
    return parent ? dynamic_cast<Control*>(parent->find_control(id, deep)) : nullptr;
}

QNVString card_picture(const BasicCardDef* card)
{
    return card_full_picture(card ? card->Number : 0);
}

// A name the changes list can carry: not empty, none of the list's or the request's
// separators in it.
bool fits_changes_list(const QNVString& name)
{
    if (name.IsEmpty())
        return false;
    for (char separator : {';', '=', ',', ':'})
        if (name.Find(separator) >= 0)
            return false;
    return true;
}

void show_lamp(c_control* control, const NiColorA& colour)
{
    if (auto* lamp = dynamic_cast<c_ctrl_led*>(control))
    {
        lamp->set_colors(colour, colour);
        lamp->set_blink(false);
    }
}
} // namespace

c_menu_online_team::c_menu_online_team()
    : c_menu_screen("online_team")
{
}

bool c_menu_online_team::bind_controls()
{
    if (!bind(m_lines[1], LINE_LEFT) || !bind(m_lines[0], LINE_RIGHT))
        return false;
    for (int tab = 0; tab < TABS; ++tab)
        if (!bind(m_tabs[tab], FIRST_TAB + tab))
            return false;
    for (int tab = 0; tab < TABS; ++tab)
        if (!bind(m_pages[tab], PAGES[tab]))
            return false;
    if (!bind(m_name, NAME) || !bind(m_squad, SQUAD))
        return false;
    for (int tab = 0; tab < TABS; ++tab)
        if (!bind(m_lists[tab], LISTS[tab]))
            return false;
    if (!bind(m_sort, SORT) || !bind(m_stack, STACK) || !bind(m_buy, BUY) || !bind(m_use, USE) ||
        !bind(m_slots_panel, SLOTS_PANEL) || !bind(m_header, HEADER) || !bind(m_building_text, BUILDING_TEXT) ||
        !bind(m_slots_text, SLOTS_TEXT))
        return false;
    for (c_control* page : m_pages)
        page->set_visible(false);
    return true;
}

void c_menu_online_team::reset_view()
{
    m_move_slot = -1;
    m_bonus_slot = -1;
    m_stack_row = m_move_row = m_bonus_row = m_chip_row = -1;
    m_player = nullptr;
    m_sort_mode = 0;
    if (is_loaded())
        for (int tab = 0; tab < 3; ++tab)
            m_lists[tab]->clear(false);
}

// ---- opening

void c_menu_online_team::open()
{
    c_settings_manager* settings = get_settings();
    if (!is_initialized() || !is_loaded() || !settings)
        return;
    select_tab(0);
    settings->m_own_club.squad.sort_views();
    const int index = settings->m_tactics.find_by_name(settings->m_own_club.tactic);
    m_tactic = settings->m_tactics.get(index < 0 ? 0 : index);
    fill_squad_list(0);
    fill_sort_box();
    show_slot_texts();
    if (auto* info = child<c_ctrl_textbox>(m_pages[3], ITEM_INFO, true))
        info->set_text(get_window_text("info_powerchips_1"), 0, 0);
    show_building_texts();
    update_buttons();
    set_action(ACTION_IDLE);
    c_menu_screen::open();
}

void c_menu_online_team::close(bool animate)
{
    if (is_initialized())
        c_menu_screen::close(animate);
}

void c_menu_online_team::set_action(int action)
{
    c_menu_state* state = menu_state();
    if (state && action == ACTION_IDLE)
        set_club_input(*state, true);
    else if (state && action == ACTION_LEAVE)
        if (auto* hub = state->screen<c_menu_online_main>(MENU_ONLINE_MAIN))
            hub->leave_club_area();
    m_action = action;
}

// ---- tabs

void c_menu_online_team::select_tab(int tab)
{
    if (!is_loaded() || tab < 0 || tab >= TABS)
        return;
    if (m_tab >= 0)
    {
        m_tabs[m_tab]->set_selected(false);
        m_pages[m_tab]->set_visible(false);
    }
    m_tab = tab;
    m_tabs[tab]->set_selected(true);
    m_pages[tab]->set_visible(true);
    m_lists[tab]->refill(0);
    m_lists[tab]->set_focus(true);
    place_tab_underline(m_lines[1], m_lines[0], m_tabs[tab], TAB_LINE_END);
}

// ---- the squad list

c_squad_player* c_menu_online_team::player_at(int index) const
{
    const c_settings_manager* settings = get_settings();
    return settings ? squad_view_at(settings->m_own_club.squad, m_sort_mode, index) : nullptr;
}

int c_menu_online_team::position_of(int player_id) const
{
    for (int i = 0; player_at(i); ++i)
        if (player_at(i)->player_id == player_id)
            return i;
    return 0;
}

void c_menu_online_team::fill_squad_list(int index)
{
    const c_settings_manager* settings = get_settings();
    if (!is_loaded() || !settings)
        return;
    m_squad->clear(false);
    m_squad->set_count(settings->m_own_club.squad.count());
    m_squad->select_and_show(index, true, true);
}

void c_menu_online_team::refresh_squad_rows()
{
    if (is_loaded())
        m_squad->refill(0);
}

void c_menu_online_team::fill_sort_box()
{
    if (!is_loaded())
        return;
    m_sort->clear_choices(false);
    for (int mode = 0; mode < SORT_MODES; ++mode)
        m_sort->add_choice(get_window_text("teamsort_" + QNVString::FromInt(mode)), false);
    m_sort->select_choice(m_sort_mode, true);
}

void c_menu_online_team::set_sort_mode(int mode)
{
    const int id = m_player ? m_player->player_id : -1;
    m_sort_mode = mode;
    const int row = id >= 0 ? position_of(id) : 0;
    m_squad->refill(0);
    m_squad->select_and_show(row, true, true);
}

void c_menu_online_team::select_player()
{
    m_player = player_at(m_squad->get_selected());
    fill_stack_list(m_stack_row);
    fill_bonus_list(m_bonus_row);
    fill_move_list(m_move_row);
    fill_item_list(0);
    show_player_header();
    show_attributes();
    update_tab_lamps();
    update_buttons();
}

// ---- the player panel

void c_menu_online_team::show_player_header()
{
    const c_settings_manager* settings = get_settings();
    if (!m_player || !settings)
        return;
    const PlayerCardDef* card = m_player->card;
    set_class_type_icons(child<c_ctrl_image>(m_header, 1, true), card);
    set_position_colour(child<c_ctrl_text>(m_header, 2, true), card, m_player->name);
    set_star_icons(child<c_control>(m_header, 3, true), m_player->get_rating());
    c_ctrl_text* type = child<c_ctrl_text>(m_header, 4, true);
    c_control* after = child<c_control>(m_header, 5, true);
    if (type && after && card)
        set_player_type_text(type, after, TYPE_TEXT_WIDTH, m_player, card->GetPositionName(), settings->m_main_texts,
                             region_keeps_case(settings));
}

void c_menu_online_team::show_attributes()
{
    const c_settings_manager* settings = get_settings();
    if (m_player && settings)
        show_player_attributes(m_header, m_player, settings->get_own_tactic());
}

void c_menu_online_team::show_slot_texts()
{
    const c_settings_manager* settings = get_settings();
    if (!is_loaded() || !settings)
        return;
    QNVString text = get_window_text("info_slots_1");
    text.Replace("#maxentries", QNVString::FromInt(settings->m_own_club.pmax));
    text.Replace("#numspelers", QNVString::FromInt(settings->m_own_club.squad.count()));
    m_slots_text->set_text(text);
}

void c_menu_online_team::show_building_texts()
{
    const c_settings_manager* settings = get_settings();
    if (!is_loaded() || !settings)
        return;
    const int capacity = settings->m_own_club.pmax;
    QNVString text = get_window_text(capacity >= MOST_SLOTS ? "info_building_2" : "info_building_1");
    text.Replace("#maxentries", QNVString::FromInt(capacity));
    text.Replace("#maxbuilding", QNVString::FromInt(MOST_SLOTS));
    text.Replace("#price", QNVString::FromInt(settings->m_database.GetSlotPrice("PLAYER", capacity + 1)));
    m_building_text->set_text(text, 0, 0);
    set_signed_value(m_slots_panel, settings->m_own_club.get_player_slots_ep());
    set_ratio_text(m_slots_panel, capacity, MOST_SLOTS);
}

void c_menu_online_team::update_tab_lamps()
{
    const c_settings_manager* settings = get_settings();
    if (!m_player || !settings)
        return;
    const c_account_data& club = settings->m_own_club;
    const bool busy[TABS] = {club.owns_player_card_of(m_player), club.has_usable_move_card(m_player),
                             club.has_usable_bonus_card(m_player),
                             club.can_use_trainer(m_player) || club.can_use_xp_patch(m_player) ||
                                 club.can_use_doctor(m_player)};
    for (int tab = 0; tab < TABS; ++tab)
        show_lamp(m_tabs[tab]->find_control(0, false), busy[tab] ? SCREEN_SUCCESS_GREEN : SCREEN_ERROR_RED);
}

void c_menu_online_team::update_buttons()
{
    const c_settings_manager* settings = get_settings();
    if (!is_loaded() || !settings)
        return;
    m_stack->set_enabled(m_player && m_player->rank != TOP_RANK);
    m_buy->set_enabled(settings->m_own_club.pmax != MOST_SLOTS);
    const int row = m_lists[3]->get_selected();
    const c_xp_patch_option* option = row >= 0 ? m_item_options.get(row) : nullptr;
    m_use->set_enabled(option && option->usable && option->count != 0);
}

// ---- one more player place

void c_menu_online_team::buy_slot()
{
    c_menu_state* state = menu_state();
    if (state && ask_building_upgrade(*this, *state, CLUB_PLAYER_PLACES))
        m_action = ACTION_CONFIRM_BUY_SLOT;
}

void c_menu_online_team::apply_buy_slot()
{
    if (c_menu_state* state = menu_state())
        apply_building_upgrade(*state, CLUB_PLAYER_PLACES);
    show_building_texts();
    show_slot_texts();
    update_buttons();
}

// ---- the tab lists

void c_menu_online_team::fill_list(c_ctrl_listview* list, int count, int row)
{
    list->clear(false);
    list->set_count(count);
    if (row == -1)
        list->select_and_show(0, true, true);
    else
        list->select_and_show(row, false, true);
}

void c_menu_online_team::fill_stack_list(int row)
{
    if (!is_loaded())
        return;
    m_name->set_text(m_player ? m_player->name : QNVString());
    fill_list(m_lists[0], STACK_ROWS, row);
}

void c_menu_online_team::fill_move_list(int row)
{
    if (is_loaded())
        fill_list(m_lists[1], MOVE_ROWS, row);
}

void c_menu_online_team::fill_bonus_list(int row)
{
    if (is_loaded())
        fill_list(m_lists[2], BONUS_ROWS, row);
}

void c_menu_online_team::fill_item_list(int row)
{
    c_settings_manager* settings = get_settings();
    if (!is_loaded() || !settings)
        return;
    m_item_options.clear();
    const bool listed = m_player && settings->m_own_club.list_item_options(m_player, &m_item_options);
    fill_list(m_lists[3], listed ? m_item_options.count() : 0, row);
}

// ---- rows

void c_menu_online_team::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    if (!is_loaded() || !row.cell)
        return;
    if (list == m_squad)
        fill_squad_row(row);
    else if (list == m_lists[0])
        fill_stack_row(row);
    else if (list == m_lists[1])
        fill_move_row(row);
    else if (list == m_lists[2])
        fill_bonus_row(row);
    else if (list == m_lists[3])
        fill_item_option_row(*this, row, m_item_options.get(row.index), get_settings());
}

void c_menu_online_team::fill_squad_row(const ctrl_row_info& row)
{
    if (const c_settings_manager* settings = get_settings())
        fill_squad_player_row(row.cell, row.selected, player_at(row.index), m_tactic, settings->m_own_club,
                              [](const c_account_data& club, const c_squad_player& player)
                              {
                                  return club.has_usable_bonus_card(&player) || club.has_usable_move_card(&player) ||
                                         club.owns_player_card_of(&player) || club.can_use_trainer(&player) ||
                                         club.can_use_xp_patch(&player);
                              });
}

void c_menu_online_team::fill_stack_row(const ctrl_row_info& row)
{
    c_ctrl_image* image = child<c_ctrl_image>(row.cell, 0);
    if (!m_player || !image)
        return;
    image->set_texture(load_texture(row.index < m_player->rank ? card_picture(m_player->card) : card_full_picture(0)), 0, 0,
                       -1, -1);
    image->set_color(row.selected ? 1.0f : 0.8f);
}

void c_menu_online_team::fill_move_row(const ctrl_row_info& row)
{
    const c_settings_manager* settings = get_settings();
    c_ctrl_image* image = child<c_ctrl_image>(row.cell, 0);
    c_ctrl_image* icon = child<c_ctrl_image>(row.cell, 1);
    c_ctrl_panel* back = child<c_ctrl_panel>(row.cell, 2);
    c_ctrl_text* name = child<c_ctrl_text>(row.cell, 3);
    c_ctrl_textbox* text = child<c_ctrl_textbox>(row.cell, 4);
    c_control* add = child<c_control>(row.cell, ADD_MOVE);
    c_control* remove = child<c_control>(row.cell, REMOVE_MOVE);
    c_control* move_to[5] = {};
    for (int t = 0; t < 5; ++t)
        move_to[t] = child<c_control>(row.cell, FIRST_MOVE_TO + t);
    if (!m_player || !settings || !image || !icon || !back || !name || !text || !add || !remove ||
        std::find(move_to, move_to + 5, nullptr) != move_to + 5)
        return;
    const int slot = row.index % 5;
    const bool attack = row.index <= 4;
    icon->set_texture(load_texture("data/menus/graphics/icon_moves_" + QNVString::FromInt(slot) + ".tga"), 0, 0, -1,
                      -1);
    back->set_colors(attack ? ATTACK_ROW : DEFENCE_ROW);
    const c_card_slot_entry* entry = attack ? m_player->get_attack_move(slot) : m_player->get_defense_move(slot);
    const auto* card = entry ? dynamic_cast<const MoveCardDef*>(entry->card) : nullptr;
    if (card)
    {
        image->set_texture(load_texture(card_picture(card)), 0, 0, -1, -1);
        name->set_text(card->Name);
        text->set_text(card->Tekst, 0, 0);
        add->set_visible(false);
        remove->set_visible(true);
        remove->set_enabled(true);
        for (int t = 0; t < 5; ++t)
        {
            move_to[t]->set_visible(true);
            move_to[t]->set_enabled(t != slot);
        }
    }
    else
    {
        const c_account_data& club = settings->m_own_club;
        image->set_texture(load_texture(card_full_picture(0)), 0, 0, -1, -1);
        name->set_text(get_text("online_coaches", "info_slots_2"));
        text->set_text(QNVString(), 0, 0);
        remove->set_visible(false);
        const bool fits = attack ? club.has_attack_move_for_slot(m_player, slot)
                                 : club.has_defense_move_for_slot(m_player, slot);
        add->set_visible(fits);
        add->set_enabled(fits);
        for (c_control* button : move_to)
            button->set_visible(false);
    }
    back->set_color(row.selected ? 1.0f : 0.9f);
    for (c_control* part : {static_cast<c_control*>(icon), static_cast<c_control*>(image),
                            static_cast<c_control*>(text)})
        part->set_color(row.selected ? 1.0f : 0.8f);
}

void c_menu_online_team::fill_bonus_row(const ctrl_row_info& row)
{
    const c_settings_manager* settings = get_settings();
    c_ctrl_image* image = child<c_ctrl_image>(row.cell, 0);
    c_ctrl_image* icon = child<c_ctrl_image>(row.cell, 1);
    c_ctrl_text* name = child<c_ctrl_text>(row.cell, 2);
    c_control* add = child<c_control>(row.cell, ADD_BONUS);
    c_control* remove = child<c_control>(row.cell, REMOVE_BONUS);
    if (!m_player || !settings || !image || !icon || !name || !add || !remove)
        return;
    icon->set_texture(load_texture("data/menus/graphics/icon_bonus_" + QNVString::FromInt(row.index) + ".tga"), 0, 0,
                      -1, -1);
    const c_card_slot_entry* entry = m_player->get_bonus_card(row.index);
    const auto* card = entry ? dynamic_cast<const BonusCardDef*>(entry->card) : nullptr;
    const int none = 10000;
    const int values[6] = {card ? card->BonusConditie : none,    card ? card->BonusSnelheid : none,
                           card ? card->BonusAanval : none,      card ? card->BonusVerdediging : none,
                           card ? card->BonusSchot : none,       card ? card->BonusStealth : none};
    for (int i = 0; i < 6; ++i)
        set_attribute_texts(row.cell->find_control(10 + i, true), values[i]);
    if (card)
    {
        image->set_texture(load_texture(card_picture(card)), 0, 0, -1, -1);
        name->set_text(card->Name);
        add->set_visible(false);
        remove->set_visible(true);
        remove->set_enabled(true);
    }
    else
    {
        image->set_texture(load_texture(card_full_picture(0)), 0, 0, -1, -1);
        name->set_text(get_text("online_coaches", "info_slots_2"));
        remove->set_visible(false);
        const bool fits = settings->m_own_club.has_bonus_card_for_slot(m_player, row.index);
        add->set_visible(fits);
        add->set_enabled(fits);
    }
    name->set_color(row.selected ? 1.0f : 0.9f);
    icon->set_color(row.selected ? 1.0f : 0.8f);
    image->set_color(row.selected ? 1.0f : 0.8f);
}

// ---- input

void c_menu_online_team::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    const int id = control->get_id();
    if (const int tab = tab_index(control, m_tabs); tab >= 0)
        return select_tab(tab);
    if (id == ADD_PLAYER)
        add_player();
    else if (id == REMOVE_PLAYER)
        remove_player();
    else if (control == m_stack)
        stack_card();
    else if (control == m_use)
        use_item();
    else if (control == m_buy)
        buy_slot();
    else if (id >= FIRST_MOVE_TO && id < FIRST_MOVE_TO + 5)
        move_to_slot(m_lists[1]->item_index_of(control), id - FIRST_MOVE_TO);
    else if (id == ADD_MOVE)
        add_move(m_lists[1]->item_index_of(control));
    else if (id == REMOVE_MOVE)
        remove_move(m_lists[1]->item_index_of(control));
    else if (id == ADD_BONUS)
        add_bonus(m_lists[2]->item_index_of(control));
    else if (id == REMOVE_BONUS)
        remove_bonus(m_lists[2]->item_index_of(control));
}

void c_menu_online_team::on_select(c_control* control)
{
    if (!control || !is_loaded())
        return;
    if (control == m_squad)
        select_player();
    else if (control == m_sort)
    {
        const int mode = m_sort->get_selected();
        if (mode >= 0 && mode < SORT_MODES)
            set_sort_mode(mode);
        update_buttons();
    }
    else if (control == m_lists[0])
        m_stack_row = m_lists[0]->get_selected();
    else if (control == m_lists[1])
        m_move_row = m_lists[1]->get_selected();
    else if (control == m_lists[2])
        m_bonus_row = m_lists[2]->get_selected();
    else if (control == m_lists[3])
        m_chip_row = m_lists[3]->get_selected();
    update_buttons();
}

bool c_menu_online_team::release(bool force)
{
    // The controls go one by one from here on; the edit box losing the focus is no edit.
    m_releasing = true;
    return c_menu_screen::release(force);
}

void c_menu_online_team::on_focus_change(c_control* control)
{
    if (is_loaded() && !m_releasing && is_open() && control == m_name && !m_name->has_focus())
        apply_name_edit();
}

bool c_menu_online_team::on_key_down(int key)
{
    if (key < KEY_F1 || key > KEY_F5)
        return false;
    const int row = is_loaded() ? m_lists[1]->get_selected() : -1;
    const int target = key - KEY_F1;
    if (m_player && row >= 0 && row < MOVE_ROWS && target != row % 5)
    {
        const c_card_slot_entry* entry = row <= 4 ? m_player->get_attack_move(row) : m_player->get_defense_move(row - 5);
        if (entry)
            move_to_slot(row, target);
    }
    return true;
}

void c_menu_online_team::apply_name_edit()
{
    if (!m_player || !is_loaded())
        return;
    const QNVString text = m_name->get_text();
    if (!fits_changes_list(text))
        m_name->set_text(m_player->name);
    else if (!(text == m_player->name))
    {
        m_player->name = text;
        show_player_header();
        refresh_squad_rows();
    }
}

// ---- dialogs

QNVString c_menu_online_team::with_names(const QNVString& text) const
{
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

void c_menu_online_team::clear_candidates()
{
    m_candidates.Clear();
    m_candidate_counts.Clear();
}

void c_menu_online_team::offer_cards(bool listed, int offer)
{
    const card_offer& o = CARD_OFFERS[offer];
    if (!listed || m_candidates.Count() == 0)
    {
        show_message(o.none_header, o.none_body);
        return;
    }
    c_menu_state* state = menu_state();
    auto* dialog = state ? state->screen<c_menu_online_addcard>(MENU_ONLINE_ADDCARD) : nullptr;
    if (!dialog || get_modal_window())
        return;
    card_candidates candidates[c_menu_online_addcard::KIND_COUNT];
    candidates[o.kind].cards = &m_candidates;
    candidates[o.kind].counts = &m_candidate_counts;
    dialog->set_texts(with_names(get_window_text(o.header)), with_names(get_window_text(o.body)),
                      get_window_text(o.key));
    dialog->set_kind(o.kind, candidates);
    show_club_dialog(*this, *state, *dialog);
    set_action(o.action);
}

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
        body.Replace("#cardprice", QNVString::FromInt(card->Buyback));
    }
    dialog->set_texts(header, body);
    show_club_dialog(*this, *state, *dialog);
}

bool c_menu_online_team::send(int id, const QNVString& text, const char* header_key, const char* action_key,
                              int action)
{
    c_menu_state* state = menu_state();
    if (!state || !send_club_request(*this, *state, id, text, header_key, action_key))
    {
        set_action(ACTION_IDLE);
        return false;
    }
    set_action(action);
    return true;
}

// ---- saving names and move orders

QNVString c_menu_online_team::save_text() const
{
    c_menu_state* state = menu_state();
    const c_settings_manager* settings = get_settings();
    if (!state || !settings)
        return QNVString();
    return "list=" + settings->m_own_club.squad.changed_slots_text() + ";" + club_version_pair(*state) +
           club_name_pair(*state) + club_password_pair(*state);
}

bool c_menu_online_team::may_close()
{
    const c_settings_manager* settings = get_settings();
    // Only the open screen holds edits; the club record may have been loaded anew since.
    m_player = is_loaded() && is_open() ? player_at(m_squad->get_selected()) : nullptr;
    if (!m_tactic || !m_player || !settings)
        return true;
    apply_name_edit();
    if (!settings->m_own_club.squad.any_slots_changed())
        return true;
    send_changes(SAVE_THEN_RESUME);
    return false;
}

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

void c_menu_online_team::on_save_result(int result)
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    if (!state || !settings)
        return;
    c_squad& squad = settings->m_own_club.squad;
    if (result == 0)
    {
        squad.confirm_slots();
        if (m_save_mode == SAVE_THEN_ADD_MOVE)
            send_add_move();
        else if (m_save_mode == SAVE_THEN_REMOVE_MOVE)
            send_remove_move();
        else
        {
            m_action = ACTION_IDLE;
            auto* hub = state->screen<c_menu_online_main>(MENU_ONLINE_MAIN);
            if (!hub || hub->resume_pending())
                set_action(ACTION_IDLE);
        }
        return;
    }
    if (result == 1)
    {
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
    if (club.squad.count() >= club.pmax)
    {
        show_message("msg_inf_header_noplayerslots", "msg_inf_body_noplayerslots");
        return;
    }
    clear_candidates();
    offer_cards(club.collect_free_player_cards(&m_candidates, &m_candidate_counts), OFFER_PLAYER);
}

void c_menu_online_team::send_add_player()
{
    c_menu_state* state = menu_state();
    if (!state || !m_chosen)
        return set_action(ACTION_IDLE);
    send(3000, club_version_pair(*state) + "cardid=" + QNVString::FromInt(m_chosen->ID) + ";" +
                   club_name_pair(*state) + club_password_pair(*state),
         "rqs_add_header_player", "rqs_add_action_player", ACTION_ADD_PLAYER);
}

bool c_menu_online_team::apply_add_player()
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    const auto* card = dynamic_cast<const PlayerCardDef*>(m_chosen);
    if (!state || !settings || !card)
        return false;
    c_account_data& club = settings->m_own_club;
    const QNVString reply = state->get_request_client().get_reply_text();
    std::unique_ptr<c_squad_player> player(new c_squad_player());
    if (!player->from_reply(card, reply, &settings->m_database) || !club.squad.add_player(player.get()))
        return false;
    player.release();
    club.cards[c_account_data::kPlayer].remove_one(card->ID);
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
    if (m_player->lineup_position != -1)
    {
        show_message("msg_inf_header_playerinformation", "msg_inf_body_playerinformation");
        return;
    }
    const PlayerCardDef* card = m_player->card;
    const bool back = card && card->League != 0 && card->Buyback != 0;
    show_removal("msg_rmv_header_player", back ? "msg_rmv_body_player_2" : "msg_rmv_body_player_1", card);
    set_action(ACTION_CONFIRM_REMOVE_PLAYER);
}

void c_menu_online_team::send_remove_player()
{
    c_menu_state* state = menu_state();
    if (!state || !m_player)
        return set_action(ACTION_IDLE);
    send(3002, club_version_pair(*state) + club_name_pair(*state) + "slotid=" +
                   QNVString::FromInt(m_player->player_id) + ";price=" +
                   QNVString::FromInt(m_player->card ? m_player->card->Buyback : 0) + ";" + club_password_pair(*state),
         "rqs_rmv_header_player", "rqs_rmv_action_player", ACTION_REMOVE_PLAYER);
}

bool c_menu_online_team::record_removed(int kind, const BasicCardDef* card, int id)
{
    c_settings_manager* settings = get_settings();
    if (!settings || !card || card->Buyback == 0)
        return true;
    c_account_data& club = settings->m_own_club;
    if (club.cards[c_account_data::kRemoved + kind].get_count(id) >= MOST_REMOVED)
        return true;
    return club.remove_card(kind, id);
}

bool c_menu_online_team::apply_remove_player()
{
    c_settings_manager* settings = get_settings();
    if (!settings || !m_player)
        return false;
    for (int slot = 0; slot < 5; ++slot)
        if (const c_card_slot_entry* entry = m_player->get_bonus_card(slot))
            if (!record_removed(c_account_data::kBonus, entry->card, entry->card_id))
                return false;
    for (int slot = 0; slot < 10; ++slot)
        if (const c_card_slot_entry* entry =
                slot < 5 ? m_player->get_attack_move(slot) : m_player->get_defense_move(slot - 5))
            if (!record_removed(c_account_data::kMove, entry->card, entry->card_id))
                return false;
    const PlayerCardDef* card = m_player->card;
    if (card && card->League != 0)
        for (int copy = 0; copy < m_player->rank; ++copy)
            if (!record_removed(c_account_data::kPlayer, card, card->ID))
                return false;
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
    if (!m_player || !settings || m_player->rank == TOP_RANK)
        return;
    clear_candidates();
    offer_cards(settings->m_own_club.collect_player_card(m_player, &m_candidates, &m_candidate_counts), OFFER_STACK);
}

void c_menu_online_team::send_stack()
{
    c_menu_state* state = menu_state();
    if (!state || !m_player || !m_player->card)
        return set_action(ACTION_IDLE);
    send(2002, "playerid=" + QNVString::FromInt(m_player->player_id) + ";cardid=" +
                   QNVString::FromInt(m_player->card->ID) + ";" + club_version_pair(*state) +
                   club_name_pair(*state) + club_password_pair(*state),
         "rqs_stk_header_player", "rqs_stk_action_player", ACTION_STACK);
}

void c_menu_online_team::apply_stack()
{
    c_settings_manager* settings = get_settings();
    if (!settings || !m_player)
        return;
    ++m_player->rank;
    if (m_player->card)
        settings->m_own_club.cards[c_account_data::kPlayer].remove_one(m_player->card->ID);
    fill_stack_list(m_stack_row);
    show_attributes();
    refresh_squad_rows();
    update_tab_lamps();
    update_buttons();
    m_lists[0]->set_focus(true);
}

// ---- move cards

void c_menu_online_team::move_to_slot(int row, int target)
{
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
    m_move_slot = row;
    const bool listed = row <= 4 ? club.collect_attack_moves_for_slot(m_player, row, &m_candidates, &m_candidate_counts)
                                 : club.collect_defense_moves_for_slot(m_player, row - 5, &m_candidates,
                                                                       &m_candidate_counts);
    offer_cards(listed, OFFER_MOVE);
}

void c_menu_online_team::send_add_move()
{
    c_menu_state* state = menu_state();
    if (!state || !m_player || !m_chosen)
        return set_action(ACTION_IDLE);
    send(2001, club_version_pair(*state) + "cardid=" + QNVString::FromInt(m_chosen->ID) + ";cardtype=1;playerid=" +
                   QNVString::FromInt(m_player->player_id) + ";slotid=" + QNVString::FromInt(m_move_slot) + ";" +
                   club_password_pair(*state) + club_name_pair(*state),
         "rqs_add_header_move", "rqs_add_action_move", ACTION_ADD_MOVE);
}

bool c_menu_online_team::apply_add_move()
{
    c_settings_manager* settings = get_settings();
    const auto* card = dynamic_cast<const MoveCardDef*>(m_chosen);
    if (!settings || !m_player || !card)
        return false;
    const bool put = m_move_slot > 4 ? m_player->set_defense_move(card, m_move_slot - 5)
                                     : m_player->set_attack_move(card, m_move_slot);
    if (!put)
        return false;
    settings->m_own_club.cards[c_account_data::kMove].remove_one(card->ID);
    show_slot_change(MOVE_TAB);
    return true;
}

bool c_menu_online_team::offer_slot_removal(const c_card_slot_entry* entry, const char* kind, int action)
{
    if (!entry || !entry->card)
        return false;
    m_entry_id = entry->card_id;
    m_entry_card = entry->card;
    const QNVString header = QNVString("msg_rmv_header_") + kind;
    const QNVString body = QNVString("msg_rmv_body_") + kind + (m_entry_card->Buyback != 0 ? "_2" : "_1");
    show_removal(header.c_str(), body.c_str(), m_entry_card);
    set_action(action);
    return true;
}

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

void c_menu_online_team::send_remove_move()
{
    c_menu_state* state = menu_state();
    if (!state || !m_player || !m_entry_card)
        return set_action(ACTION_IDLE);
    send(2003, club_version_pair(*state) + "cardid=" + QNVString::FromInt(m_entry_id) + ";cardtype=1;playerid=" +
                   QNVString::FromInt(m_player->player_id) + ";price=" + QNVString::FromInt(m_entry_card->Buyback) +
                   ";slotid=" + QNVString::FromInt(m_move_slot) + ";" + club_password_pair(*state) +
                   club_name_pair(*state),
         "rqs_rmv_header_move", "rqs_rmv_action_move", ACTION_REMOVE_MOVE);
}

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
    m_bonus_slot = row;
    offer_cards(settings->m_own_club.collect_bonus_cards_for_slot(m_player, row, &m_candidates, &m_candidate_counts),
                OFFER_BONUS);
}

void c_menu_online_team::send_add_bonus()
{
    c_menu_state* state = menu_state();
    if (!state || !m_player || !m_chosen)
        return set_action(ACTION_IDLE);
    send(2001, "cardtype=2;playerid=" + QNVString::FromInt(m_player->player_id) + ";slotid=" +
                   QNVString::FromInt(m_bonus_slot) + ";" + club_version_pair(*state) + club_name_pair(*state) +
                   club_password_pair(*state) + "cardid=" + QNVString::FromInt(m_chosen->ID) + ";",
         "rqs_add_header_bonus", "rqs_add_action_bonus", ACTION_ADD_BONUS);
}

bool c_menu_online_team::apply_add_bonus()
{
    c_settings_manager* settings = get_settings();
    const auto* card = dynamic_cast<const BonusCardDef*>(m_chosen);
    if (!settings || !m_player || !card)
        return false;
    QNVStringList before;
    m_player->collect_combos(before);
    if (!m_player->set_bonus_card(card, m_bonus_slot))
        return false;
    m_new_combo = m_player->list_combo_partners(&before);
    settings->m_own_club.cards[c_account_data::kBonus].remove_one(card->ID);
    show_slot_change(BONUS_TAB);
    return true;
}

void c_menu_online_team::remove_bonus(int row)
{
    if (!m_player || row < 0 || row >= BONUS_ROWS)
        return;
    if (offer_slot_removal(m_player->get_bonus_card(row), "bonus", ACTION_CONFIRM_REMOVE_BONUS))
        m_bonus_slot = row;
}

void c_menu_online_team::send_remove_bonus()
{
    c_menu_state* state = menu_state();
    if (!state || !m_player || !m_entry_card)
        return set_action(ACTION_IDLE);
    send(2003, "cardtype=2;playerid=" + QNVString::FromInt(m_player->player_id) + ";slotid=" +
                   QNVString::FromInt(m_bonus_slot) + ";" + club_version_pair(*state) + club_name_pair(*state) +
                   "price=" + QNVString::FromInt(m_entry_card->Buyback) + ";" + club_password_pair(*state) +
                   "cardid=" + QNVString::FromInt(m_entry_id) + ";",
         "rqs_rmv_header_bonus", "rqs_rmv_action_bonus", ACTION_REMOVE_BONUS);
}

bool c_menu_online_team::apply_remove_bonus()
{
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
    const c_xp_patch_option* option = row >= 0 ? m_item_options.get(row) : nullptr;
    auto* dialog = state ? state->screen<c_menu_online_comfirm>(MENU_ONLINE_COMFIRM) : nullptr;
    if (!m_player || !option || !dialog || get_modal_window())
        return;
    m_chip_option = *option;
    QNVString header;
    QNVString body;
    item_option_confirm_texts(*this, m_chip_option, m_player->name, get_settings(), header, body);
    dialog->set_texts(header, body);
    show_club_dialog(*this, *state, *dialog);
    set_action(ACTION_CONFIRM_ITEM);
}

void c_menu_online_team::send_use_item()
{
    c_menu_state* state = menu_state();
    if (!state || !m_player)
        return set_action(ACTION_IDLE);
    const c_xp_patch_option& o = m_chip_option;
    const int item = o.kind == c_xp_patch_option::kDoctor ? (o.doctor_item ? o.doctor_item->item_id : 0)
                                                          : (o.trainer_item ? o.trainer_item->item_id : 0);
    const QNVString sid = "sid=" + QNVString::FromInt(item) + ";";
    const QNVString player = "playerid=" + QNVString::FromInt(m_player->player_id) + ";";
    QNVString text;
    if (o.kind == c_xp_patch_option::kTrainer)
        text = sid + "ptype=0;" + player + "pid=0;";
    else if (o.kind == c_xp_patch_option::kDoctor)
        text = sid + "pid=0;ptype=1;" + player;
    else
        text = sid + "ptype=2;pid=" + QNVString::FromInt(o.xp_patch ? o.xp_patch->ID : 0) + ";" + player;
    send(3009, text + club_version_pair(*state) + club_name_pair(*state) + club_password_pair(*state),
         "rqs_add_header_chip", "rqs_add_action_chip", ACTION_USE_ITEM);
}

bool c_menu_online_team::apply_use_item()
{
    c_settings_manager* settings = get_settings();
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

// ---- results of the dialogs

void c_menu_online_team::end_applied(bool applied)
{
    if (!applied)
        set_action(ACTION_LEAVE);
    set_action(ACTION_IDLE);
}

void c_menu_online_team::on_modal_result(int result)
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    if (result == 2 && state->get_request_client().get_result_code() == OUTDATED_VERSION)
    {
        state->exit_for_update();
        return;
    }
    if (m_action == ACTION_SAVE)
    {
        on_save_result(result);
        return;
    }
    auto* choice = state->screen<c_menu_online_addcard>(MENU_ONLINE_ADDCARD);
    if (result != 0)
    {
        if (m_action == ACTION_REMOVE_PLAYER || m_action == ACTION_REMOVE_MOVE || m_action == ACTION_REMOVE_BONUS)
            set_action(ACTION_LEAVE);
        set_action(ACTION_IDLE);
        return;
    }
    switch (m_action)
    {
    case ACTION_CHOOSE_PLAYER:
        m_chosen = choice ? choice->get_player_card() : nullptr;
        send_add_player();
        break;
    case ACTION_CONFIRM_REMOVE_PLAYER:
        send_remove_player();
        break;
    case ACTION_CHOOSE_STACK:
        send_stack();
        break;
    case ACTION_CHOOSE_MOVE:
        m_chosen = choice ? choice->get_move_card() : nullptr;
        if (get_settings() && get_settings()->m_own_club.squad.any_slots_changed())
            send_changes(SAVE_THEN_ADD_MOVE);
        else
            send_add_move();
        break;
    case ACTION_CONFIRM_REMOVE_MOVE:
        if (get_settings() && get_settings()->m_own_club.squad.any_slots_changed())
            send_changes(SAVE_THEN_REMOVE_MOVE);
        else
            send_remove_move();
        break;
    case ACTION_CHOOSE_BONUS:
        m_chosen = choice ? choice->get_bonus_card() : nullptr;
        send_add_bonus();
        break;
    case ACTION_CONFIRM_REMOVE_BONUS:
        send_remove_bonus();
        break;
    case ACTION_CONFIRM_ITEM:
        send_use_item();
        break;
    case ACTION_ADD_PLAYER:
        end_applied(apply_add_player());
        break;
    case ACTION_REMOVE_PLAYER:
        end_applied(apply_remove_player());
        break;
    case ACTION_STACK:
        apply_stack();
        set_action(ACTION_IDLE);
        break;
    case ACTION_ADD_MOVE:
        end_applied(apply_add_move());
        break;
    case ACTION_REMOVE_MOVE:
        end_applied(apply_remove_move());
        break;
    case ACTION_ADD_BONUS:
        if (!apply_add_bonus())
            end_applied(false);
        else if (m_new_combo)
            show_new_combo();
        else
            set_action(ACTION_IDLE);
        break;
    case ACTION_REMOVE_BONUS:
        end_applied(apply_remove_bonus());
        break;
    case ACTION_USE_ITEM:
        end_applied(apply_use_item());
        break;
    case ACTION_CONFIRM_BUY_SLOT:
        if (send_building_upgrade(*this, *state, CLUB_PLAYER_PLACES, CLUB_CLUB_SERVER))
            m_action = ACTION_BUY_SLOT;
        else
            set_action(ACTION_IDLE);
        break;
    case ACTION_BUY_SLOT:
        apply_buy_slot();
        set_action(ACTION_IDLE);
        break;
    default:
        set_action(ACTION_IDLE);
        break;
    }
}
