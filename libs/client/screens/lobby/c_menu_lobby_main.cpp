/*
 * Drives a visit to a lobby: a column of buttons switches the sub-screens, and a mode decides
 * which modal dialog is up and where the visit leads next. update_mode runs with each frame; when
 * idle it reads the lobby client's challenge record and opens the matching dialog through
 * set_mode, and on_modal_result turns the dialog's result into the next mode. A dialog mode takes
 * effect only if its dialog could be shown, so callers that depend on it compare m_mode
 * afterwards. The flags m_match_started and m_logoff_due carry decisions over to a later idle
 * frame.
 */
#include "libs/client/screens/lobby/c_menu_lobby_main.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_wipe.h"
#include "libs/client/network/c_network_client_friends.h"
#include "libs/client/screens/common/area_frame_parts.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/friends/c_menu_friends.h"
#include "libs/client/screens/lobby/c_menu_lobby_chat.h"
#include "libs/client/screens/lobby/c_menu_lobby_players.h"
#include "libs/client/screens/lobby/c_menu_lobby_powerchips.h"
#include "libs/client/screens/lobby/c_menu_lobby_status.h"
#include "libs/client/screens/lobby/c_menu_lobby_tabs.h"
#include "libs/client/screens/main/c_menu_main.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/gamedata/lobby/c_lobby_entry.h"
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    TOP_BAR = 100,
    EVENT_SIDE = 160,
    GAINS_PANEL = 161,
    TRADE_SIDE = 165,
    MONEY_PANEL = 166,
    TITLE = 800,
    FRIENDS = 105,
    WIPE = 900,
    LOGOFF = 350
};
// The sub-screen buttons in the order of their indexes, then log-off.
const int BUTTON_IDS[c_menu_lobby_main::BUTTON_COUNT] = {150, 151, 152, 153, 155, 156, 157, 158, 159, LOGOFF};
// These index BUTTON_IDS, SUB_SCREENS, m_buttons and m_sub_screens alike, so the lists must keep
// one order. The ids have a gap: button 155 has index 4, SUB_PRIZES, and opens MENU_LOBBY_PRICE.
enum
{
    SUB_CHAT = 0,
    SUB_GAMES = 1,
    SUB_SCHEDULE = 2,
    SUB_SCOREBOARD = 3,
    SUB_PRIZES = 4,
    SUB_INSPECT = 5,
    SUB_FRIENDS = 6,
    SUB_POWERCHIPS = 7,
    SUB_FORMATION = 8
};
const menu_screen_id SUB_SCREENS[c_menu_lobby_main::SUB_SCREEN_COUNT] = {
    MENU_LOBBY_CHAT,  MENU_LOBBY_GAMES,   MENU_LOBBY_SCHEDULE,   MENU_LOBBY_SCOREBOARD,  MENU_LOBBY_PRICE,
    MENU_LOBBY_INSPECT, MENU_FRIENDS,     MENU_LOBBY_POWERCHIPS, MENU_ONLINE_FORMATION};
// Played for an incoming challenge and for an incoming trade request.
const int GAME_START_SOUND = 7;
// The log-off button's index in the button row.
const int LOGOFF_INDEX = c_menu_lobby_main::BUTTON_COUNT - 1;
// The column's step from one button to the next, and the log-off button's extra gap.
const int COLUMN_STEP = 40, LOGOFF_GAP = 10;
} // namespace

c_menu_lobby_main::c_menu_lobby_main()
    : c_menu_screen("lobby_main")
{
}

menu_screen_id c_menu_lobby_main::sub_screen_id(int index)
{
    // MENU_SCREEN_COUNT stands for "no screen", as it does in mode_dialog.
    return index >= 0 && index < SUB_SCREEN_COUNT ? SUB_SCREENS[index] : MENU_SCREEN_COUNT;
}

c_ctrl_window* c_menu_lobby_main::get_sub_screen(int index) const
{
    return index >= 0 && index < SUB_SCREEN_COUNT ? m_sub_screens[index] : nullptr;
}

bool c_menu_lobby_main::bind_controls()
{
    if (!bind(m_top_bar, TOP_BAR) || !bind(m_event_side, EVENT_SIDE) || !bind(m_gains_panel, GAINS_PANEL) ||
        !bind(m_trade_side, TRADE_SIDE) || !bind(m_money_panel, MONEY_PANEL) || !bind(m_title, TITLE) ||
        !bind(m_friends, FRIENDS) || !bind(m_wipe, WIPE))
        return false;
    for (int i = 0; i < BUTTON_COUNT; ++i)
    {
        if (!bind(m_buttons[i], BUTTON_IDS[i]))
            return false;
        // Taken before lay_out_column first moves a button; these heights bring the column back
        // after a trade lobby has closed it up.
        m_script_y[i] = m_buttons[i]->get_y();
    }
    c_menu_state* state = menu_state();
    // A screen that is not there leaves a null entry, which open_sub_screen and close_sub_screen
    // both test for.
    for (int i = 0; i < SUB_SCREEN_COUNT; ++i)
        m_sub_screens[i] = state ? state->get_screen(SUB_SCREENS[i]) : nullptr;
    // The trade collection beside the chat quotes its cards into the chat's input.
    auto* chat = state ? state->screen<c_menu_lobby_chat>(MENU_LOBBY_CHAT) : nullptr;
    // The callback holds the bare chat pointer, so the chat screen must live as long as the
    // callback can be called.
    if (chat && m_links.quote_collection_into)
        m_links.quote_collection_into([chat](const QNVString& quote) { chat->append_input(quote); });
    return true;
}

c_network_client_lobby* c_menu_lobby_main::lobby() const
{
    c_menu_state* state = menu_state();
    return state ? &state->get_lobby_client() : nullptr;
}

QNVString c_menu_lobby_main::own_name() const
{
    c_settings_manager* settings = get_settings();
    return settings ? settings->m_own_club.account_name : QNVString();
}

// open() does not clear these flags, so opening the screen again within a visit neither repeats
// the welcome nor forgets that a match was started. Whoever begins a new visit has to call this.
void c_menu_lobby_main::reset()
{
    m_welcome_posted = 0;
    m_match_started = 0;
    m_logoff_due = 0;
}

// ---- enabling

void c_menu_lobby_main::enable()
{
    if (!is_loaded() || m_buttons_enabled)
        return;
    // The log-off button is switched on with the others; the next update_logoff_button() sets it
    // by the lobby's own rules.
    for (c_control* button : m_buttons)
        button->set_enabled(true);
    m_buttons_enabled = 1;
}

void c_menu_lobby_main::disable()
{
    if (!is_loaded() || !m_buttons_enabled)
        return;
    for (c_control* button : m_buttons)
        button->set_enabled(false);
    m_buttons_enabled = 0;
}

// ---- opening and closing

void c_menu_lobby_main::start_frame_animation(bool opening)
{
    // Time starts again from zero so that the slide runs from its beginning in either direction.
    set_start_time(0.0f);
    reset_timer();
    slide_hub_frame(opening, m_buttons, BUTTON_COUNT, m_top_bar, {m_event_side, m_trade_side}, m_wipe);
}

void c_menu_lobby_main::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    c_menu_state* state = menu_state();
    // The screens that share the lobby are reset before the first sub-screen opens, so they do not
    // start with the state of an earlier visit.
    if (auto* status = state->screen<c_menu_lobby_status>(MENU_LOBBY_STATUS))
        status->reset();
    if (auto* chat = state->screen<c_menu_lobby_chat>(MENU_LOBBY_CHAT))
        chat->reset();
    if (auto* players = state->screen<c_menu_lobby_players>(MENU_LOBBY_PLAYERS))
        players->reset();
    if (auto* tabs = state->screen<c_menu_lobby_tabs>(MENU_LOBBY_TABS))
        tabs->reset();
    if (auto* chips = state->screen<c_menu_lobby_powerchips>(MENU_LOBBY_POWERCHIPS))
        chips->reset();
    if (m_links.reset_trade_panels)
        m_links.reset_trade_panels();
    lay_out_buttons();
    // This also closes whatever sub-screen was still current, since select_sub_screen closes
    // m_current first.
    select_sub_screen(SUB_CHAT);
    // Posts the welcome at once; the rest of the entering work waits for the next update_mode,
    // which then goes on to idle.
    set_mode(MODE_ENTERING);
    m_animations_allowed = 1;
    start_frame_animation(true);
    c_menu_screen::open();
}

void c_menu_lobby_main::close(bool animate)
{
    if (!is_initialized())
        return;
    // Set directly instead of through set_mode, as no action belongs to it. update_mode has no
    // case for this mode, so the closing screen starts no more dialogs.
    m_mode = MODE_CLOSED;
    if (animate && is_loaded())
        start_frame_animation(false);
    c_menu_screen::close(animate);
}

void c_menu_lobby_main::on_notify(c_control* control)
{
    // The wipe has covered the sub-screens' area: the open one closes behind it.
    if (control == m_wipe && m_wipe->get_mode() == c_ctrl_wipe::MODE_ON)
        close_sub_screen(m_current);
}

void c_menu_lobby_main::lay_out_buttons()
{
    c_network_client_lobby* client = lobby();
    if (!client)
        return;
    c_control* games = m_buttons[SUB_GAMES];
    c_control* schedule = m_buttons[SUB_SCHEDULE];
    c_control* scoreboard = m_buttons[SUB_SCOREBOARD];
    c_control* chips = m_buttons[SUB_POWERCHIPS];
    c_control* formation = m_buttons[SUB_FORMATION];
    switch (client->get_lobby_kind())
    {
    // Neither schedule nor scoreboard is shown here, so the power chips and the formation move up
    // by one place of 38: to 76 and 114 instead of the 114 and 152 of an event lobby.
    case c_network_client_lobby::kFreePlay:
        games->set_visible(true);
        schedule->set_visible(false);
        scoreboard->set_visible(false);
        chips->set_visible(true);
        chips->set_position(0, 76);
        formation->set_visible(true);
        formation->set_position(0, 114);
        break;
    case c_network_client_lobby::kTournament:
    case c_network_client_lobby::kCompetition:
    {
        // Exactly one of schedule and scoreboard is visible, so the two kinds can share the
        // positions of the buttons below.
        const bool tournament = client->get_lobby_kind() == c_network_client_lobby::kTournament;
        games->set_visible(true);
        schedule->set_visible(tournament);
        scoreboard->set_visible(!tournament);
        chips->set_visible(true);
        chips->set_position(0, 114);
        formation->set_visible(true);
        formation->set_position(0, 152);
        m_event_side->set_visible(true);
        m_trade_side->set_visible(false);
        break;
    }
    case c_network_client_lobby::kTrade:
        games->set_visible(false);
        schedule->set_visible(false);
        scoreboard->set_visible(false);
        chips->set_visible(false);
        formation->set_visible(false);
        m_event_side->set_visible(false);
        m_trade_side->set_visible(true);
        break;
    default:
        break;
    }
    // Has to be decided before lay_out_column, which gives a hidden button no place in the trade
    // column.
    m_buttons[SUB_PRIZES]->set_visible(client->get_prize_type() != 0);
    lay_out_column(client->get_lobby_kind() == c_network_client_lobby::kTrade);
}

void c_menu_lobby_main::lay_out_column(bool trade)
{
    // The order from top to bottom. In a trade lobby the visible ones close up under the chat
    // button; in the other kinds each returns to its bound height.
    const int below_chat[] = {SUB_PRIZES, SUB_INSPECT, SUB_FRIENDS, LOGOFF_INDEX};
    int y = m_script_y[SUB_CHAT];
    for (int index : below_chat)
    {
        c_control* button = m_buttons[index];
        if (!trade)
            button->set_position(button->get_x(), m_script_y[index]);
        else if (button->is_visible())
        {
            // With the chat button at 100 and no prizes, inspect goes to 140, friends to 180 and
            // log-off to 180 + 40 + 10 = 230.
            y += index == LOGOFF_INDEX ? COLUMN_STEP + LOGOFF_GAP : COLUMN_STEP;
            button->set_position(button->get_x(), y);
        }
    }
}

// ---- sub-screens

void c_menu_lobby_main::select_sub_screen(int index)
{
    if (!is_loaded())
        return;
    // The old sub-screen must close before the new one opens, because both may use the same
    // companion screens: closing afterwards would take away the tabs or the status just opened.
    // Choosing the current one again closes and reopens it.
    close_sub_screen(m_current);
    open_sub_screen(index);
    m_current = index;
    if (c_network_client_lobby* client = lobby())
        m_title->set_text(client->get_lobby_name());
}

void c_menu_lobby_main::open_sub_screen(int index)
{
    if (index < 0 || index >= SUB_SCREEN_COUNT)
        return;
    c_menu_state* state = menu_state();
    c_ctrl_window* screen = m_sub_screens[index];
    if (screen)
        screen->open();
    // Friends and formation open without companions, the power chips with the status alone; the
    // remaining sub-screens get the tabs and a second companion that depends on the lobby kind.
    if (index == SUB_FRIENDS || index == SUB_FORMATION)
        return;
    c_ctrl_window* status = state->get_screen(MENU_LOBBY_STATUS);
    if (index == SUB_POWERCHIPS)
    {
        if (status)
            status->open();
        return;
    }
    c_ctrl_window* tabs = state->get_screen(MENU_LOBBY_TABS);
    // Without a client the kind is -1, which matches neither branch, so no companion opens.
    const int kind = lobby() ? lobby()->get_lobby_kind() : -1;
    // The test is a range, so a new kind placed between free play and competition would get the
    // tabs and the status too.
    if (kind >= c_network_client_lobby::kFreePlay && kind <= c_network_client_lobby::kCompetition)
    {
        if (tabs)
            tabs->open();
        if (status)
            status->open();
    }
    else if (kind == c_network_client_lobby::kTrade)
    {
        if (tabs)
            tabs->open();
        if (c_ctrl_window* card_info = state->get_screen(MENU_TRADE_CARDINFO))
            card_info->open();
    }
}

void c_menu_lobby_main::close_sub_screen(int index)
{
    if (index < 0 || index >= SUB_SCREEN_COUNT)
        return;
    c_menu_state* state = menu_state();
    if (c_ctrl_window* screen = m_sub_screens[index])
        screen->close(true);
    // Which companions are up depends on the sub-screen and the lobby kind, so the three are tried
    // in turn. The state test keeps one that is already closed from being closed again.
    const menu_screen_id companions[] = {MENU_LOBBY_TABS, MENU_LOBBY_STATUS, MENU_TRADE_CARDINFO};
    for (menu_screen_id id : companions)
        if (c_ctrl_window* screen = state->get_screen(id))
            if (!(screen->get_state() & STATE_CLOSED))
                screen->close(true);
}

// ---- input

void c_menu_lobby_main::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    const int id = control->get_id();
    // Log-off is in BUTTON_IDS but has no sub-screen, so the loop below, which stops at
    // SUB_SCREEN_COUNT, would never find it.
    if (id == LOGOFF)
    {
        set_mode(MODE_LOGOFF);
        return;
    }
    for (int i = 0; i < SUB_SCREEN_COUNT; ++i)
        if (id == BUTTON_IDS[i])
        {
            select_sub_screen(i);
            return;
        }
}

// ---- the mode

namespace
{
// The dialog each dialog mode shows.
menu_screen_id mode_dialog(int mode)
{
    // set_mode uses the answer to tell dialog modes from the others. A new dialog mode needs its
    // case here, or set_mode would merely store it and show nothing.
    switch (mode)
    {
    case c_menu_lobby_main::MODE_ERROR: return MENU_LOBBY_ERROR;
    case c_menu_lobby_main::MODE_CHALLENGE_RECEIVED: return MENU_LOBBY_CHALLENGE_RECEIVED;
    case c_menu_lobby_main::MODE_CHALLENGE_AUTO: return MENU_LOBBY_CHALLENGE_AUTO;
    case c_menu_lobby_main::MODE_CHALLENGE_STARTED: return MENU_LOBBY_CHALLENGE_STARTED;
    case c_menu_lobby_main::MODE_ROUND_SKIPPED: return MENU_LOBBY_CHALLENGE_SKIPPED;
    case c_menu_lobby_main::MODE_FINISHED: return MENU_LOBBY_FINISCHED;
    case c_menu_lobby_main::MODE_TRADE_RECEIVED: return MENU_TRADE_CHALLENGE_RECEIVED;
    case c_menu_lobby_main::MODE_TRADE_STARTED: return MENU_TRADE_CHALLENGE_STARTED;
    case c_menu_lobby_main::MODE_LOGOFF: return MENU_LOBBY_LOGOFF;
    default: return MENU_SCREEN_COUNT;
    }
}
} // namespace

bool c_menu_lobby_main::show_dialog(int mode, menu_screen_id dialog)
{
    // Only one dialog is modal at a time. One that is up (the options, the quit question)
    // keeps this one waiting: what called for it stays in the lobby client's record, and the
    // idle mode offers it again once that dialog has closed.
    c_menu_state* state = menu_state();
    c_ctrl_window* window = state ? state->get_screen(dialog) : nullptr;
    if (!window || get_modal_window())
        return false;
    if (c_menu_main* main = state->screen<c_menu_main>(MENU_MAIN))
        main->disable();
    // Undone when the mode becomes idle again, which enables both the main screen and this button
    // column.
    disable();
    // Changed only once it is certain that the dialog comes up, and before show_modal, so that
    // on_modal_result finds the mode that belongs to the dialog. After a refusal the old mode
    // remains.
    m_mode = mode;
    window->show_modal(this);
    return true;
}

void c_menu_lobby_main::set_mode(int mode)
{
    c_menu_state* state = menu_state();
    c_menu_main* main = state ? state->screen<c_menu_main>(MENU_MAIN) : nullptr;
    const menu_screen_id dialog = mode_dialog(mode);
    if (dialog != MENU_SCREEN_COUNT)
    {
        // Returns without touching m_mode itself; show_dialog has set it if the dialog is up.
        show_dialog(mode, dialog);
        return;
    }
    m_mode = mode;
    switch (mode)
    {
    case MODE_ENTERING:
        post_welcome();
        break;
    case MODE_IDLE:
        if (main)
            main->enable(false);
        enable();
        break;
    case MODE_MATCH:
        state->exit_to_state(M3D_STATE_GAME);
        break;
    case MODE_TRADE_AREA:
        if (main)
            main->enable(false);
        // The lobby client is not finished here, in contrast to leave(): going to trade does not
        // end the lobby visit on the client's side.
        state->close_lobby_area();
        state->open_trade_area();
        break;
    case MODE_TO_WORLD:
    case MODE_TO_CLUB:
        leave(mode);
        break;
    default:
        break;
    }
}

void c_menu_lobby_main::leave(int mode)
{
    c_menu_state* state = menu_state();
    // Both ways out end the client's lobby session before the area is closed and the next one
    // opened.
    if (c_network_client_lobby* client = lobby())
        client->finish(0, 0);
    // The dialog that led here disabled the main screen, and the idle mode that would enable it is
    // not entered on this way.
    if (c_menu_main* main = state->screen<c_menu_main>(MENU_MAIN))
        main->enable(false);
    state->close_lobby_area();
    if (mode == MODE_TO_WORLD)
        state->open_world_area();
    else
        state->open_online_area();
}

void c_menu_lobby_main::post_welcome()
{
    c_network_client_lobby* client = lobby();
    // One welcome per visit, until reset() clears the flag. Without a client the flag stays clear,
    // so a later call can still post.
    if (m_welcome_posted || !client)
        return;
    const bool prize = client->get_prize_type() != 0;
    QNVString text;
    switch (client->get_lobby_kind())
    {
    case c_network_client_lobby::kFreePlay:
        text = get_window_text("welcomefreeplay");
        break;
    case c_network_client_lobby::kTournament:
        // A tournament that has a lobby text of its own, or no prize, gets no welcome; a
        // competition below depends on the prize alone.
        if (client->get_lobby_text().IsEmpty() && prize)
            text = get_window_text("welcometournament");
        break;
    case c_network_client_lobby::kCompetition:
        if (prize)
            text = get_window_text("welcomecompetition");
        break;
    default:
        break;
    }
    text.Replace("#name", own_name());
    text.Replace("#lobby", client->get_lobby_name());
    text.Replace("#pricemin", QNVString::FromInt(client->get_price_minimum()));
    // A text left empty above adds no chat line, not even the header.
    if (!text.IsEmpty())
        if (LobbyChatList* chat = client->get_chat())
            chat->Add(get_window_text("welcomeheader"), text, true, false);
    // Set even if nothing was posted, so the choice of text is made once.
    m_welcome_posted = 1;
}

void c_menu_lobby_main::open_challenge(const QNVString& name, bool incoming)
{
    c_network_client_lobby* client = lobby();
    LobbyPlayerList* players = client ? client->get_players() : nullptr;
    // The user's own name and the name of someone no longer in the lobby both end here, without a
    // dialog or a request.
    LobbyPlayer* player = players && name != own_name() ? players->Find(name) : nullptr;
    if (!player)
        return;
    // Stored ahead of both branches, so the opponent's name is in place before a dialog opens.
    if (c_settings_manager* settings = get_settings())
        settings->m_opponent_club.account_name = player->name;
    c_menu_state* state = menu_state();
    if (incoming)
    {
        const int challenge = client->get_challenge()->state;
        // An incoming challenge is taken up in state 1, which shows the received dialog, or in
        // state 2, which shows the automatic one.
        if (challenge != 1 && challenge != 2)
            return;
        const int mode = challenge == 1 ? MODE_CHALLENGE_RECEIVED : MODE_CHALLENGE_AUTO;
        set_mode(mode);
        // Another modal dialog may have held this one back. The idle mode then calls again with
        // each frame, and without this return the sound would start every time although no dialog
        // appears.
        if (m_mode != mode)
            return;
        if (c_sound_manager* sound = state->get_sound_manager())
            sound->play(GAME_START_SOUND);
        return;
    }
    // For the user's own challenge the request goes first; if the client refuses it, no dialog
    // opens and the mode stays.
    if (client->challenge_player(name))
        set_mode(MODE_CHALLENGE_STARTED);
}

void c_menu_lobby_main::open_trade_request(const QNVString& name, bool incoming)
{
    c_network_client_lobby* client = lobby();
    LobbyPlayerList* players = client ? client->get_players() : nullptr;
    LobbyPlayer* player = players && name != own_name() ? players->Find(name) : nullptr;
    if (!player)
        return;
    if (c_settings_manager* settings = get_settings())
        settings->m_opponent_club.account_name = player->name;
    if (incoming)
    {
        set_mode(MODE_TRADE_RECEIVED);
        // The same guard as in open_challenge: no sound while the dialog is still held back.
        if (m_mode != MODE_TRADE_RECEIVED)
            return;
        if (c_sound_manager* sound = menu_state()->get_sound_manager())
            sound->play(GAME_START_SOUND);
        return;
    }
    // The waiting dialog appears only if the client has accepted the request.
    if (client->request_trade(name))
        set_mode(MODE_TRADE_STARTED);
}

void c_menu_lobby_main::end_challenge()
{
    c_network_client_lobby* client = lobby();
    const c_lobby_challenge& challenge = *client->get_challenge();
    // A skipped round has no opponent to answer, so its record is just cleared. This must happen
    // before the return to idle, which would find state 4 again and reopen the dialog.
    if (m_mode == MODE_ROUND_SKIPPED)
        client->clear_challenge();
    else if (!challenge.declined && !challenge.timed_out)
        client->cancel_challenge();
    set_mode(MODE_IDLE);
}

void c_menu_lobby_main::end_trade_request()
{
    c_network_client_lobby* client = lobby();
    const c_lobby_challenge& challenge = *client->get_challenge();
    // A request that was declined or has timed out is already over, so there is nothing left to
    // cancel.
    if (!challenge.declined && !challenge.timed_out)
        client->cancel_trade();
    set_mode(MODE_IDLE);
}

void c_menu_lobby_main::after_finish()
{
    c_network_client_lobby* client = lobby();
    LobbyPlayerList* players = client->get_players();
    LobbyPlayer* own = players ? players->Find(own_name()) : nullptr;
    const int kind = client->get_lobby_kind();
    // Stays false if the user is missing from the players list or the lobby is of another kind;
    // the closing dialog is then skipped. A competition also treats the waiting status as not
    // having played, a tournament does not.
    bool took_part = false;
    if (own && kind == c_network_client_lobby::kTournament)
        took_part = own->tournament.previous_status != kStatusNewInEvent;
    else if (own && kind == c_network_client_lobby::kCompetition)
        took_part = own->competition.previous_status != kStatusNewInEvent &&
                    own->competition.previous_status != kStatusWaiting;
    if (took_part)
        set_mode(MODE_FINISHED);
    else
        leave_after_finish();
}

void c_menu_lobby_main::leave_after_finish()
{
    c_network_client_lobby* client = lobby();
    // Read before clear_challenge() below drops the record. The member keeps the answer, because
    // the log-off dialog can be held back by another one and the idle mode must still know that it
    // is due.
    if (client->get_challenge()->logged_out != 0)
        m_logoff_due = 1;
    set_mode(m_logoff_due ? MODE_LOGOFF : MODE_IDLE);
    client->clear_challenge();
}

void c_menu_lobby_main::on_modal_result(int result)
{
    c_network_client_lobby* client = lobby();
    if (!client)
        return;
    // The mode tells which dialog has ended. A branch that goes straight to another dialog relies
    // on the ended one no longer being the modal window, since show_dialog refuses otherwise.
    switch (m_mode)
    {
    case MODE_ERROR:
        set_mode(MODE_TO_WORLD);
        break;
    case MODE_CHALLENGE_RECEIVED:
    case MODE_CHALLENGE_AUTO:
    case MODE_CHALLENGE_STARTED:
    case MODE_ROUND_SKIPPED:
        // Result 0 starts the match, except for a skipped round, where there is none to start and
        // it ends the challenge like 1 and 3.
        if (result == 0 && m_mode != MODE_ROUND_SKIPPED)
        {
            // Remembered beyond the match: the idle mode uses it to lead a user who was not active
            // in that match to the log-off.
            m_match_started = 1;
            set_mode(MODE_MATCH);
        }
        else if (result == 0 || result == 1 || result == 3)
            end_challenge();
        else if (result == 2)
            set_mode(MODE_ERROR);
        break;
    case MODE_FINISHED:
        if (result == 2)
            set_mode(MODE_ERROR);
        else if (result >= 0 && result <= 3)
            leave_after_finish();
        break;
    case MODE_TRADE_RECEIVED:
    case MODE_TRADE_STARTED:
        if (result == 0)
            set_mode(MODE_TRADE_AREA);
        else if (result == 1 || result == 3)
            end_trade_request();
        else if (result == 2)
            set_mode(MODE_ERROR);
        break;
    case MODE_LOGOFF:
        // No result returns to the lobby. 0 and 3 lead to the club's online area; 1, a cancelled
        // log-off, and 2, a failed one, lead to the world area.
        if (result == 0 || result == 3)
            set_mode(MODE_TO_CLUB);
        else if (result == 1 || result == 2)
            set_mode(MODE_TO_WORLD);
        break;
    default:
        break;
    }
}

// ---- per frame

void c_menu_lobby_main::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    c_menu_state* state = menu_state();
    if (!state || !is_loaded())
        return;
    c_network_client_friends& friends = state->get_friends_client();
    // Tested ahead of the mode, so a connection closed by the friends server ends the menus
    // whatever dialog is up. Clearing the mark keeps the next update from asking for the exit
    // again.
    if (friends.was_closed_by_server())
    {
        state->exit_to_state(M3D_STATE_FORCED_EXIT);
        friends.clear_closed_by_server();
        return;
    }
    update_mode();
}

void c_menu_lobby_main::update_mode()
{
    c_network_client_lobby* client = lobby();
    c_menu_state* state = menu_state();
    switch (m_mode)
    {
    case MODE_ENTERING:
    {
        c_network_client_friends& friends = state->get_friends_client();
        const int friends_state = friends.get_state();
        // A friends connection that is still usable is just told the new location; one that failed
        // or ended is set up again with the lobby's name.
        if (friends_state != c_network_client_friends::state_failed &&
            friends_state != c_network_client_friends::state_ended)
            friends.update_location(client->get_lobby_name());
        else
            state->connect_friends(client->get_lobby_name());
        update_logoff_button();
        set_mode(MODE_IDLE);
        break;
    }
    case MODE_IDLE:
    {
        // A power chip refused or not applied leaves the lobby; one in progress holds the rest.
        if (auto* chips = state->screen<c_menu_lobby_powerchips>(MENU_LOBBY_POWERCHIPS))
        {
            const int phase = chips->get_phase();
            if (phase == c_menu_lobby_powerchips::PHASE_LEAVE)
            {
                set_mode(MODE_LOGOFF);
                return;
            }
            if (phase != c_menu_lobby_powerchips::PHASE_IDLE)
                return;
        }
        // The line-up's save or its message is pending in the formation screen.
        if (m_links.formation_pending && m_links.formation_pending())
            return;
        // The ban and the failed connection come before the challenge record, so no challenge or
        // trade is opened in a lobby that is already lost.
        if (client->check_banned(true))
        {
            set_mode(MODE_ERROR);
            return;
        }
        if (client->get_state() == c_network_client_lobby::kFailed)
        {
            set_mode(MODE_ERROR);
            refresh_lobby(true);
            return;
        }
        // Back from a match the user only watched, or told by the event's end to go: the
        // log-off dialog (offered again while another dialog keeps it waiting).
        if (m_logoff_due || (m_match_started && !state->user_was_active_in_match()))
        {
            set_mode(MODE_LOGOFF);
            refresh_lobby(true);
            return;
        }
        const c_lobby_challenge& challenge = *client->get_challenge();
        // 1 and 2 are incoming challenges, 4 is a skipped round, 5 the end of the event and 7 a
        // trade request. Other values, 0 among them, start nothing.
        switch (challenge.state)
        {
        case 1:
        case 2:
            open_challenge(challenge.opponent, true);
            break;
        case 4:
            set_mode(MODE_ROUND_SKIPPED);
            break;
        case 5:
            after_finish();
            break;
        case 7:
            open_trade_request(challenge.opponent, true);
            break;
        default:
            break;
        }
        refresh_lobby(true);
        break;
    }
    case MODE_CHALLENGE_RECEIVED:
    case MODE_CHALLENGE_AUTO:
    case MODE_CHALLENGE_STARTED:
    case MODE_TRADE_RECEIVED:
    case MODE_TRADE_STARTED:
        if (client->check_banned(true))
        {
            set_mode(MODE_ERROR);
            return;
        }
        // The lists and club values keep running behind the dialog. The log-off button is left out
        // because show_dialog has disabled the whole column.
        refresh_lobby(false);
        break;
    case MODE_ROUND_SKIPPED:
    case MODE_FINISHED:
    case MODE_MATCH:
        refresh_lobby(false);
        break;
    default:
        break;
    }
}

void c_menu_lobby_main::refresh_lobby(bool with_logoff_button)
{
    c_menu_state* state = menu_state();
    if (auto* chat = state->screen<c_menu_lobby_chat>(MENU_LOBBY_CHAT))
        chat->update_list(false);
    if (auto* players = state->screen<c_menu_lobby_players>(MENU_LOBBY_PLAYERS))
        players->update_list(false);
    if (auto* friends = state->screen<c_menu_friends>(MENU_FRIENDS))
        friends->update_friends_button(m_friends);
    refresh_club_panels();
    if (with_logoff_button)
        update_logoff_button();
}

void c_menu_lobby_main::set_value_text(c_control* panel, int child, int value)
{
    // A missing panel, or a child that is not a text, is passed over silently.
    c_ctrl_text* text = panel ? dynamic_cast<c_ctrl_text*>(panel->find_control(child, false)) : nullptr;
    if (!text)
        return;
    // Zero is written as the "no value" text, other numbers as they are, so a loss of 3 reads -3.
    text->set_text(value != 0 ? QNVString::FromInt(value) : get_text("prop_novalue", "male"));
}

void c_menu_lobby_main::refresh_club_panels()
{
    c_settings_manager* settings = get_settings();
    if (!settings || !is_loaded())
        return;
    const c_account_data& club = settings->m_own_club;
    // The position in this array is also the id of the child in the gains panel, 0 to 4, so the
    // order must follow the window.
    const int gains[5] = {club.score_gained, club.won_gained, club.lost_gained, club.drawn_gained,
                          club.credits_gained};
    for (int i = 0; i < 5; ++i)
        set_value_text(m_gains_panel, i, gains[i]);
    if (c_ctrl_text* points = dynamic_cast<c_ctrl_text*>(m_gains_panel->find_control(0, false)))
        points->set_text_color(club.lacks_competition_score() ? SCREEN_WHITE : SCREEN_ERROR_RED);
    if (c_ctrl_text* ep = dynamic_cast<c_ctrl_text*>(m_money_panel->find_control(0, false)))
        ep->set_text(QNVString("+") + QNVString::FromInt(club.get_total_ep()));
    // Written as a plain number, so zero credits show as 0 and not as the "no value" text of the
    // gains. The total above always carries a plus sign: 12 reads +12.
    if (c_ctrl_text* credits = dynamic_cast<c_ctrl_text*>(m_money_panel->find_control(1, false)))
        credits->set_text(QNVString::FromInt(club.credits));
}

void c_menu_lobby_main::update_logoff_button()
{
    c_network_client_lobby* client = lobby();
    // While the column is disabled this does nothing; otherwise it could switch log-off back on
    // under an open dialog.
    if (!is_loaded() || !m_buttons_enabled || !client)
        return;
    c_control* button = m_buttons[BUTTON_COUNT - 1];
    c_lobby_entry* entry = client->get_lobby();
    LobbyPlayerList* players = client->get_players();
    const int kind = client->get_lobby_kind();
    // Free play, trade and lobbies without a free_flag let the user go at any time. The same holds
    // as long as the lobby entry or the players list is missing.
    if (!entry || entry->free_flag == 0 || !players || kind == c_network_client_lobby::kFreePlay ||
        kind == c_network_client_lobby::kTrade)
    {
        button->set_enabled(true);
        return;
    }
    LobbyPlayer* own = players->Find(own_name());
    bool enabled = false;
    if (kind == c_network_client_lobby::kCompetition)
    {
        const int phase = client->competition.phase;
        const LobbyTableEntry* standing = client->competition.standings.Find(own_name());
        // Before the start, after the end or without a place in the standings the user may go.
        // During play free_flag is the number of matches required: with 5, a record of 2 won, 1
        // drawn and 1 lost makes 4 and keeps the button off, and the fifth match frees it. Being
        // alone in the lobby or having a bye frees it as well.
        if (phase == kPhaseWaiting || phase == kPhaseOver || !standing)
            enabled = true;
        else if (!own)
            enabled = false;
        else
            enabled = standing->won + standing->drawn + standing->lost >= entry->free_flag || players->Count() == 1 ||
                      own->competition.status == kStatusBye;
    }
    else
    {
        // Here free_flag only switches the rule on; its size does not matter. A user missing from
        // the players list may go, whereas a running competition holds one who is still in its
        // standings.
        const int phase = client->tournament.phase;
        if (phase == kPhaseWaiting || phase == kPhaseOver || !own)
            enabled = true;
        else
            switch (own->tournament.status)
            {
            // The statuses listed hold the user in the tournament. One not listed, including any
            // added later, enables the button.
            case kStatusNew:
            case kStatusNewInEvent:
            case kStatusWaiting:
            case kStatusInRound:
            case kStatusWalkover:
            case kStatusNotAccepted:
            case kStatusWon:
                enabled = false;
                break;
            default:
                enabled = true;
                break;
            }
    }
    button->set_enabled(enabled);
}
