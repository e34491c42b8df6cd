/*
 * Runs the club area's hub, a frame of buttons and side panels around one sub-screen at a time.
 * Button clicks and calls from outside meet in select_sub_screen, which closes the open
 * sub-screen, opens the chosen one and sets the side panels and header to match. A sub-screen may
 * refuse to close; the request then waits in m_pending_action until resume_pending is called. The
 * frame update refreshes the club figures, watches the friends connection and, while no dialog is
 * up, shows the next notice, which locks the buttons until on_modal_result frees them.
 */
#include "libs/client/screens/online/c_menu_online_main.h"

#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_wipe.h"
#include "libs/client/screens/common/area_frame_parts.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/friends/c_menu_friends.h"
#include "libs/client/screens/main/c_menu_main.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/screens/state/menu_area_reset.h"
#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
const int TOP_BAR = 100;
const int SIDE_CLUB = 160;
const int SIDE_BUILDINGS = 165;
const int GAINS_PANEL = 161;
const int MONEY_PANEL = 166;
const int HEADER = 800;
const int CLUB_NAME = 801;
const int MANUAL_BUTTON = 112;
const int LEAVE_BUTTON = 159;
const int OPTIONS_BUTTON = 310;
const int QUIT_BUTTON = 311;
const int FRIENDS_INDICATOR = 105;
const int WIPE = 900;
// In the order of their slide-in delays; the first six choose table positions 0 to 5.
const int BUTTON_IDS[c_menu_online_main::BUTTON_COUNT] = {150, 151, 152, 153, 155, 156, LEAVE_BUTTON,
                                                          OPTIONS_BUTTON, QUIT_BUTTON};
const int SUB_SCREEN_BUTTONS = 6;
// The sound of good news.
const int NOTICE_SOUND = 8;

// Indexed by position, and the order is relied on elsewhere: BUTTON_IDS maps its first six buttons
// to entries 0 to 5, beside_gains names positions by number, and the header texts are keyed
// "header_0", "header_1" and so on. Moving an entry means changing all of these. Entries from 6 on
// have no button here and are reached through show_sub_screen.
const menu_screen_id SUB_SCREENS[c_menu_online_main::POSITION_COUNT] = {
    MENU_ONLINE_COMPLEX,  MENU_ONLINE_CLUB,     MENU_ONLINE_FORMATION, MENU_ONLINE_COLLECTION, MENU_FRIENDS,
    MENU_ONLINE_LOBBIES,  MENU_ONLINE_TEAM,     MENU_ONLINE_DOCTORS,   MENU_ONLINE_TRAINERS,   MENU_ONLINE_COACHES,
    MENU_ONLINE_SPONSORS, MENU_ONLINE_STADION, MENU_ONLINE_COMMERCE};

// The club, formation, friends and lobby screens have the gains beside them, the others the
// money.
bool beside_gains(int position)
{
    return position == 1 || position == 2 || position == 4 || position == 5;
}

// A null panel, a missing child or a child that is not a text control is passed over silently.
void set_child_text(c_control* panel, int id, const QNVString& text)
{
    if (c_ctrl_text* child = panel ? dynamic_cast<c_ctrl_text*>(panel->find_control(id, false)) : nullptr)
        child->set_text(text);
}
} // namespace

c_menu_online_main::c_menu_online_main()
    : c_menu_screen("online_main")
{
}

menu_screen_id c_menu_online_main::sub_screen_id(int position)
{
    // MENU_SCREEN_COUNT stands for "no such screen", so callers must test for it before using the
    // id.
    return position >= 0 && position < POSITION_COUNT ? SUB_SCREENS[position] : MENU_SCREEN_COUNT;
}

c_ctrl_window* c_menu_online_main::get_sub_screen(int position) const
{
    // Out-of-range positions give null, which close_sub_screen and open_allows_leave both read as
    // nothing being open that could object.
    return position >= 0 && position < POSITION_COUNT ? m_sub_screens[position] : nullptr;
}

void c_menu_online_main::set_sub_screen(int position, c_ctrl_window* screen)
{
    if (position >= 0 && position < POSITION_COUNT)
        m_sub_screens[position] = screen;
}

bool c_menu_online_main::bind_controls()
{
    // The other methods use these controls without null checks once is_loaded() holds, so a
    // missing control has to fail the binding here.
    if (!bind(m_top_bar, TOP_BAR) || !bind(m_side_panel, SIDE_CLUB) || !bind(m_money_side, SIDE_BUILDINGS) ||
        !bind(m_gains_panel, GAINS_PANEL) || !bind(m_money_panel, MONEY_PANEL) || !bind(m_header, HEADER) ||
        !bind(m_club_name, CLUB_NAME) || !bind(m_manual_button, MANUAL_BUTTON))
        return false;
    for (int i = 0; i < BUTTON_COUNT; ++i)
        if (!bind(m_buttons[i], BUTTON_IDS[i]))
            return false;
    if (!bind(m_friends_indicator, FRIENDS_INDICATOR) || !bind(m_wipe, WIPE))
        return false;
    c_menu_state* state = menu_state();
    // A screen that cannot be found leaves a null slot and does not fail the binding; its position
    // can still be selected, but then nothing opens.
    for (int position = 0; position < POSITION_COUNT; ++position)
        m_sub_screens[position] = state ? state->get_screen(SUB_SCREENS[position]) : nullptr;
    return true;
}

// ---- enabling

void c_menu_online_main::enable()
{
    // m_buttons_enabled mirrors the state of the buttons, so repeated calls do nothing. Switching
    // a button directly would put the two out of step.
    if (!is_loaded() || m_buttons_enabled)
        return;
    for (c_control* button : m_buttons)
        button->set_enabled(true);
    m_manual_button->set_enabled(true);
    m_buttons_enabled = 1;
}

void c_menu_online_main::disable()
{
    if (!is_loaded() || !m_buttons_enabled)
        return;
    for (c_control* button : m_buttons)
        button->set_enabled(false);
    m_manual_button->set_enabled(false);
    m_buttons_enabled = 0;
}

// ---- opening and closing

void c_menu_online_main::start_frame_animation(bool opening)
{
    set_start_time(0.0f);
    slide_hub_frame(opening, m_buttons, BUTTON_COUNT, m_top_bar, {m_side_panel, m_money_side}, m_wipe);
}

void c_menu_online_main::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    refresh_club_panels();
    keep_friends_connected();
    // The last position outlives a close, so the hub reopens where the user was; after
    // leave_club_area it is NO_POSITION and the complex comes first.
    select_sub_screen(m_last_position == NO_POSITION ? POSITION_COMPLEX : m_last_position);
    start_frame_animation(true);
    c_ctrl_window::open();
}

// The sub-screen is not closed here. With animation it stays up until the wipe reports that it
// covers the area, and on_notify closes it then.
void c_menu_online_main::close(bool animate)
{
    if (!is_initialized())
        return;
    if (animate && is_loaded())
        start_frame_animation(false);
    c_ctrl_window::close(animate);
}

void c_menu_online_main::on_notify(c_control* control)
{
    // The wipe has covered the sub-screen's area: the sub-screen closes behind it, and the
    // screens that remember rows and tabs forget them for the area's next opening.
    if (control == m_wipe && m_wipe->get_mode() == c_ctrl_wipe::MODE_ON)
    {
        close_sub_screen(m_current_position);
        reset_sub_screens();
    }
}

void c_menu_online_main::reset_sub_screens()
{
    for (c_ctrl_window* screen : m_sub_screens)
        if (menu_area_reset* view = dynamic_cast<menu_area_reset*>(screen))
            view->reset();
}

// ---- sub-screens

void c_menu_online_main::show_sub_screen(int position)
{
    select_sub_screen(position);
}

void c_menu_online_main::select_sub_screen(int position)
{
    if (!is_loaded() || position < 0 || position >= POSITION_COUNT)
        return;
    // Selecting the open position again does nothing, except for the lobbies: with 5 current and 5
    // requested, the screen is closed and opened afresh.
    if (position == m_current_position && position != POSITION_LOBBIES)
        return;
    if (!close_sub_screen(m_current_position))
    {
        // The refused request is kept and the old sub-screen stays current. There is one slot, so
        // a later refused request replaces this one.
        m_pending_action = position;
        return;
    }
    c_ctrl_window* screen = m_sub_screens[position];
    if (screen)
        screen->open();
    m_current_position = position;
    m_last_position = position;
    m_pending_action = PENDING_NONE;
    // Exactly one of the two side panels shows: position 4 shows m_side_panel and hides
    // m_money_side, position 6 the reverse.
    m_side_panel->set_visible(beside_gains(position));
    m_money_side->set_visible(!beside_gains(position));
    m_header->set_text(get_window_text(QNVString("header_") + QNVString::FromInt(position)));
}

// Returns false only when the screen itself refuses; a missing screen counts as closed.
// m_current_position is cleared on success, without which select_sub_screen would take the
// position for still open and return early.
bool c_menu_online_main::close_sub_screen(int position)
{
    c_ctrl_window* screen = is_loaded() ? get_sub_screen(position) : nullptr;
    if (!screen)
    {
        if (position == m_current_position)
            m_current_position = NO_POSITION;
        return true;
    }
    if (!screen->may_close())
        return false;
    screen->close(true);
    if (position == m_current_position)
        m_current_position = NO_POSITION;
    return true;
}

// Asks the open sub-screen whether it may close, without closing it. On refusal the given action
// is stored for resume_pending.
bool c_menu_online_main::open_allows_leave(int pending)
{
    c_ctrl_window* screen = get_sub_screen(m_current_position);
    if (screen && !screen->may_close())
    {
        m_pending_action = pending;
        return false;
    }
    return true;
}

void c_menu_online_main::leave_club_area()
{
    c_menu_state* state = menu_state();
    // The sub-screen is asked before anything is torn down, so a refusal leaves the friends
    // connection and the area untouched.
    if (!state || !open_allows_leave(PENDING_LEAVE))
        return;
    state->disconnect_friends();
    state->close_online_area();
    state->open_account_area();
    m_last_position = NO_POSITION;
    reset_sub_screens();
}

void c_menu_online_main::ask_quit()
{
    c_menu_state* state = menu_state();
    if (!state || !open_allows_leave(PENDING_QUIT))
        return;
    if (c_menu_main* main = state->screen<c_menu_main>(MENU_MAIN))
        main->open_quit(this);
}

// Carries out the request that a sub-screen held up. The steps ask the sub-screen again, so it
// must be ready to close by now, or the request is stored once more. Quit alone returns false;
// true does not prove that a switch or leave went through.
bool c_menu_online_main::resume_pending()
{
    switch (m_pending_action)
    {
    case PENDING_NONE:
        return true;
    case PENDING_LEAVE:
        leave_club_area();
        return true;
    case PENDING_QUIT:
        ask_quit();
        return false;
    // Any other value is a table position, so the PENDING_ constants must stay outside the range
    // of positions.
    default:
        select_sub_screen(m_pending_action);
        return true;
    }
}

// ---- input

void c_menu_online_main::on_click(c_control* control)
{
    if (!control)
        return;
    const int id = control->get_id();
    // The match goes by index, not by id arithmetic, because the ids have a gap: 155 is found at
    // index 4 and opens the friends screen, 156 at index 5 the lobbies.
    for (int i = 0; i < SUB_SCREEN_BUTTONS; ++i)
        if (id == BUTTON_IDS[i])
        {
            select_sub_screen(i);
            return;
        }
    c_menu_state* state = menu_state();
    switch (id)
    {
    case MANUAL_BUTTON:
        if (c_settings_manager* settings = state ? state->get_settings() : nullptr)
            settings->shell_open_path();
        break;
    case LEAVE_BUTTON:
        leave_club_area();
        break;
    case OPTIONS_BUTTON:
        if (c_menu_main* main = state ? state->screen<c_menu_main>(MENU_MAIN) : nullptr)
            main->open_options(this);
        break;
    case QUIT_BUTTON:
        ask_quit();
        break;
    default:
        break;
    }
}

// Undoes what show_notice locked, whatever the result was. Clearing m_notice_shown lets the next
// update look for another waiting notice.
void c_menu_online_main::on_modal_result(int)
{
    if (c_menu_state* state = menu_state())
        if (c_ctrl_window* main = state->get_screen(MENU_MAIN))
            main->enable_input(0);
    enable();
    m_notice_shown = 0;
}

// ---- per frame

void c_menu_online_main::update(int elapsed_ms)
{
    c_ctrl_window::update(elapsed_ms);
    c_menu_state* state = menu_state();
    if (!state || !is_loaded())
        return;
    if (c_menu_friends* panel = state->screen<c_menu_friends>(MENU_FRIENDS))
        panel->update_friends_button(m_friends_indicator);
    refresh_club_panels();
    c_network_client_friends& friends = state->get_friends_client();
    if (friends.was_closed_by_server())
    {
        // Clearing the flag after the request keeps the following frames from asking again; the
        // return skips notices, since the state is about to change.
        state->request_state_change(M3D_STATE_FORCED_EXIT);
        friends.clear_closed_by_server();
        return;
    }
    // Notices wait while one is showing, while another dialog is open, and while the hub is
    // closing.
    if (m_notice_shown == 0 && !get_modal_window() && !(get_state() & STATE_CLOSING))
        show_next_notice();
}

void c_menu_online_main::keep_friends_connected()
{
    c_menu_state* state = menu_state();
    if (!state)
        return;
    const QNVString location = get_window_text("location");
    c_network_client_friends& friends = state->get_friends_client();
    const int friends_state = friends.get_state();
    // Only a failed or ended connection is started anew; in any other state it is enough to send
    // the new location.
    if (friends_state == c_network_client_friends::state_failed ||
        friends_state == c_network_client_friends::state_ended)
        state->connect_friends(location);
    else
        friends.update_location(location);
}

void c_menu_online_main::refresh_club_panels()
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    if (!settings || !is_loaded())
        return;
    const c_account_data& club = settings->m_own_club;
    const int gains[5] = {club.score_gained, club.won_gained, club.lost_gained, club.drawn_gained,
                          club.credits_gained};
    // The index doubles as the child's control id, so the order of gains must match the panel: 0
    // is the score, 4 the credits. A gain of 0 shows the "no value" text.
    for (int i = 0; i < 5; ++i)
        set_child_text(m_gains_panel, i,
                       gains[i] != 0 ? QNVString::FromInt(gains[i]) : get_text("prop_novalue", "male"));
    if (c_ctrl_text* points = dynamic_cast<c_ctrl_text*>(m_gains_panel->find_control(0, false)))
        points->set_text_color(club.lacks_competition_score() ? SCREEN_WHITE : SCREEN_ERROR_RED);
    set_child_text(m_money_panel, 0, QNVString("+") + QNVString::FromInt(club.get_total_ep()));
    set_child_text(m_money_panel, 1, QNVString::FromInt(club.credits));
    m_club_name->set_text(club.account_name);
}

// ---- notices

void c_menu_online_main::show_next_notice()
{
    // Shows at most one notice per call, in the order of the branches. Flags are cleared in the
    // account data before the notice is shown, so a notice with empty texts is used up too and the
    // next frame moves on to the one after it.
    c_menu_state* state = menu_state();
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    if (!settings)
        return;
    c_account_data& club = settings->m_own_club;
    const SoccerDatabase& names = settings->m_database;
    const QNVString league = names.GetLeagueName(club.rank, club.ecrdcnt);
    auto texts = [&](const char* header_key, const char* body_key, QNVString& header, QNVString& body) {
        header = get_window_text(header_key);
        body = get_window_text(body_key);
        header.Replace("#rank", league);
        body.Replace("#rank", league);
    };
    QNVString header;
    QNVString body;
    if (settings->take_first_visit_flag())
    {
        show_notice(settings->m_motd_header, settings->m_motd_text, 0, false);
    }
    else if (settings->take_competition_notice())
    {
        texts("noscore_header", "noscore_body", header, body);
        // With rank 20, #rank becomes the league name for 20 and #next the name looked up for 30.
        const QNVString next = names.GetLeagueName(club.rank + 10, club.ecrdcnt);
        header.Replace("#next", next);
        body.Replace("#next", next);
        show_notice(header, body, 1, false);
    }
    else if (club.maflag == 1)
    {
        club.maflag = 0;
        show_notice(get_window_text("matchabort_header"), get_window_text("matchabort_body"), 1, false);
    }
    else if (club.new_elite_notice)
    {
        club.new_elite_notice = 0;
        texts("newelite_header", "newelite_body", header, body);
        show_notice(header, body, 2, true);
    }
    else if (club.new_league_notice)
    {
        club.new_league_notice = 0;
        texts("newrank_header", "newrank_body", header, body);
        show_notice(header, body, 2, true);
    }
    else if (club.new_star_notice)
    {
        club.new_star_notice = 0;
        texts("newstar_header", "newstar_body", header, body);
        body.Replace("#stars", names.GetStarsName(club.rank));
        show_notice(header, body, 2, true);
    }
}

void c_menu_online_main::show_notice(const QNVString& header, const QNVString& body, int style, bool sound)
{
    c_menu_state* state = menu_state();
    c_menu_online_message* message = state ? state->screen<c_menu_online_message>(MENU_ONLINE_MESSAGE) : nullptr;
    // A notice without texts is not shown; the next one may come at once.
    if (!message || header.IsEmpty() || body.IsEmpty())
        return;
    // Set only after the checks above, so a skipped notice leaves neither the buttons locked nor
    // m_notice_shown stuck at 1. Everything locked from here on is released in on_modal_result,
    // which is why the message is given this window as its owner.
    m_notice_shown = 1;
    message->show_message(header, body, style);
    if (c_ctrl_window* main = state->get_screen(MENU_MAIN))
        main->disable_input();
    disable();
    if (sound)
        if (c_sound_manager* sounds = state->get_sound_manager())
            sounds->play(NOTICE_SOUND);
    message->show_modal(this);
}
