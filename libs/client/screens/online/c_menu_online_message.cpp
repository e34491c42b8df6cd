/*
 * Fills the club notice and ends it with result 0 on OK; binding, opening and closing are
 * inherited from c_menu_online_dialog.
 */
#include "libs/client/screens/online/c_menu_online_message.h"

#include "libs/client/menus/c_ctrl_textbox.h"

namespace
{
const menu_screen_start START = {"Menus/c_menu_online_message", "data\\menus\\menu_online_message.cml"};
} // namespace

c_menu_online_message::c_menu_online_message()
    : c_menu_online_dialog("c_menu_online_message", START, false)
{
}

void c_menu_online_message::on_click(c_control* control)
{
    if (control == m_parts.yes)
        set_modal_result(0);
}

void c_menu_online_message::show_message(const QNVString& header, const QNVString& message, int style)
{
    if (!is_loaded())
        return;
    m_parts.set_texts(header, message);
    // With another style, such as 0, the first line stays as set_texts left it.
    if (style == 1 || style == 2)
        m_parts.message->set_line_style(0, style);
}
