/*
 * Drives the box through m_dialog_state: open sets 0, on_opened sets 1, and the next update with
 * the script loaded enables the buttons and sets 2. A click on the yes control ends the modal run.
 */
#include "libs/client/screens/trade/c_menu_trade_message.h"

#include "libs/client/menus/c_ctrl_textbox.h"

c_menu_trade_message::c_menu_trade_message()
    : c_menu_screen("trade_message")
{
}

bool c_menu_trade_message::bind_controls()
{
    return m_parts.bind(*this, false);
}

void c_menu_trade_message::set_texts(const QNVString& header, const QNVString& body, int style)
{
    if (!is_loaded())
        return;
    m_parts.set_texts(header, body);
    if (style == 1 || style == 2)
        m_parts.message->set_line_style(0, style);
}

void c_menu_trade_message::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    m_animations_allowed = 1;
    m_parts.start_opening(*this);
    m_dialog_state = 0;
    c_menu_screen::open();
}

void c_menu_trade_message::close(bool animate)
{
    if (!is_initialized())
        return;
    if (is_loaded())
        m_parts.start_closing(*this, animate);
    c_menu_screen::close(animate);
}

void c_menu_trade_message::on_opened()
{
    m_dialog_state = 1;
}

void c_menu_trade_message::update(int elapsed_ms)
{
    c_menu_screen::update(elapsed_ms);
    // Moving on to 2 keeps the enabling to one update per opening.
    if (is_loaded() && m_dialog_state == 1)
    {
        m_parts.enable_buttons(true);
        m_dialog_state = 2;
    }
}

void c_menu_trade_message::on_click(c_control* control)
{
    // A null control is refused first, as it would equal an unset yes pointer.
    if (control && control == m_parts.yes)
        set_modal_result(0);
}
