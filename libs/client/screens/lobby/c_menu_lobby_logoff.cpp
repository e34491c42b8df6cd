#include "libs/client/screens/lobby/c_menu_lobby_logoff.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/common/request_failure_text.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    PANEL = 100,
    LAMP_SENT = 101,
    LAMP_DONE = 103,
    MESSAGE = 107,
    OK = 150,
    CANCEL = 151
};
} // namespace

c_menu_lobby_logoff::c_menu_lobby_logoff()
    : c_menu_screen("lobby_logoff")
{
}

bool c_menu_lobby_logoff::bind_controls()
{
    return bind(m_panel, PANEL) && bind(m_message, MESSAGE) && bind(m_lamp_sent, LAMP_SENT) &&
           bind(m_lamp_done, LAMP_DONE) && bind(m_ok, OK) && bind(m_cancel, CANCEL);
}

c_network_client_lobby* c_menu_lobby_logoff::lobby() const
{
    c_menu_state* state = menu_state();
    return state ? &state->get_lobby_client() : nullptr;
}

void c_menu_lobby_logoff::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    m_ok->set_enabled(false);
    m_cancel->set_enabled(false);
    m_message->set_text(QNVString(), LOBBY_STYLE_PLAIN, 0);
    lobby_lamp_prepare(m_lamp_sent);
    lobby_lamp_prepare(m_lamp_done);
    c_menu_state* state = menu_state();
    if (c_ctrl_window* main = state ? state->get_screen(MENU_MAIN) : nullptr)
        main->disable_input();
    m_animations_allowed = 1;
    lobby_slide_in(*this, m_panel);
    m_step = STEP_IDLE;
    c_menu_screen::open();
}

void c_menu_lobby_logoff::close(bool animate)
{
    if (!is_initialized())
        return;
    if (is_loaded())
    {
        m_ok->set_enabled(false);
        m_cancel->set_enabled(false);
        if (animate)
            lobby_slide_out(*this, m_panel);
    }
    c_menu_screen::close(animate);
}

void c_menu_lobby_logoff::on_closed()
{
    c_menu_state* state = menu_state();
    if (c_ctrl_window* main = state ? state->get_screen(MENU_MAIN) : nullptr)
        main->enable_input(0);
}

void c_menu_lobby_logoff::on_opened()
{
    if (is_loaded())
        set_step(STEP_SEND);
}

void c_menu_lobby_logoff::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    if (is_loaded())
        update_step();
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
    m_step = step;
    switch (step)
    {
    case STEP_SEND:
    {
        c_network_client_lobby* client = lobby();
        c_settings_manager* settings = get_settings();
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
            m_step = STEP_FAILED;
        }
        break;
    }
    case STEP_WAIT:
        lobby_lamp_wait(m_lamp_done);
        break;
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
        lobby_lamp_done(m_lamp_sent);
        set_step(STEP_WAIT);
        break;
    case STEP_WAIT:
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
    {
        lobby_lamp_done(m_lamp_sent);
        lobby_lamp_done(m_lamp_done);
        m_ok->set_enabled(false);
        m_cancel->set_enabled(false);
        m_step = STEP_IDLE;
        const QNVString success = get_window_text("0");
        if (success.IsEmpty())
        {
            set_modal_result(0);
            break;
        }
        lobby_show_outcome(*this, m_message, success, false);
        m_ok->set_enabled(true);
        break;
    }
    case STEP_FAILED:
        lobby_lamp_still(m_lamp_sent);
        lobby_lamp_still(m_lamp_done);
        m_ok->set_enabled(true);
        m_cancel->set_enabled(false);
        lobby_show_outcome(*this, m_message, failure_text(), true);
        m_step = STEP_IDLE;
        break;
    case STEP_CANCEL:
        m_step = STEP_IDLE;
        set_modal_result(1);
        break;
    default:
        break;
    }
}

QNVString c_menu_lobby_logoff::failure_text()
{
    c_network_client_lobby* client = lobby();
    c_settings_manager* settings = get_settings();
    if (!client || !settings)
        return QNVString();
    const int code = client->get_result_code();
    const request_failure failure = find_request_failure(settings->m_main_texts, get_name(), code, QNVString());
    QNVString text = failure.text;
    text.Replace("#name", settings->m_own_club.account_name);
    return fill_request_codes(text, code, client->get_result_detail());
}
