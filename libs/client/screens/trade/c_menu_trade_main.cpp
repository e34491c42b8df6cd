/*
 * Runs the trade area as a state machine around two sub-screens and several modal dialogs. open
 * shows the offer editor, and the first update brings the friends connection up to date and enters
 * STATE_TRADING, where the lobby client is polled. Opening a dialog blocks the main menu and the
 * buttons and sets m_state, which on_modal_result later uses to tell whose result has arrived.
 * enter carries out the work of a new state, including the two ways out: to the world list or to
 * the lobby.
 */
#include "libs/client/screens/trade/c_menu_trade_main.h"

#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_wipe.h"
#include "libs/client/network/c_network_client_friends.h"
#include "libs/client/screens/common/area_frame_parts.h"
#include "libs/client/screens/friends/c_menu_friends.h"
#include "libs/client/screens/main/c_menu_main.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/screens/trade/c_menu_trade_cardinfo.h"
#include "libs/client/screens/trade/c_menu_trade_comfirm.h"
#include "libs/client/screens/trade/c_menu_trade_exchange.h"
#include "libs/client/screens/trade/c_menu_trade_message.h"
#include "libs/client/screens/trade/c_menu_trade_offer.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
void set_child_text(c_control* panel, int id, const QNVString& text)
{
    // A child that is missing or is not a text control is skipped.
    if (c_ctrl_text* child = dynamic_cast<c_ctrl_text*>(panel->find_control(id, false)))
        child->set_text(text);
}
} // namespace

c_menu_trade_main::c_menu_trade_main()
    : c_menu_screen("trade_main")
{
}

bool c_menu_trade_main::bind_controls()
{
    if (!bind(m_top_bar, 100) || !bind(m_side_panel, 165) || !bind(m_figures, 166) || !bind(m_title, 800) ||
        !bind(m_offer_button, 150) || !bind(m_friends_button, 157) || !bind(m_leave_button, 350) ||
        !bind(m_friends_lamp, 105) || !bind(m_wipe, 900))
        return false;
    c_menu_state* state = menu_state();
    // Either pointer may be null without a menu state; the sub-screen methods check for that
    // before they open or close one.
    m_sub_screens[SUB_OFFER] = state ? state->get_screen(MENU_TRADE_OFFER) : nullptr;
    m_sub_screens[SUB_FRIENDS] = state ? state->get_screen(MENU_FRIENDS) : nullptr;
    return true;
}

c_network_client_lobby* c_menu_trade_main::lobby() const
{
    c_menu_state* state = menu_state();
    return state ? &state->get_lobby_client() : nullptr;
}

QNVString c_menu_trade_main::card_filter() const
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    // Without settings the language part is empty and the filter is ",ALL".
    return (settings ? settings->m_curlanguage : QNVString()) + ",ALL";
}

// ---- opening and closing

void c_menu_trade_main::start_frame_animation(bool opening)
{
    reset_timer();
    c_control* buttons[3] = {m_offer_button, m_friends_button, m_leave_button};
    slide_hub_frame(opening, buttons, 3, m_top_bar, {m_side_panel}, m_wipe);
}

void c_menu_trade_main::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    c_menu_state* state = menu_state();
    // The offer editor and the card info start empty for each trade. This comes before
    // show_sub_screen opens them.
    if (c_menu_trade_offer* offer = state ? state->screen<c_menu_trade_offer>(MENU_TRADE_OFFER) : nullptr)
        offer->reset();
    if (c_menu_trade_cardinfo* info =
            state ? state->screen<c_menu_trade_cardinfo>(MENU_TRADE_CARDINFO) : nullptr)
        info->clear();
    // show_sub_screen ignores the index that is already shown, so a leftover SUB_OFFER would keep
    // the editor from being opened again.
    m_sub = SUB_NONE;
    show_sub_screen(SUB_OFFER);
    // The friends connection is left to the first update, which sees STATE_OPENED and moves on to
    // STATE_TRADING.
    m_state = STATE_OPENED;
    m_animations_allowed = 1;
    start_frame_animation(true);
    refresh_club_figures();
    c_menu_screen::open();
}

void c_menu_trade_main::close(bool animate)
{
    if (!is_initialized())
        return;
    // Set before the animation starts, so update no longer polls the trade while the frame slides
    // out. The sub-screen is not closed here but in on_notify, when the wipe reports MODE_ON.
    m_state = STATE_CLOSED;
    if (animate && is_loaded())
        start_frame_animation(false);
    c_menu_screen::close(animate);
}

void c_menu_trade_main::on_notify(c_control* control)
{
    // The wipe has covered the work area: the sub-screen closes behind it.
    if (control == m_wipe && m_wipe->get_mode() == c_ctrl_wipe::MODE_ON)
    {
        close_sub_screen();
        if (c_menu_state* state = menu_state())
            if (c_menu_trade_offer* offer = state->screen<c_menu_trade_offer>(MENU_TRADE_OFFER))
                offer->reset();
    }
}

// ---- sub-screens

void c_menu_trade_main::close_sub_screen()
{
    if (m_sub == SUB_NONE)
        return;
    if (m_sub_screens[m_sub])
        m_sub_screens[m_sub]->close(true);
    // The card info belongs to the offer editor: show_sub_screen opens the two together and they
    // are closed together here.
    if (m_sub == SUB_OFFER)
        if (c_menu_state* state = menu_state())
            if (c_ctrl_window* info = state->get_screen(MENU_TRADE_CARDINFO))
                info->close(true);
    m_sub = SUB_NONE;
}

void c_menu_trade_main::show_sub_screen(int index)
{
    // The range check guards the m_sub_screens index, and a click on the button of the shown
    // sub-screen does nothing.
    if (!is_loaded() || index < 0 || index >= SUB_COUNT || index == m_sub)
        return;
    // Has to come before m_sub changes, because close_sub_screen uses m_sub to find what to close
    // and then sets it to SUB_NONE.
    close_sub_screen();
    if (index == SUB_OFFER)
        if (c_menu_state* state = menu_state())
            if (c_ctrl_window* info = state->get_screen(MENU_TRADE_CARDINFO))
                info->open();
    if (m_sub_screens[index])
        m_sub_screens[index]->open();
    m_sub = index;
    refresh_title();
}

void c_menu_trade_main::refresh_title()
{
    c_network_client_lobby* client = lobby();
    QNVString title = get_window_text("header");
    title.Replace("#name", client ? client->get_challenge()->opponent : QNVString());
    m_title->set_text(title);
}

void c_menu_trade_main::refresh_club_figures()
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    if (!settings || !is_loaded())
        return;
    // EP is shown with a plus sign, so 25 reads "+25"; credits are shown as the bare number. Child
    // 0 takes the EP and child 1 the credits.
    set_child_text(m_figures, 0, QNVString("+") + QNVString::FromInt(settings->m_own_club.get_total_ep()));
    set_child_text(m_figures, 1, QNVString::FromInt(settings->m_own_club.credits));
}

// ---- input and dialogs

void c_menu_trade_main::set_buttons(bool enabled)
{
    if (!is_loaded())
        return;
    m_offer_button->set_enabled(enabled);
    m_friends_button->set_enabled(enabled);
    m_leave_button->set_enabled(enabled);
}

// Pairs with enable_main_and_input. The states that open a dialog call this first, and
// STATE_TRADING and both ways out switch the input on again.
void c_menu_trade_main::disable_main_and_input()
{
    if (c_menu_state* state = menu_state())
        if (c_menu_main* main = state->screen<c_menu_main>(MENU_MAIN))
            main->disable();
    set_buttons(false);
}

void c_menu_trade_main::enable_main_and_input()
{
    if (c_menu_state* state = menu_state())
        if (c_menu_main* main = state->screen<c_menu_main>(MENU_MAIN))
            main->enable(false);
    set_buttons(true);
}

void c_menu_trade_main::show_message(const QNVString& header, const QNVString& body)
{
    c_menu_state* state = menu_state();
    c_menu_trade_message* message = state ? state->screen<c_menu_trade_message>(MENU_TRADE_MESSAGE) : nullptr;
    if (!message)
        return;
    // The caller sets m_state before it comes here, since the message's result is judged by that
    // state alone: STATE_MAX goes back to trading, STATE_TERMINATED leaves for the lobby.
    message->set_texts(header, body, 1);
    message->show_modal(this);
}

void c_menu_trade_main::show_max_message(int max)
{
    QNVString body = get_window_text("trade_max_body");
    body.Replace("#max", QNVString::FromInt(max));
    disable_main_and_input();
    m_state = STATE_MAX;
    show_message(get_window_text("trade_max_header"), body);
}

void c_menu_trade_main::show_confirm()
{
    c_menu_state* state = menu_state();
    c_network_client_lobby* client = lobby();
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    c_menu_trade_comfirm* dialog = state ? state->screen<c_menu_trade_comfirm>(MENU_TRADE_COMFIRM) : nullptr;
    // Leaves before the input is blocked or the state changes, so without the dialog the user can
    // simply go on trading.
    if (!dialog || !client || !settings)
        return;
    const int credits = settings->m_own_club.credits;
    const int price = client->trade.offer.get_his_items().price_total;
    QNVString body = get_window_text("trade_comfirm_body");
    body.Replace("#credits", QNVString::FromInt(credits));
    body.Replace("#price", QNVString::FromInt(price));
    // With 500 credits and a price of 120 the text shows 380 left. Only the partner's price counts
    // here, as that is what the own club pays.
    body.Replace("#left", QNVString::FromInt(credits - price));
    dialog->set_texts(get_window_text("trade_comfirm_header"), body);
    disable_main_and_input();
    m_state = STATE_CONFIRM;
    dialog->show_modal(this);
}

void c_menu_trade_main::enter(int state)
{
    // The state is stored before its work is done, so a result from a dialog opened below already
    // meets the new state in on_modal_result.
    m_state = state;
    c_menu_state* menus = menu_state();
    c_network_client_lobby* client = lobby();
    switch (state)
    {
        case STATE_TRADING: enable_main_and_input(); break;
        case STATE_EXCHANGE:
            disable_main_and_input();
            if (c_ctrl_window* exchange = menus ? menus->get_screen(MENU_TRADE_EXCHANGE) : nullptr)
                exchange->show_modal(this);
            break;
        case STATE_ERROR:
            disable_main_and_input();
            if (c_ctrl_window* error = menus ? menus->get_screen(MENU_LOBBY_ERROR) : nullptr)
                error->show_modal(this);
            break;
        case STATE_TERMINATED:
        {
            QNVString body = get_window_text("trade_terminated_body");
            body.Replace("#name", client ? client->get_challenge()->opponent : QNVString());
            disable_main_and_input();
            show_message(get_window_text("trade_terminated_header"), body);
            break;
        }
        // Used after a lobby error or a failed exchange. The lobby session is finished first, then
        // the input is given back and the areas are swapped.
        case STATE_TO_WORLD:
            if (client)
                client->finish(0, 0);
            enable_main_and_input();
            if (menus)
            {
                menus->close_trade_area();
                menus->open_world_area();
            }
            break;
        // Reached from the leave button, a terminated trade and a made exchange. The lobby client
        // is kept, unlike in STATE_TO_WORLD: only the trade is declined.
        case STATE_TO_LOBBY:
            if (client)
                client->decline_trade();
            enable_main_and_input();
            if (menus)
            {
                menus->close_trade_area();
                menus->open_lobby_area(false);
            }
            break;
        default: break;
    }
}

void c_menu_trade_main::finish_exchange()
{
    c_menu_state* state = menu_state();
    c_network_client_lobby* client = lobby();
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    // The trade is restarted from both clubs before the editor refreshes its lists, so the lists
    // are rebuilt on the restarted trade and not on the finished one.
    if (client && settings)
        client->trade.restart(&settings->m_own_club, &settings->m_opponent_club, card_filter());
    if (c_menu_trade_offer* offer = state ? state->screen<c_menu_trade_offer>(MENU_TRADE_OFFER) : nullptr)
        offer->refresh_lists(false);
    enter(STATE_TO_LOBBY);
}

void c_menu_trade_main::on_modal_result(int result)
{
    switch (m_state)
    {
        // A dialog closed some other way (result -1) changes nothing.
        case STATE_EXCHANGE:
            if (result == c_menu_trade_exchange::RESULT_DONE)
                finish_exchange();
            else if (result == c_menu_trade_exchange::RESULT_FAILED)
                enter(STATE_TO_WORLD);
            else if (result == 1 || result == 3)
                enter(STATE_TRADING);
            break;
        case STATE_CONFIRM:
            // A yes opens the next modal dialog straight from this handler; the input stays
            // blocked in between.
            if (result == c_menu_trade_comfirm::RESULT_DEAL)
                enter(STATE_EXCHANGE);
            else if (result >= 1 && result <= 3)
                enter(STATE_TRADING);
            break;
        // The result is not looked at here or for STATE_TERMINATED: neither dialog offers a
        // choice, so however it ends the trade is left.
        case STATE_ERROR: enter(STATE_TO_WORLD); break;
        case STATE_TERMINATED: enter(STATE_TO_LOBBY); break;
        case STATE_MAX:
            if (result == 0 || result == 1 || result == 3)
                enter(STATE_TRADING);
            break;
        default: break;
    }
}

void c_menu_trade_main::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    if (control == m_offer_button)
        show_sub_screen(SUB_OFFER);
    else if (control == m_friends_button)
        show_sub_screen(SUB_FRIENDS);
    else if (control == m_leave_button)
        enter(STATE_TO_LOBBY);
}

// ---- per frame

void c_menu_trade_main::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    c_menu_state* state = menu_state();
    c_network_client_lobby* client = lobby();
    if (!state || !client || !is_loaded())
        return;
    c_network_client_friends& friends = state->get_friends_client();
    // Checked in every state, before the state machine. The flag is cleared once the exit is
    // requested, so the next frame does not request it again.
    if (friends.was_closed_by_server())
    {
        state->request_state_change(M3D_STATE_FORCED_EXIT);
        friends.clear_closed_by_server();
        return;
    }
    c_menu_trade_offer* offer = state->screen<c_menu_trade_offer>(MENU_TRADE_OFFER);
    c_menu_friends* friends_screen = state->screen<c_menu_friends>(MENU_FRIENDS);
    switch (m_state)
    {
        case STATE_OPENED:
        {
            const QNVString location = client->get_lobby_name();
            const int friends_state = friends.get_state();
            // A friends connection that failed or ended is built anew with the lobby's name as
            // location; a living one is only told the new location.
            if (friends_state == c_network_client_friends::state_failed ||
                friends_state == c_network_client_friends::state_ended)
                state->connect_friends(location);
            else
                friends.update_location(location);
            enter(STATE_TRADING);
            break;
        }
        case STATE_TRADING:
            // The connection and the ban are checked here and not in the dialog states. The
            // confirm and exchange dialogs watch the connection themselves and end with 3, which
            // leads back here. The break keeps the phase check below from replacing STATE_ERROR.
            if (client->check_banned(true) || client->get_state() == c_network_client_lobby::kFailed)
            {
                enter(STATE_ERROR);
                break;
            }
            if (client->trade.trade_phase == 6)
                enter(STATE_TERMINATED);
            refresh_club_figures();
            if (offer)
            {
                offer->refresh_chat(false);
                offer->check_new_trade();
            }
            if (friends_screen)
                friends_screen->update_friends_button(m_friends_lamp);
            break;
        // Behind a dialog the chat and the friends lamp stay current, but new offers are not
        // looked for until STATE_TRADING is entered again.
        case STATE_EXCHANGE:
        case STATE_CONFIRM:
        case STATE_MAX:
            if (offer)
                offer->refresh_chat(false);
            if (friends_screen)
                friends_screen->update_friends_button(m_friends_lamp);
            break;
        default: break;
    }
}
