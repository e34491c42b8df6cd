/*
 * Adds a local error path to the waiting dialog: set_placeholders stores the code, on_opened picks
 * the phase from it, and run_phase shows the failure once in place of the base class's work.
 */
#include "libs/client/screens/account/c_menu_account_request.h"

#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/network/c_network_client_request.h"

c_menu_account_request::c_menu_account_request()
    : c_menu_request_wait("account_request")
{
}

void c_menu_account_request::set_placeholders(const QNVString& name, const QNVString& email, int local_code)
{
    m_name = name;
    m_email = email;
    m_local_code = local_code;
}

void c_menu_account_request::on_opened()
{
    if (!is_loaded())
        return;
    if (m_local_code != 0)
        m_phase = PHASE_LOCAL_ERROR;
    else
        set_phase(PHASE_CONNECTING);
}

void c_menu_account_request::run_phase()
{
    if (m_phase != PHASE_LOCAL_ERROR)
    {
        c_menu_request_wait::run_phase();
        return;
    }
    // Connecting and sending are shown as done and only the reply as failed, though nothing was
    // sent.
    stop_lamps();
    set_lamp_done(m_lamp_connect);
    set_lamp_done(m_lamp_send);
    set_lamp_failed(m_lamp_reply);
    set_buttons(true, false);
    show_failure(m_local_code, m_local_code, QNVString());
    // Idle keeps the next run_phase call from showing the error again.
    m_phase = PHASE_IDLE;
}

QNVString c_menu_account_request::fill_placeholders(const QNVString& text) const
{
    QNVString filled = text;
    filled.Replace("#name", m_name);
    filled.Replace("#email", m_email);
    return filled;
}

// Confirming a local error must still report failure to the caller.
int c_menu_account_request::ok_result() const
{
    return m_local_code != 0 ? RESULT_FAILED : c_menu_request_wait::ok_result();
}
