/*
 * Carries a dialog through its life by way of its bound parts: init_window starts it with the
 * script the derived class passed in, open and close start the parts' animation before the base
 * class acts, and on_opened enables the buttons.
 */
#include "libs/client/screens/online/c_menu_online_dialog.h"

c_menu_online_dialog::c_menu_online_dialog(const char* class_name, const menu_screen_start& start, bool with_no)
    : m_start(start)
    , m_with_no(with_no)
{
    name = class_name;
}

int c_menu_online_dialog::init_window(c_m3d_state* state, int, int x, int y, int width, int height)
{
    return start_menu_screen(*this, m_start, state, x, y, width, height, m_menu_state);
}

bool c_menu_online_dialog::bind_controls()
{
    return m_parts.bind(*this, m_with_no);
}

void c_menu_online_dialog::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    m_parts.start_opening(*this);
    c_ctrl_window::open();
}

void c_menu_online_dialog::close(bool animate)
{
    if (!is_initialized())
        return;
    if (is_loaded())
        m_parts.start_closing(*this, animate);
    c_ctrl_window::close(animate);
}

void c_menu_online_dialog::on_opened()
{
    m_parts.enable_buttons(true);
}
