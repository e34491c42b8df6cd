#include "libs/client/screens/lobby/c_menu_lobby_error.h"

#include "libs/client/lobby/c_network_client_lobby.h"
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
    MESSAGE = 107,
    OK = 150
};
} // namespace

c_menu_lobby_error::c_menu_lobby_error()
    : c_menu_screen("lobby_error")
{
}

bool c_menu_lobby_error::bind_controls()
{
    return bind(m_panel, PANEL) && bind(m_message, MESSAGE) && bind(m_ok, OK);
}

QNVString c_menu_lobby_error::error_text()
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    if (!state || !settings)
        return QNVString();
    const c_network_client_lobby& client = state->get_lobby_client();
    const int code = client.get_result_code();
    QNVString text = get_window_text(QNVString::FromInt(code));
    if (text.IsEmpty())
        text = get_window_text(QNVString::FromInt(REQUEST_FALLBACK_CODE));
    text.Replace("#banreason", settings->m_own_club.ban_reason);
    text.Replace("#bandate", settings->format_server_date(settings->m_own_club.ban_date));
    return fill_request_codes(text, code, client.get_result_detail());
}

void c_menu_lobby_error::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    m_ok->set_enabled(false);
    m_message->set_text(error_text(), LOBBY_STYLE_PLAIN, 0);
    m_message->set_line_style(0, LOBBY_STYLE_ERROR);
    m_animations_allowed = 1;
    lobby_slide_in(*this, m_panel);
    m_step = STEP_IDLE;
    c_menu_screen::open();
}

void c_menu_lobby_error::close(bool animate)
{
    if (!is_initialized())
        return;
    if (is_loaded())
    {
        m_ok->set_enabled(false);
        if (animate)
            lobby_slide_out(*this, m_panel);
    }
    c_menu_screen::close(animate);
}

void c_menu_lobby_error::on_opened()
{
    if (!is_loaded())
        return;
    m_step = STEP_SHOW;
    m_ok->set_enabled(true);
}

void c_menu_lobby_error::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    if (is_loaded() && m_step == STEP_OK)
    {
        m_step = STEP_IDLE;
        set_modal_result(3);
    }
}

void c_menu_lobby_error::on_click(c_control* control)
{
    if (control && control == m_ok && is_loaded())
        m_step = STEP_OK;
}
