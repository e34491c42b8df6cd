/*
 * Shows the client's last result code as text and waits for OK. The text is ready before the panel
 * slides in, OK is enabled by STEP_SHOW once it has arrived, and a click only stores STEP_OK,
 * which the next update turns into the modal result.
 */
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
    OK = 150
};
} // namespace

c_menu_lobby_error::c_menu_lobby_error()
    : c_menu_lobby_dialog("lobby_error", STEP_SHOW, false)
{
}

bool c_menu_lobby_error::bind_dialog()
{
    return bind_button(m_ok, OK);
}

QNVString c_menu_lobby_error::error_text()
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = get_settings();
    if (!state || !settings)
        return QNVString();
    const c_network_client_lobby& client = state->get_lobby_client();
    const int code = client.get_result_code();
    // The code itself is the text's key: code 12 looks up the text "12", and only an empty one
    // leads to the fallback.
    QNVString text = get_window_text(QNVString::FromInt(code));
    if (text.IsEmpty())
        text = get_window_text(QNVString::FromInt(REQUEST_FALLBACK_CODE));
    text.Replace("#banreason", settings->m_own_club.ban_reason);
    text.Replace("#bandate", settings->format_server_date(settings->m_own_club.ban_date));
    // The real code is filled in even when the fallback text was taken.
    return fill_request_codes(text, code, client.get_result_detail());
}

void c_menu_lobby_error::prepare()
{
    m_message->set_text(error_text(), LOBBY_STYLE_PLAIN, 0);
    m_message->set_line_style(0, LOBBY_STYLE_ERROR);
}

void c_menu_lobby_error::set_step(int step)
{
    m_step = step;
    if (step == STEP_SHOW)
        m_ok->set_enabled(true);
}

void c_menu_lobby_error::update_step()
{
    if (m_step == STEP_OK)
    {
        end_with(3);
    }
}

void c_menu_lobby_error::on_click(c_control* control)
{
    // The null test matters before binding, when m_ok is null too and would equal a null control.
    if (control && control == m_ok && is_loaded())
        m_step = STEP_OK;
}
