/*
 * Asks a yes or no question and reports the answer as the modal result, leaving the removal itself
 * to the caller. The shared parts bind the controls and run the slide, while this class decides
 * when each step happens. Texts can be set only after the script has loaded.
 */
#include "libs/client/screens/online/c_menu_online_removecard.h"

#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/state/menu_screen_script.h"

namespace
{
const menu_screen_start START = {"Menus/c_menu_online_removecard", "data\\menus\\menu_online_removecard.cml"};
const int STYLE_ERROR = 1;
} // namespace

c_menu_online_removecard::c_menu_online_removecard()
{
    name = "c_menu_online_removecard";
}

int c_menu_online_removecard::init_window(c_m3d_state* state, int, int x, int y, int width, int height)
{
    return start_menu_screen(*this, START, state, x, y, width, height, m_menu_state);
}

bool c_menu_online_removecard::bind_controls()
{
    return m_parts.bind(*this, true);
}

void c_menu_online_removecard::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    m_parts.start_opening(*this);
    c_ctrl_window::open();
}

// Needs only an initialized window, unlike open, which also needs the script; without the script
// just the slide is left out.
void c_menu_online_removecard::close(bool animate)
{
    if (!is_initialized())
        return;
    if (is_loaded())
        m_parts.start_closing(*this, animate);
    c_ctrl_window::close(animate);
}

void c_menu_online_removecard::on_opened()
{
    m_parts.enable_buttons(true);
}

// Clicks on other controls set no result, so the question stays open.
void c_menu_online_removecard::on_click(c_control* control)
{
    if (control == m_parts.yes)
        set_modal_result(0);
    else if (control == m_parts.no)
        set_modal_result(1);
}

void c_menu_online_removecard::set_texts(const QNVString& header, const QNVString& message)
{
    if (!is_loaded())
        return;
    m_parts.set_texts(header, message);
    m_parts.message->set_line_style(0, STYLE_ERROR);
}
