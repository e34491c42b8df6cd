/*
 * Runs the log-off as a chain of steps, where set_step starts a step and sets its lamps and
 * update_step looks for its end and moves on. A request that went out leads from STEP_SEND to
 * STEP_WAIT at the next update, and the lobby client's state then decides between STEP_DONE and
 * STEP_FAILED. m_not_sent carries a failed send over to the OK click, which has to turn it into
 * result 2.
 */
#include "libs/client/screens/lobby/c_menu_lobby_logoff.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    LAMP_SENT = 101,
    LAMP_DONE = 103,
    OK = 150,
    CANCEL = 151
};
} // namespace

c_menu_lobby_logoff::c_menu_lobby_logoff()
    : c_menu_lobby_dialog("lobby_logoff", STEP_SEND, true)
{
}

bool c_menu_lobby_logoff::bind_dialog()
{
    return bind(m_lamp_sent, LAMP_SENT) && bind(m_lamp_done, LAMP_DONE) && bind_button(m_ok, OK) &&
           bind_button(m_cancel, CANCEL);
}

void c_menu_lobby_logoff::prepare()
{
    m_message->set_text(QNVString(), LOBBY_STYLE_PLAIN, 0);
    lobby_lamp_prepare(m_lamp_sent);
    lobby_lamp_prepare(m_lamp_done);
}

void c_menu_lobby_logoff::on_closed()
{
    c_menu_state* state = menu_state();
    if (c_ctrl_window* main = state ? state->get_screen(MENU_MAIN) : nullptr)
        main->enable_input(0);
}

void c_menu_lobby_logoff::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    if (control == m_ok)
    {
        c_network_client_lobby* client = lobby();
        // A request that never went out is a failure even though the client holds no code.
        set_modal_result(m_not_sent || (client && client->get_result_code() != 0) ? 2 : 0);
    }
    else if (control == m_cancel)
        set_step(STEP_CANCEL);
}

void c_menu_lobby_logoff::set_step(int step)
{
    // Stored before the switch, because STEP_SEND may replace it with STEP_FAILED below.
    m_step = step;
    switch (step)
    {
    case STEP_SEND:
    {
        c_network_client_lobby* client = lobby();
        c_settings_manager* settings = get_settings();
        // A missing client or missing settings count as a failed send, just like a refusal by
        // logoff().
        const bool sent = client && settings &&
                          client->logoff(settings->m_own_club.tactic, settings->m_own_club.lineup.to_text());
        m_not_sent = !sent;
        if (sent)
        {
            lobby_lamp_wait(m_lamp_sent);
            m_cancel->set_enabled(true);
        }
        else
        {
            lobby_lamp_failed(m_lamp_sent);
            // Assigned directly, since set_step has no work for this step; update_step shows the
            // failure text.
            m_step = STEP_FAILED;
        }
        break;
    }
    case STEP_WAIT:
        lobby_lamp_wait(m_lamp_done);
        break;
    // Just stills the lamps. The dialog ends with result 1 at the next update_step, not inside the
    // click.
    case STEP_CANCEL:
        lobby_lamp_still(m_lamp_sent);
        lobby_lamp_still(m_lamp_done);
        break;
    default:
        break;
    }
}

void c_menu_lobby_logoff::update_step()
{
    c_network_client_lobby* client = lobby();
    if (!client)
        return;
    switch (m_step)
    {
    case STEP_SEND:
        // A failed send has already changed the step, so reaching this case means the request went
        // out.
        lobby_lamp_done(m_lamp_sent);
        set_step(STEP_WAIT);
        break;
    case STEP_WAIT:
        // States other than failed and logged off leave the step as it is, and the dialog goes on
        // waiting.
        if (client->get_state() == c_network_client_lobby::kFailed)
        {
            lobby_lamp_failed(m_lamp_done);
            set_step(STEP_FAILED);
        }
        else if (client->get_state() == c_network_client_lobby::kLoggedOff)
        {
            lobby_lamp_done(m_lamp_done);
            set_step(STEP_DONE);
        }
        break;
    case STEP_DONE:
        end_done(m_lamp_sent, m_lamp_done);
        break;
    case STEP_FAILED:
        end_failed(m_lamp_sent, m_lamp_done, client_failure_text());
        break;
    case STEP_CANCEL:
        end_with(1);
        break;
    default:
        break;
    }
}


