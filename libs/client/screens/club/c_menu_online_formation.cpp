/*
 * Shows and edits the club's line-up and tactic directly in the club record, next to a snapshot of
 * the last saved state. reload fills the screen and takes that snapshot; it has to run before the
 * user edits, since may_close compares against it. Side 0 follows the selected place and side 1
 * the selected list row, and put_player brings the two together. When something has changed,
 * may_close holds the screen open and sends a save, and on_modal_result then renews the snapshot
 * or restores the record from it.
 */
#include "libs/client/screens/club/c_menu_online_formation.h"

#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/cards/player_card_pages.h"
#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/client/screens/common/tab_underline.h"
#include "libs/client/screens/lobby/c_menu_lobby_message.h"
#include "libs/client/screens/lobby/region_text_case.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/gamedata/tactics/c_tactics_table.h"

namespace
{
// Control ids of the window script, mixed with sizes and limits used for drawing.
// FIRST_PLACE_BUTTON starts a run of fourteen ids, 700 to 713, one for each place.
enum
{
    LIST = 170,
    TACTICS = 142,
    PLACE_TAB_PITCH = 125,
    PLACE_TAB_BENCH = 126,
    PITCH_PAGE = 143,
    BENCH_PAGE = 144,
    PLACE_LINE_LEFT = 122,
    PLACE_LINE_RIGHT = 121,
    FIRST_PLACE_BUTTON = 700,
    PUT_BUTTON = 800,
    // The pitch the tactic's positions are scaled to, and the ends of the tab lines.
    PITCH_WIDTH = 351,
    PITCH_HEIGHT = 214,
    SIDE_LINE_END = 368,
    PLACE_LINE_END = 388,
    TYPE_TEXT_WIDTH = 315,
    LOW_FORM = 70,
    MESSAGE_SECONDS = 5
};
// Side 0 and side 1: header panel, first tab button, pages, underlines, first move and bonus
// buttons.
const int HEADERS[2] = {200, 300};
// The three tab buttons of a side have consecutive ids, so side 1 uses 350, 351 and 352. The page
// ids leave gaps and are therefore listed one by one.
const int FIRST_TABS[2] = {250, 350};
const int PAGES[2][3] = {{400, 410, 430}, {500, 510, 530}};
const int LINES[2][2] = {{204, 205}, {304, 305}};
const int FIRST_MOVE_BUTTONS[2] = {413, 513};
const int FIRST_BONUS_BUTTONS[2] = {433, 533};
// These numbers index the tab buttons and the columns of PAGES alike, so both must keep the same
// order.
const int TAB_PLAYER = 0;
const int TAB_MOVES = 1;
const int TAB_BONUS = 2;

// Gives null for a missing parent, a missing child or a child of another control type, so callers
// can test one pointer for all three.
template <class Control>
Control* child(c_control* parent, int id, bool deep)
{
    return parent ? dynamic_cast<Control*>(parent->find_control(id, deep)) : nullptr;
}

// Texture number of a position letter; -1 for another letter.
int position_texture(char letter)
{
    // The number becomes part of the button's file name in update_place_buttons; -1 makes the
    // caller keep the textures the button has.
    switch (letter)
    {
    case 'K': return 0;
    case 'V': return 1;
    case 'M': return 2;
    case 'A': return 3;
    default: return -1;
    }
}

} // namespace

c_menu_online_formation::c_menu_online_formation()
    : c_menu_screen("online_formation")
{
}

bool c_menu_online_formation::bind_controls()
{
    if (!bind(m_list, LIST) || !bind(m_tactics, TACTICS))
        return false;
    for (int side = 0; side < SIDES; ++side)
        if (!bind(m_headers[side], HEADERS[side]))
            return false;
    for (int side = 0; side < SIDES; ++side)
    {
        for (int tab = 0; tab < SIDE_TABS; ++tab)
            if (!bind(m_tabs[side][tab], FIRST_TABS[side] + tab) || !bind(m_pages[side][tab], PAGES[side][tab]))
                return false;
        if (!bind(m_side_lines[side][0], LINES[side][0]) || !bind(m_side_lines[side][1], LINES[side][1]))
            return false;
    }
    if (!bind(m_place_tabs[0], PLACE_TAB_PITCH) || !bind(m_place_pages[0], PITCH_PAGE) ||
        !bind(m_place_tabs[1], PLACE_TAB_BENCH) || !bind(m_place_pages[1], BENCH_PAGE) ||
        !bind(m_place_lines[0], PLACE_LINE_LEFT) || !bind(m_place_lines[1], PLACE_LINE_RIGHT))
        return false;
    for (int place = 0; place < PLACES; ++place)
        if (!bind(m_place_buttons[place], FIRST_PLACE_BUTTON + place))
            return false;
    if (!bind(m_put, PUT_BUTTON))
        return false;
    // All pages start hidden because select_side_tab hides just the tab it remembers, and at first
    // it remembers none. Without this, pages left visible by the script would stay on screen
    // together.
    for (int side = 0; side < SIDES; ++side)
        for (c_control* page : m_pages[side])
            page->set_visible(false);
    for (c_control* page : m_place_pages)
        page->set_visible(false);
    return true;
}

// ---- the club's data

c_squad_player* c_menu_online_formation::list_player(int row) const
{
    c_settings_manager* settings = get_settings();
    return settings ? settings->m_own_club.squad.view_by_type_at(row) : nullptr;
}

// A place outside 0 to 13 gives null, which covers m_place before the first selection, when it is
// -1.
c_squad_player* c_menu_online_formation::place_player(int place) const
{
    c_settings_manager* settings = get_settings();
    return settings && place >= 0 && place < PLACES ? settings->m_own_club.get_lineup_player(place) : nullptr;
}

// The two sources of the comparison: the selected place for side 0, the selected list row for side
// 1. Both are looked up anew on each call, so no player pointer is kept between edits.
c_squad_player* c_menu_online_formation::side_player(int side) const
{
    return side == 0 ? place_player(m_place) : list_player(m_list ? m_list->get_selected() : -1);
}

// Searches by player_id in the order the list shows and returns -1 when there is no match or no
// player.
int c_menu_online_formation::list_row_of(const c_squad_player* player) const
{
    c_settings_manager* settings = get_settings();
    if (!player || !settings)
        return -1;
    for (int i = 0; i < settings->m_own_club.squad.count(); ++i)
        if (const c_squad_player* shown = list_player(i))
            if (shown->player_id == player->player_id)
                return i;
    return -1;
}

// The screen runs in two surroundings, and this decides which message window is used and which
// windows have their input switched.
bool c_menu_online_formation::in_lobby() const
{
    c_menu_state* state = menu_state();
    return state && state->get_area() == c_menu_state::AREA_LOBBY;
}

// ---- opening

void c_menu_online_formation::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    reload();
    c_menu_screen::open();
}

void c_menu_online_formation::close(bool animate)
{
    if (is_initialized())
        c_menu_screen::close(animate);
}

// Refills the whole screen from the club record. The tactic has to be chosen before the place
// buttons and the put button are updated, as both updates return early without one. It also runs
// after a cancelled save, to show the restored record.
void c_menu_online_formation::reload()
{
    c_settings_manager* settings = get_settings();
    if (!settings || !is_loaded())
        return;
    // On the first run no tab is remembered (-1), so the first one opens; later runs keep the tab
    // the user had.
    for (int side = 0; side < SIDES; ++side)
        select_side_tab(side, m_side_tab[side] < 0 ? 0 : m_side_tab[side]);
    select_place(m_place);
    fill_tactic_box();
    c_account_data& club = settings->m_own_club;
    // The views are sorted before the list is filled, because each row asks the sorted view for
    // its player by row number.
    club.squad.sort_views();
    m_list->clear(false);
    m_list->set_count(club.squad.count());
    m_list->select_and_show(0, true, true);
    update_place_buttons();
    update_put_button();
    // Taken last on purpose: fill_tactic_box can replace an unknown tactic name in the record by
    // the first tactic, and that replacement must not count as a change by the user.
    m_saved_formation = club.lineup.to_text();
    m_saved_tactic = m_tactic;
}

// ---- tabs

void c_menu_online_formation::select_side_tab(int side, int tab)
{
    if (!is_loaded() || side < 0 || side >= SIDES || tab < 0 || tab >= SIDE_TABS)
        return;
    // The old tab is switched off before the new one goes on, so choosing the same tab again
    // leaves it visible.
    if (m_side_tab[side] >= 0)
    {
        m_tabs[side][m_side_tab[side]]->set_selected(false);
        m_pages[side][m_side_tab[side]]->set_visible(false);
    }
    m_side_tab[side] = tab;
    m_tabs[side][tab]->set_selected(true);
    m_pages[side][tab]->set_visible(true);
    place_tab_underline(m_side_lines[side][0], m_side_lines[side][1], m_tabs[side][tab], SIDE_LINE_END);
}

// Switches off the other tab without asking which was shown, so it is also right on the first
// call.
void c_menu_online_formation::select_place_tab(bool bench)
{
    const int shown = bench ? 1 : 0;
    m_place_tabs[1 - shown]->set_selected(false);
    m_place_pages[1 - shown]->set_visible(false);
    m_place_tabs[shown]->set_selected(true);
    m_place_pages[shown]->set_visible(true);
    m_bench_shown = bench;
    place_tab_underline(m_place_lines[0], m_place_lines[1], m_place_tabs[shown], PLACE_LINE_END);
}

// ---- tactic

void c_menu_online_formation::fill_tactic_box()
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    m_tactics->clear_choices(false);
    // Choices are added in table order, because on_select hands the number of the choice to
    // select_tactic as a table index.
    for (int i = 0; i < settings->m_tactics.count(); ++i)
        if (const c_tactic* tactic = settings->m_tactics.get(i))
            m_tactics->add_choice(tactic->name, false);
    const int index = settings->m_tactics.find_by_name(settings->m_own_club.tactic);
    // A name the table does not know falls back to the first tactic. No view refresh is asked for,
    // since reload updates the list and the buttons afterwards.
    select_tactic(index < 0 ? 0 : index, false);
}

// Makes a table entry the current tactic and writes its name into the club record at once; an
// index outside the table changes nothing.
void c_menu_online_formation::select_tactic(int index, bool refresh_view)
{
    c_settings_manager* settings = get_settings();
    if (!settings || index < 0 || index >= settings->m_tactics.count())
        return;
    m_tactic_index = index;
    m_tactic = settings->m_tactics.get(index);
    if (m_tactic)
        settings->m_own_club.tactic = m_tactic->name;
    // List badges, button positions, card pages and bonus pages all depend on the tactic, so each
    // is redrawn when the user picks another one.
    if (refresh_view)
    {
        m_list->refill(0);
        update_place_buttons();
        show_side(0);
        show_side(1);
    }
    m_tactics->select_choice(index, false);
}

// ---- places

void c_menu_online_formation::update_place_buttons()
{
    if (!is_loaded() || !m_tactic)
        return;
    for (int i = 0; i < PLACES; ++i)
    {
        const c_squad_player* player = place_player(i);
        if (!player)
            continue;
        c_ctrl_tabbutton* button = m_place_buttons[i];
        QNVString label;
        if (i < PITCH_PLACES)
        {
            // The table's positions are percentages of the pitch.
            const c_tactic_position& position = m_tactic->positions[i];
            // Half the button size is subtracted so that the button's centre lands on the
            // position. With x at 50 and a button 40 wide, 175.5 - 20 is cut to 155.
            button->set_position(static_cast<int>(position.x * 0.01f * PITCH_WIDTH - button->get_width() * 0.5f),
                                 static_cast<int>(position.y * 0.01f * PITCH_HEIGHT - button->get_height() * 0.5f));
            const int n = position_texture(position.type);
            if (n >= 0)
                button->set_textures("data/menus/graphics/button_field_normal_" + QNVString::FromInt(n) + ".tga",
                                     "data/menus/graphics/button_field_pressed_" + QNVString::FromInt(n) + ".tga",
                                     QNVString());
            label = QNVString::FromInt(i + 1);
        }
        else
        {
            button->set_textures("data/menus/graphics/button_field_normal_4.tga",
                                 "data/menus/graphics/button_field_pressed_4.tga", QNVString());
            // The bench places 11, 12 and 13 are labelled R1, R2 and R3.
            label = "R" + QNVString::FromInt(i - 10);
        }
        if (c_ctrl_text* text = child<c_ctrl_text>(button, 0, false))
            text->set_text(label);
        set_position_colour(child<c_ctrl_text>(button, 1, false), player->card, player->name);
    }
}

// Selects a place and brings its tab to the front. It also remembers the place for its tab, so
// that clicking the tab later returns to it.
void c_menu_online_formation::select_place(int place)
{
    if (!is_loaded() || place < -1 || place >= PLACES)
        return;
    for (c_ctrl_tabbutton* button : m_place_buttons)
        button->set_selected(false);
    // The value -1 stands for no selection yet: the pitch tab opens and place 0 is taken, which
    // keeps the button index below valid.
    if (place == -1)
    {
        select_place_tab(false);
        m_last_pitch_place = 0;
        place = 0;
    }
    else if (place >= PITCH_PLACES)
    {
        // The tab is switched when the bench is not the one shown or the previous place was on the
        // pitch; moving between bench places leaves it alone.
        if (!m_bench_shown || m_place < PITCH_PLACES)
            select_place_tab(true);
        m_last_bench_place = place;
    }
    else
    {
        if (m_bench_shown || m_place >= PITCH_PLACES)
            select_place_tab(false);
        m_last_pitch_place = place;
    }
    m_place = place;
    m_place_buttons[place]->set_selected(true);
    show_side(0);
    update_put_button();
}

void c_menu_online_formation::update_put_button()
{
    if (!is_loaded() || !m_tactic)
        return;
    const c_squad_player* listed = list_player(m_list->get_selected());
    const c_squad_player* placed = place_player(m_place);
    // Placing a player needs a place, a list row and two different players; the same player on
    // both sides would change nothing, so the button is off.
    m_put->set_enabled(m_place >= 0 && m_list->get_selected() >= 0 && listed && placed &&
                       listed->player_id != placed->player_id);
}

// Puts the listed player on the selected place and redraws what depends on the line-up. The two
// player pointers are fetched before the change, because the place holds somebody else afterwards.
void c_menu_online_formation::put_player()
{
    c_settings_manager* settings = get_settings();
    c_squad_player* listed = list_player(m_list->get_selected());
    c_squad_player* placed = place_player(m_place);
    if (!settings || !listed || !placed)
        return;
    // The penalties are measured before the move, since the check at the end needs the old values
    // to see what the move caused.
    const int listed_before = listed->position_penalty(m_tactic);
    const int placed_before = placed->position_penalty(m_tactic);
    settings->m_own_club.lineup.place_player(m_place, listed);
    // The list selection moves to the player who held the place, so side 1 now shows him against
    // the newcomer.
    const int row = list_row_of(placed);
    if (row >= 0)
        m_list->select_and_show(row, true, false);
    m_list->refill(0);
    update_place_buttons();
    show_side(0);
    show_side(1);
    update_put_button();
    // Warns only when a player goes from no penalty to some penalty. A change from 0 to 2 shows
    // the message, one from 1 to 2 does not.
    if ((listed->position_penalty(m_tactic) != 0 && listed_before == 0) ||
        (placed->position_penalty(m_tactic) != 0 && placed_before == 0))
        show_wrong_position();
}

// Shows the warning as a modal message, unless this screen already has a modal window. The action
// is set only once the message is up, so the early returns leave it as it was.
void c_menu_online_formation::show_wrong_position()
{
    c_menu_state* state = menu_state();
    if (!state || get_modal_window())
        return;
    const QNVString header = get_window_text("wrongheader");
    const QNVString body = get_window_text("wrongbody");
    if (in_lobby())
    {
        auto* message = state->screen<c_menu_lobby_message>(MENU_LOBBY_MESSAGE);
        if (!message)
            return;
        message->show_message(header, body, 1, MESSAGE_SECONDS);
        message->show_modal(this);
        // The two windows lose their input while the message is open; enable_owner gives it back
        // when the result arrives.
        for (menu_screen_id id : {MENU_MAIN, MENU_LOBBY_MAIN})
            if (c_ctrl_window* window = state->get_screen(id))
                window->disable_input();
    }
    else
    {
        auto* message = state->screen<c_menu_online_message>(MENU_ONLINE_MESSAGE);
        if (!message)
            return;
        message->show_message(header, body, 1);
        show_club_dialog(*this, *state, *message);
    }
    m_action = ACTION_MESSAGE;
}

// ---- the two sides

void c_menu_online_formation::show_side(int side)
{
    show_player(side);
    c_squad_player* player = side_player(side);
    if (!player)
        return;
    // The check returns the slot the page opens with; a click on a slot button later passes its
    // own slot number to the same function.
    show_player_bonus_page(*this, m_pages[side][TAB_BONUS], player,
                           check_filled_bonus_slots(m_pages[side][TAB_BONUS], FIRST_BONUS_BUTTONS[side], player),
                           m_tactic);
    show_player_move_page(*this, m_pages[side][TAB_MOVES], player,
                          check_filled_move_slots(m_pages[side][TAB_MOVES], FIRST_MOVE_BUTTONS[side], player));
}

void c_menu_online_formation::show_player(int side)
{
    const c_squad_player* player = side_player(side);
    c_settings_manager* settings = get_settings();
    if (!player || !settings)
        return;
    const PlayerCardDef* card = player->card;
    c_control* header = m_headers[side];
    set_class_type_icons(child<c_ctrl_image>(header, 1, true), card);
    set_position_colour(child<c_ctrl_text>(header, 2, true), card, player->name);
    set_star_icons(child<c_control>(header, 3, true), player->get_rating());
    c_ctrl_text* type = child<c_ctrl_text>(header, 4, true);
    c_control* after = child<c_control>(header, 5, true);
    // The type text is laid out together with the control after it, so it is set only when both
    // controls and the card exist.
    if (type && after && card)
        set_player_type_text(type, after, TYPE_TEXT_WIDTH, player, card->GetPositionName(), settings->m_main_texts,
                             region_keeps_case(settings));
    show_player_card_page(*this, m_pages[side][TAB_PLAYER], 5, player, m_tactic);
}

// ---- input

void c_menu_online_formation::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    const int id = control->get_id();
    for (int side = 0; side < SIDES; ++side)
    {
        // The range test comes first because the id is turned into an array index. Id 351 fails
        // for side 0 and gives tab 1 on side 1.
        if (id >= FIRST_TABS[side] && id < FIRST_TABS[side] + SIDE_TABS && control == m_tabs[side][id - FIRST_TABS[side]])
        {
            select_side_tab(side, id - FIRST_TABS[side]);
            return;
        }
        // Slot buttons are recognised by id alone: 415 is side 0, move slot 2.
        if (id >= FIRST_MOVE_BUTTONS[side] && id < FIRST_MOVE_BUTTONS[side] + PLAYER_MOVE_SLOTS)
        {
            show_player_move_page(*this, m_pages[side][TAB_MOVES], side_player(side), id - FIRST_MOVE_BUTTONS[side]);
            return;
        }
        if (id >= FIRST_BONUS_BUTTONS[side] && id < FIRST_BONUS_BUTTONS[side] + PLAYER_BONUS_SLOTS)
        {
            show_player_bonus_page(*this, m_pages[side][TAB_BONUS], side_player(side), id - FIRST_BONUS_BUTTONS[side],
                                   m_tactic);
            return;
        }
    }
    // A place tab does not switch the page itself but selects the place last used on it, so tab,
    // button and side 0 stay in step.
    if (control == m_place_tabs[0])
        select_place(m_last_pitch_place);
    else if (control == m_place_tabs[1])
        select_place(m_last_bench_place);
    else if (id >= FIRST_PLACE_BUTTON && id < FIRST_PLACE_BUTTON + PLACES &&
             control == m_place_buttons[id - FIRST_PLACE_BUTTON])
        select_place(id - FIRST_PLACE_BUTTON);
    else if (control == m_put)
        put_player();
}

void c_menu_online_formation::on_select(c_control* control)
{
    if (!control || !is_loaded())
        return;
    if (control == m_list)
    {
        // A new list row affects side 1 and the put button only; a new tactic redraws both sides.
        show_side(1);
        update_put_button();
    }
    else if (control == m_tactics)
        select_tactic(m_tactics->get_selected(), true);
}

// Fills one row of the squad list when the list asks for it. A cell lacking one of the five parts
// is left untouched instead of being half filled.
void c_menu_online_formation::on_fill_row(c_control* list, const ctrl_row_info& row)
{
    const c_squad_player* player = list == m_list ? list_player(row.index) : nullptr;
    if (!player || !row.cell)
        return;
    c_ctrl_image* number = child<c_ctrl_image>(row.cell, 0, false);
    c_ctrl_text* number_text = child<c_ctrl_text>(row.cell, 1, false);
    c_ctrl_text* name = child<c_ctrl_text>(row.cell, 3, false);
    c_control* stars = child<c_control>(row.cell, 4, false);
    c_control* low_form = child<c_control>(row.cell, 5, false);
    if (!number || !number_text || !name || !stars || !low_form)
        return;
    set_lineup_badge(number, number_text, player, m_tactic);
    set_position_colour(name, player->card, player->name);
    set_star_icons(stars, player->get_rating());
    // The marker shows for a form of 70 and below; 71 hides it.
    low_form->set_visible(player->form <= LOW_FORM);
    // The casts give the braced list a single element type, which the loop needs. The selected row
    // gets full brightness, the others 0.8.
    for (c_control* part : {static_cast<c_control*>(name), stars, static_cast<c_control*>(number_text),
                            static_cast<c_control*>(number), low_form})
        part->set_color(row.selected ? 1.0f : 0.8f);
}

// ---- saving

QNVString c_menu_online_formation::save_text() const
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    if (!state || !settings)
        return QNVString();
    const c_account_data& club = settings->m_own_club;
    return "formation=" + club.lineup.to_text() + ";" + club_version_pair(*state) + club_name_pair(*state) +
           club_password_pair(*state) + "tactic=" + club.tactic + ";";
}

// Returns true when the record equals the snapshot. Otherwise it starts a save and returns false,
// so the screen stays until the result is in; after a successful save the snapshot matches and the
// next call returns true.
bool c_menu_online_formation::may_close()
{
    c_settings_manager* settings = get_settings();
    if (!m_tactic || !m_saved_tactic || !settings)
        return true;
    const c_account_data& club = settings->m_own_club;
    // The line-up is compared as text and the tactic by name, so moving a player and moving him
    // back does not cause a save.
    if (m_saved_tactic->name == club.tactic && club.lineup.to_text() == m_saved_formation)
        return true;
    save();
    return false;
}

void c_menu_online_formation::save()
{
    c_menu_state* state = menu_state();
    // The action changes only when the request was sent, so a later modal result is not mistaken
    // for a save result.
    if (state && send_club_save(*this, *state, CLUB_ACCOUNT_SERVER, SAVE_REQUEST, save_text(), "header", "request"))
        m_action = ACTION_SAVE;
}

// Gives input back to the windows behind the modal one: the two lobby windows in the lobby, the
// club windows elsewhere.
void c_menu_online_formation::enable_owner()
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    if (in_lobby())
    {
        for (menu_screen_id id : {MENU_MAIN, MENU_LOBBY_MAIN})
            if (c_ctrl_window* window = state->get_screen(id))
                window->enable_input(0);
    }
    else
        set_club_input(*state, true);
}

// Result 0 after a save keeps the changes and result 1 takes them back. With another result the
// record and the old snapshot both stay, so may_close still finds the difference next time.
void c_menu_online_formation::on_modal_result(int result)
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    if (!state || !settings)
        return;
    c_account_data& club = settings->m_own_club;
    if (m_action == ACTION_SAVE)
    {
        if (result == 0)
        {
            // The snapshot is renewed and the action cleared before the hub is asked to resume, so
            // the screen already counts as saved by then.
            m_saved_formation = club.lineup.to_text();
            m_saved_tactic = m_tactic;
            m_action = ACTION_IDLE;
            auto* hub = state->screen<c_menu_online_main>(MENU_ONLINE_MAIN);
            // Input is given back here when there is no hub or resume_pending returns true;
            // otherwise it is left as it is.
            if (!hub || hub->resume_pending())
                enable_owner();
            return;
        }
        if (result == 1)
        {
            // The line-up text is resolved against the current squad. Line-up and tactic name must
            // both be restored before reload, which selects the tactic by that name and takes a
            // new snapshot.
            club.lineup.from_text(m_saved_formation, &club.squad);
            if (m_saved_tactic)
                club.tactic = m_saved_tactic->name;
            reload();
        }
    }
    m_action = ACTION_IDLE;
    enable_owner();
}
