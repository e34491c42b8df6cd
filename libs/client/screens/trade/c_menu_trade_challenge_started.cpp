/*
 * Follows this user's own trade request until it is answered, stopped or lost. update polls the
 * challenge record and enter carries out the change: 1 waits, 2 is the user's stop, 3, 5 and 6 are
 * the outcomes, and 7 holds the failure text until close is clicked. Each ending sets the state to
 * 0 before its modal result, so later updates decide nothing more.
 */
#include "libs/client/screens/trade/c_menu_trade_challenge_started.h"

#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/screens/state/c_menu_state.h"

c_menu_trade_challenge_started::c_menu_trade_challenge_started()
    : c_menu_trade_lamp_dialog("trade_challenge_started")
{
}

void c_menu_trade_challenge_started::open()
{
    // Cleared for each opening, so a refusal sent during an earlier one cannot hold back the first
    // refusal of this one.
    m_refused_waiting = false;
    c_menu_trade_lamp_dialog::open();
}

void c_menu_trade_challenge_started::on_opened()
{
    m_parts.lamp_waiting(true);
    m_parts.stop->set_enabled(true);
    m_dialog_state = 1;
}

void c_menu_trade_challenge_started::enter(int state)
{
    m_dialog_state = state;
    c_network_client_lobby* client = lobby();
    switch (state)
    {
        // Only the controls change here; the next update sees state 2 and ends the dialog with
        // result 1.
        case 2:
            m_parts.stop->set_enabled(false);
            m_parts.lamp->set_blink(false);
            break;
        case 3:
            m_parts.lamp_done();
            m_dialog_state = 0;
            set_modal_result(0);
            break;
        case 5:
        {
            // Code 0 arrives here when the request was declined or timed out without a result
            // code, and is shown with 2 instead of 1. State 5 is only passed through: the dialog
            // rests in 7.
            const int code = client ? client->get_challenge()->result : 0;
            QNVString text = code_text(code);
            text.Replace("#name", client ? client->get_challenge()->opponent : QNVString());
            m_parts.lamp_failed();
            m_parts.stop->set_enabled(false);
            m_parts.close->set_enabled(true);
            m_parts.show_result(*this, text, code == 0 ? 2 : 1);
            m_dialog_state = 7;
            break;
        }
        case 6:
            m_parts.lamp_failed();
            m_dialog_state = 0;
            set_modal_result(2);
            break;
        default: break;
    }
}

void c_menu_trade_challenge_started::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    c_network_client_lobby* client = lobby();
    if (!is_loaded() || !client)
        return;
    const c_lobby_challenge& request = *client->get_challenge();
    switch (m_dialog_state)
    {
        case 1:
        {
            // The lost connection is a starting value that the record's flags replace, so a
            // request already accepted still ends with result 0.
            int next = client->get_state() == c_network_client_lobby::kFailed ? 6 : 1;
            if (request.declined || request.timed_out)
                next = 5;
            else if (request.accepted)
                next = 3;
            else if (request.result != 0)
                next = 5;
            if (next != 1)
                enter(next);
            break;
        }
        case 2:
            m_dialog_state = 0;
            set_modal_result(1);
            break;
        case 7:
            // Someone else's request while the refusal shows is refused once; the record stays
            // for the lobby main screen, which cancels it when this dialog closes.
            if (client->get_state() != c_network_client_lobby::kFailed &&
                request.state == c_lobby_challenge::kTradeReceived)
            {
                // The flag holds back further calls while the same request stays in the record. It
                // falls once the record leaves kTradeReceived, so a later request gets its own
                // refusal.
                if (!m_refused_waiting)
                    client->decline_trade();
                m_refused_waiting = true;
            }
            else
                m_refused_waiting = false;
            break;
        default: break;
    }
}

void c_menu_trade_challenge_started::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    // Stop counts only while waiting, so a second click does nothing; close is taken in any state.
    if (control == m_parts.stop && m_dialog_state == 1)
        enter(2);
    else if (control == m_parts.close)
    {
        m_dialog_state = 0;
        set_modal_result(3);
    }
}
