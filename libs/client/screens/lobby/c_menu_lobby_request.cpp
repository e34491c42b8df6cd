/*
 * Sends one request over the lobby connection and follows it to its end as a small state machine.
 * set_step does the work of entering a step, while update_step watches the lobby client's request
 * status and decides when to move on. The normal path is STEP_SEND, STEP_WAIT, STEP_END; a failure
 * code passes through STEP_ERROR, and a failed connection goes to STEP_LOST. m_code carries the
 * outcome to the end, where it decides the dialog's result. The request must be set before the
 * dialog is shown, because the first step already sends it.
 */
#include "libs/client/screens/lobby/c_menu_lobby_request.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/common/request_failure_text.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    LAMP_SENT = 101,
    ACTION = 102,
    LAMP_REPLY = 103,
    COUNTDOWN = 108,
    TINTED = 109,
    HEADER = 120,
    OK = 150,
    COUNTDOWN_FRAME = 200
};
} // namespace

c_menu_lobby_request::c_menu_lobby_request()
    : c_menu_lobby_dialog("lobby_request", STEP_SEND, false)
{
}

// Just stores the request; sending happens when STEP_SEND is entered.
void c_menu_lobby_request::set_request(int id, const QNVString& text, int timeout_ms)
{
    m_request_id = id;
    m_request_text = text;
    m_timeout_ms = timeout_ms;
}

void c_menu_lobby_request::set_error_section(const QNVString& section)
{
    m_error_section = section;
}

// Writes straight into the controls, so a call before the dialog is loaded has no effect and the
// texts are not kept for later.
void c_menu_lobby_request::set_texts(const QNVString& header, const QNVString& action)
{
    if (!is_loaded())
        return;
    m_header->set_text(header);
    m_action->set_text(action);
}

bool c_menu_lobby_request::bind_dialog()
{
    return bind(m_countdown_frame, COUNTDOWN_FRAME) && bind(m_header, HEADER) && bind(m_action, ACTION) &&
           bind(m_countdown, COUNTDOWN) && bind(m_tinted, TINTED) && bind(m_lamp_sent, LAMP_SENT) &&
           bind(m_lamp_reply, LAMP_REPLY) && bind_button(m_ok, OK);
}

// Clears what an earlier request left behind, since the same dialog serves one request after
// another: the countdown is hidden, the message emptied and both lamps set back.
void c_menu_lobby_request::prepare()
{
    m_countdown_frame->set_visible(false);
    m_message->set_text(QNVString(), LOBBY_STYLE_PLAIN, 0);
    lobby_lamp_prepare(m_lamp_sent);
    lobby_lamp_prepare(m_lamp_reply);
    m_tinted->set_color(0.19f);
}

void c_menu_lobby_request::on_click(c_control* control)
{
    // Ending early does not change the outcome: m_code still holds the failure, so the dialog ends
    // with 2 just as it does after the countdown.
    if (control && control == m_ok && is_loaded())
        set_step(STEP_END);
}

void c_menu_lobby_request::set_step(int step)
{
    c_network_client_lobby* client = lobby();
    switch (step)
    {
    case STEP_SEND:
        lobby_lamp_wait(m_lamp_sent);
        // Cleared for the new request, so that a code from the previous one cannot turn a success
        // into result 2.
        m_code = 0;
        // A send refused while no earlier request is pending would leave the dialog waiting
        // for nothing: it ends as a request not sent.
        m_refused = !client || (!client->send_request(m_request_id, m_request_text, m_timeout_ms) &&
                                !client->get_request_status()->waiting);
        break;
    case STEP_WAIT:
        lobby_lamp_wait(m_lamp_reply);
        break;
    case STEP_ERROR:
        // Start of the countdown that update_step measures against the same clock.
        m_countdown_start = lobby_clock_seconds(*this);
        m_countdown_frame->set_visible(true);
        lobby_lamp_still(m_lamp_sent);
        lobby_lamp_still(m_lamp_reply);
        m_ok->set_enabled(true);
        show_error(m_code);
        break;
    case STEP_LOST:
        lobby_lamp_failed(m_lamp_sent);
        lobby_lamp_failed(m_lamp_reply);
        break;
    default:
        break;
    }
    // Stored last and for every step, so update_step acts on the new step from its next call.
    m_step = step;
}

void c_menu_lobby_request::update_step()
{
    c_network_client_lobby* client = lobby();
    if (!client)
        return;
    const c_lobby_request_status& status = *client->get_request_status();
    switch (m_step)
    {
    case STEP_SEND:
        // Failure is tested before waiting, so a request that already has a result code goes to
        // the error step instead of waiting for a reply. A refused send has no code from the
        // server and gets kNotSent.
        if (m_refused || status.result != 0)
        {
            m_code = m_refused ? static_cast<int>(c_network_client_lobby::kNotSent) : status.result;
            lobby_lamp_failed(m_lamp_sent);
            set_step(STEP_ERROR);
        }
        else if (status.waiting)
        {
            lobby_lamp_done(m_lamp_sent);
            set_step(STEP_WAIT);
        }
        else if (client->get_state() == c_network_client_lobby::kFailed)
            set_step(STEP_LOST);
        break;
    case STEP_WAIT:
        // A failed connection is tested first, so it ends the wait even if the request is marked
        // done at the same moment.
        if (client->get_state() == c_network_client_lobby::kFailed)
            set_step(STEP_LOST);
        else if (status.done)
        {
            m_code = status.result;
            if (status.result != 0)
            {
                lobby_lamp_failed(m_lamp_reply);
                set_step(STEP_ERROR);
            }
            else
            {
                lobby_lamp_done(m_lamp_reply);
                set_step(STEP_END);
            }
        }
        break;
    case STEP_ERROR:
    {
        // With 5 seconds in all, a countdown started at 100 has about 2 left at 103. Below 1 the
        // step changes to the end and the text shows 0 rather than a negative number.
        int seconds = lobby_seconds_left(COUNTDOWN_SECONDS, m_countdown_start, lobby_clock_seconds(*this));
        if (seconds < 1)
        {
            set_step(STEP_END);
            seconds = 0;
        }
        m_countdown->set_text(lobby_countdown_text(*this, seconds));
        break;
    }
    case STEP_LOST:
        // A lost connection gives 2 whatever m_code holds, because the code can still be 0 here.
        end_with(2);
        break;
    case STEP_END:
        // A reply with code 0 gives result 0. A non-zero code, from the server or from a refused
        // send, gives 2, also when OK cut the countdown short.
        end_with(m_code != 0 ? 2 : 0);
        break;
    default:
        break;
    }
}

// The text is looked up by the caller's error section and the code, so set_error_section must be
// called before the request can fail. The code is then filled into the text that was found.
void c_menu_lobby_request::show_error(int code)
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    const request_failure failure = find_request_failure(settings->m_main_texts, m_error_section, code, QNVString());
    lobby_show_outcome(*this, m_message, fill_request_codes(failure.text, code, 0), true);
}
