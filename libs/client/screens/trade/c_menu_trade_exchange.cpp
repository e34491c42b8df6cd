/*
 * Runs the confirmed exchange as a small state machine driven by update. State 1 sends the
 * confirmation, state 2 polls the trade's phase, and enter handles the outcome: 4 done, 5 did not
 * take place, 7 failed. Outcomes with a text to read wait for the close button, which hands over
 * m_result; the others set the modal result at once.
 */
#include "libs/client/screens/trade/c_menu_trade_exchange.h"

#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/sound_manager/c_sound_manager.h"

namespace
{
const int DEAL_SOUND = 8;
} // namespace

c_menu_trade_exchange::c_menu_trade_exchange()
    : c_menu_trade_lamp_dialog("trade_exchange")
{
}

void c_menu_trade_exchange::on_opened()
{
    m_dialog_state = 1;
    m_parts.lamp_waiting(true);
}

void c_menu_trade_exchange::enter(int state)
{
    m_dialog_state = state;
    // The outcome states take away the stop button and the blinking, since there is nothing left
    // to wait for.
    if (state == 4 || state == 5 || state == 7)
    {
        m_parts.stop->set_enabled(false);
        m_parts.lamp->set_blink(false);
    }
    c_menu_state* menus = menu_state();
    c_network_client_lobby* client = lobby();
    switch (state)
    {
        case 2: m_parts.stop->set_enabled(true); break;
        case 4:
        {
            m_parts.lamp_done();
            if (c_sound_manager* sounds = menus ? menus->get_sound_manager() : nullptr)
                sounds->play(DEAL_SOUND);
            const QNVString text = get_window_text("0");
            // Without a success text there is nothing to read, so the dialog ends here; state 0
            // keeps update from acting again.
            if (text.IsEmpty())
            {
                m_dialog_state = 0;
                set_modal_result(RESULT_DONE);
                return;
            }
            m_parts.show_result(*this, text, 2);
            m_parts.close->set_enabled(true);
            break;
        }
        case 5:
            m_parts.lamp_failed();
            m_dialog_state = 0;
            set_modal_result(RESULT_NOT_DONE);
            break;
        case 7:
        {
            m_parts.lamp_failed();
            m_parts.show_result(*this, code_text(client ? client->trade.trade_result : 0), 1);
            m_parts.close->set_enabled(true);
            m_result = RESULT_FAILED;
            break;
        }
        default: break;
    }
}

void c_menu_trade_exchange::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    c_network_client_lobby* client = lobby();
    if (!is_loaded() || !client)
        return;
    LobbyTrade& trade = client->trade;
    switch (m_dialog_state)
    {
        case 1:
            // Clears a RESULT_FAILED that an earlier run may have left, as a success that waits
            // for the close button does not set m_result itself.
            m_result = RESULT_DONE;
            if (trade.trade_active || trade.trade_phase == 6)
                enter(5);
            else
                enter(client->confirm_trade(trade.offer.get_his_items().trade_id) ? 2 : 5);
            break;
        case 2:
        {
            // Later checks override the connection state: with kFailed and phase 4, next goes from
            // 5 to 4 and the exchange counts as done. An active trade comes before the phases and
            // gives 5.
            int next = client->get_state() == c_network_client_lobby::kFailed ? 5 : 2;
            if (trade.trade_active)
                next = 5;
            else if (trade.trade_phase == 3 || trade.trade_phase == 6)
                next = 5;
            else if (trade.trade_phase == 4)
                next = 4;
            else if (trade.trade_phase == 5)
                next = 7;
            if (next != 2)
                enter(next);
            break;
        }
        default: break;
    }
}

void c_menu_trade_exchange::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    if (control == m_parts.close)
        set_modal_result(m_result);
    else if (control == m_parts.stop)
    {
        // One stop request per exchange. The state stays 2, so update still decides the outcome
        // from the phase.
        m_parts.stop->set_enabled(false);
        if (c_network_client_lobby* client = lobby())
            client->stop_trade();
    }
}
