/*
 * Asks the user about an incoming trade request and reports the outcome as a modal result.
 * m_dialog_state leads it: 0 while opening or finished, 1 while asking, 2 while an accept waits
 * for its answer, and 3 to 6 as endings. open prepares the texts, on_opened starts the countdown,
 * and from then on update polls the lobby client's challenge record. Both update and on_click
 * change the state through enter.
 */
#include "libs/client/screens/trade/c_menu_trade_challenge_received.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/common/dialog_tracks.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/client/screens/main/c_menu_main.h"
#include "libs/client/screens/state/c_menu_state.h"

namespace
{
// States that end the dialog, and their results.
const int RESULT_OF_STATE[7] = {-1, -1, -1, 0, 1, 3, 2};
} // namespace

c_menu_trade_challenge_received::c_menu_trade_challenge_received()
    : c_menu_screen("trade_challenge_received")
{
}

bool c_menu_trade_challenge_received::bind_controls()
{
    return bind(m_panel, 100) && bind(m_message, 107) && bind(m_countdown, 108) && bind(m_accept, 150) &&
           bind(m_decline, 151);
}

c_network_client_lobby* c_menu_trade_challenge_received::lobby() const
{
    c_menu_state* state = menu_state();
    return state ? &state->get_lobby_client() : nullptr;
}

// The window's own clock counts milliseconds, so 1500 becomes 1.5. reset_timer restarts it, so
// m_start has to be read after the reset in open.
float c_menu_trade_challenge_received::seconds_now() const
{
    if (m_clock)
        return m_clock();
    return static_cast<float>(const_cast<c_menu_trade_challenge_received*>(this)->get_elapsed_time()) /
           1000.0f;
}

void c_menu_trade_challenge_received::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    c_network_client_lobby* client = lobby();
    // The buttons stay off until on_opened, so the question cannot be answered while it slides in.
    m_accept->set_enabled(false);
    m_decline->set_enabled(false);
    QNVString text = get_window_text("msg_decision");
    text.Replace("#name", client ? client->get_challenge()->opponent : QNVString());
    m_message->set_text(text, 0, 0);
    m_countdown->set_text("");
    if (c_menu_state* state = menu_state())
        if (c_menu_main* main = state->screen<c_menu_main>(MENU_MAIN))
            main->disable();
    m_animations_allowed = 1;
    reset_timer();
    m_panel->start_animation(DIALOG_SLIDE_IN, nullptr, nullptr, nullptr);
    // In state 0 update and on_click take no decision, which holds until on_opened sets 1.
    m_dialog_state = 0;
    c_menu_screen::open();
}

void c_menu_trade_challenge_received::close(bool animate)
{
    if (!is_initialized())
        return;
    if (is_loaded())
    {
        m_accept->set_enabled(false);
        m_decline->set_enabled(false);
        if (animate)
        {
            reset_timer();
            m_panel->start_animation(DIALOG_SLIDE_OUT, nullptr, nullptr, nullptr);
        }
    }
    c_menu_screen::close(animate);
}

// The countdown starts here and not in open, so the slide-in costs none of the 90 seconds. The
// call to count_down puts the first number up without waiting for an update.
void c_menu_trade_challenge_received::on_opened()
{
    m_start = seconds_now();
    m_accept->set_enabled(true);
    m_decline->set_enabled(true);
    m_dialog_state = 1;
    count_down();
}

bool c_menu_trade_challenge_received::count_down()
{
    // The cast drops the fraction of the time gone: after 12.7 seconds 90 - 12 = 78 are left. The
    // text stops at 0, and from 90 seconds on the result is false.
    const int left = COUNTDOWN_SECONDS - static_cast<int>(seconds_now() - m_start);
    const int shown = left > 0 ? left : 0;
    m_countdown->set_text(lobby_countdown_text(*this, shown, "autoreject", 60));
    return left > 0;
}

// State 2 keeps the dialog open: it sends the accept and leaves decline enabled and the countdown
// running from the same start. States 3 to 6 finish it; going back to 0 first keeps a later update
// or click from setting a second result. State 4, for example, gives result 1.
void c_menu_trade_challenge_received::enter(int state)
{
    m_dialog_state = state;
    if (state == 2)
    {
        c_network_client_lobby* client = lobby();
        QNVString text = get_window_text("msg_wait");
        text.Replace("#name", client ? client->get_challenge()->opponent : QNVString());
        m_message->set_text(text, 0, 0);
        m_accept->set_enabled(false);
        if (client)
            client->accept_trade();
        return;
    }
    if (state >= 3 && state <= 6)
    {
        m_dialog_state = 0;
        set_modal_result(RESULT_OF_STATE[state]);
    }
}

void c_menu_trade_challenge_received::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    c_network_client_lobby* client = lobby();
    if (!is_loaded() || !client || (m_dialog_state != 1 && m_dialog_state != 2))
        return;
    const c_lobby_challenge& request = *client->get_challenge();
    int next = m_dialog_state;
    // A lost connection is only a first guess that the record's flags can replace: failed and
    // declined together give 5, so result 3 and not 2. The tests for 6 below keep the countdown
    // from turning a lost connection into a refusal.
    if (client->get_state() == c_network_client_lobby::kFailed)
        next = 6;
    if (m_dialog_state == 1)
    {
        if (request.declined)
            next = 5;
        else if (next != 6 && !count_down())
            next = 4;
    }
    else
    {
        // The order matters: a declined or timed-out request wins over an accepted one, and a
        // nonzero result counts only when the request was not accepted.
        if (request.declined || request.timed_out)
            next = 5;
        else if (request.accepted)
            next = 3;
        else if (request.result != 0)
            next = 5;
        else if (next != 6 && !count_down())
            next = 4;
    }
    if (next != m_dialog_state)
        enter(next);
}

void c_menu_trade_challenge_received::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    // Accept counts only in state 1, so accept_trade goes out once per opening. Decline also works
    // in state 2, so the user can back out while waiting.
    if (control == m_accept && m_dialog_state == 1)
        enter(2);
    else if (control == m_decline && (m_dialog_state == 1 || m_dialog_state == 2))
        enter(4);
}
