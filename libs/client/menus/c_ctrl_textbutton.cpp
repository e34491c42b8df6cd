/*
 * A push button that gives its label and icon the colours of the current m_button_state on each
 * refresh, after the base refresh, and shows the icon with the button.
 */
#include "libs/client/menus/c_ctrl_textbutton.h"

#include "libs/client/menus/c_ctrl_text.h"

c_ctrl_textbutton::c_ctrl_textbutton()
    : c_ctrl_labelbutton({0.7f, 0.7f, 0.7f, 0.65f}, false)
{
    name = "c_ctrl_txtbutton";
}

void c_ctrl_textbutton::set_text(const QNVString& text)
{
    // Without a label the text is dropped.
    if (m_label)
        m_label->set_text(text);
}

void c_ctrl_textbutton::refresh()
{
    c_ctrl_button::refresh();
    if (m_label)
        m_label->set_text_color(m_text_colors[m_button_state]);
    m_icon.color(m_colors[m_button_state]);
}

void c_ctrl_textbutton::show()
{
    if (m_shown || !m_visible)
        return;
    c_ctrl_button::show();
    m_icon.show(*this, m_layer - 1);
}
