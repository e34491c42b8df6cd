/*
 * Sends one stored request as often as the user asks, building on the phases of
 * c_menu_request_wait. The server and the request are kept in members, so set_server and
 * set_request must come before the dialog is shown. Each move to the connecting phase loads them
 * into the client again, which is how a retry repeats the same save.
 */
#include "libs/client/screens/online/c_menu_online_save.h"

#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/c_ctrl_textbutton.h"
#include "libs/client/network/c_network_client_request.h"

namespace
{
const int ID_RETRY = 150;
const int ID_CANCEL = 151;
} // namespace

c_menu_online_save::c_menu_online_save()
    : c_menu_request_wait("online_save")
{
    m_connect_failure_fails_send = true;
}

void c_menu_online_save::set_server(const QNVString& host, int port)
{
    m_host = host;
    m_port = port;
}

void c_menu_online_save::set_request(int id, const QNVString& text, bool scramble)
{
    m_request_id = id;
    m_request_text = text;
    m_scramble = scramble ? 1 : 0;
}

void c_menu_online_save::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    c_menu_request_wait::open();
    // The base class's OK button serves as retry in this dialog, hence the new label.
    m_ok->set_text(get_window_text("retry"));
}

void c_menu_online_save::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    // A click only switches the phase; the work follows from set_phase and run_phase.
    if (control->get_id() == ID_RETRY)
        set_phase(PHASE_RETRY);
    else if (control->get_id() == ID_CANCEL)
        set_phase(PHASE_CANCELLED);
}

void c_menu_online_save::set_phase(int phase)
{
    if (phase == PHASE_CONNECTING)
    {
        // Every attempt hands the client its own copy; scrambling happens there.
        if (c_network_client_request* client = request_client())
        {
            client->set_server(m_host, m_port);
            client->set_request(m_request_id, m_request_text, m_scramble != 0, false);
        }
    }
    else if (phase == PHASE_RETRY)
    {
        // Clears what the failed attempt left on screen; with the buttons off, retry cannot be
        // pressed again while the new attempt runs.
        set_buttons(false, false);
        m_outcome->clear();
        set_lamp_idle(m_lamp_connect);
        set_lamp_idle(m_lamp_send);
        set_lamp_idle(m_lamp_reply);
    }
    c_menu_request_wait::set_phase(phase);
}

void c_menu_online_save::run_phase()
{
    // The retry phase lasts until the next run: it turns into connecting, whose set_phase refills
    // the client, and the base class's run_phase is not called for it.
    if (m_phase == PHASE_RETRY)
    {
        set_phase(PHASE_CONNECTING);
        return;
    }
    c_menu_request_wait::run_phase();
}

void c_menu_online_save::show_failure(int code, int detail, const QNVString&)
{
    c_menu_request_wait::show_failure(code, detail, QNVString());
}

void c_menu_online_save::run_success()
{
    stop_lamps();
    set_lamp_done(m_lamp_connect);
    set_lamp_done(m_lamp_send);
    set_lamp_done(m_lamp_reply);
    set_buttons(false, false);
    // Written directly instead of through set_phase, so no phase change is processed before the
    // dialog ends.
    m_phase = PHASE_IDLE;
    end_with(RESULT_SUCCESS);
}
