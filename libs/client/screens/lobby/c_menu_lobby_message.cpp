#include "libs/client/screens/lobby/c_menu_lobby_message.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"

namespace
{
enum
{
    COUNTDOWN = 108,
    HEADER = 120,
    CLOSE = 151
};
} // namespace

c_menu_lobby_message::c_menu_lobby_message()
    : c_menu_lobby_dialog("lobby_message", STEP_SHOW, true)
{
}

void c_menu_lobby_message::show_message(const QNVString& header, const QNVString& text, int style, int seconds)
{
    if (!is_loaded())
        return;
    m_header->set_text(header);
    m_message->set_text(text, LOBBY_STYLE_PLAIN, 0);
    if (style == LOBBY_STYLE_ERROR || style == LOBBY_STYLE_NOTICE)
        m_message->set_line_style(0, style);
    m_seconds = seconds;
}

bool c_menu_lobby_message::bind_dialog()
{
    return bind(m_countdown, COUNTDOWN) && bind(m_header, HEADER) && bind_button(m_close, CLOSE);
}

void c_menu_lobby_message::on_click(c_control* control)
{
    if (control && control == m_close && is_loaded())
        set_step(STEP_CLOSE);
}

void c_menu_lobby_message::set_step(int step)
{
    if (step == STEP_SHOW)
    {
        m_countdown_start = lobby_clock_seconds(*this);
        m_countdown_length = m_seconds;
        m_close->set_enabled(true);
    }
    m_step = step;
}

void c_menu_lobby_message::update_step()
{
    switch (m_step)
    {
    case STEP_SHOW:
        follow_countdown(m_countdown_length, m_countdown_start, m_countdown, STEP_CLOSE, STEP_LOST);
        break;
    case STEP_CLOSE:
        end_with(3);
        break;
    case STEP_LOST:
        end_with(2);
        break;
    default:
        break;
    }
}
