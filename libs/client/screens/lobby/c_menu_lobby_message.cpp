/*
 * Fills a timed lobby dialog with the caller's header, text and seconds; its base class handles
 * the countdown, and a click on the close button moves the dialog to STEP_CLOSE.
 */
#include "libs/client/screens/lobby/c_menu_lobby_message.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"

namespace
{
enum
{
    HEADER = 120
};
} // namespace

c_menu_lobby_message::c_menu_lobby_message()
    : c_menu_lobby_timed_dialog("lobby_message", 0)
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
    set_countdown_seconds(seconds);
}

bool c_menu_lobby_message::bind_timed()
{
    return bind(m_header, HEADER);
}

void c_menu_lobby_message::on_click(c_control* control)
{
    // Closes whatever the step.
    if (control && control == close_button() && is_loaded())
        set_step(STEP_CLOSE);
}
