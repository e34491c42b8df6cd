/*
 * Asks whether to quit and holds both buttons off whenever the dialog is not fully open. open
 * slides the panel in with the buttons disabled, on_opened enables them, and close disables them
 * before the area screens come back. No ends the dialog through its modal result, while yes asks
 * the menu state for a state change and sets no result.
 */
#include "libs/client/screens/main/c_menu_quit.h"

#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/common/dialog_tracks.h"
#include "libs/client/screens/main/area_screens.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/states/m3d_state_ids.h"

namespace
{
enum
{
    PANEL = 100,
    TEXT = 107,
    YES = 160,
    NO = 161
};
const int RESULT_NO = 1;
} // namespace

c_menu_quit::c_menu_quit()
    : c_menu_screen("quit")
{
}

bool c_menu_quit::bind_controls()
{
    bind(m_panel, PANEL);
    bind(m_text, TEXT);
    bind(m_yes, YES);
    bind(m_no, NO);
    // enable_buttons and open use these controls without null tests, so all four must be found.
    return m_panel && m_text && m_yes && m_no;
}

void c_menu_quit::enable_buttons(bool enabled)
{
    m_yes->set_enabled(enabled);
    m_no->set_enabled(enabled);
}

void c_menu_quit::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    reset_timer();
    m_panel->start_animation(DIALOG_SLIDE_IN, nullptr, nullptr, nullptr);
    m_text->set_text(get_window_text("text"), 0, 0);
    enable_buttons(false);
    disable_area_screens(menu_state());
    c_ctrl_window::open();
}

void c_menu_quit::on_opened()
{
    enable_buttons(true);
}

void c_menu_quit::close(bool animate)
{
    // A dialog already closed skips this part, so the area screens are enabled once for each time
    // it was open.
    if (is_loaded() && !(m_state & STATE_CLOSED))
    {
        if (animate)
        {
            reset_timer();
            m_panel->start_animation(DIALOG_SLIDE_OUT, nullptr, nullptr, nullptr);
        }
        enable_buttons(false);
        enable_area_screens(menu_state(), !animate);
    }
    c_ctrl_window::close(animate);
}

void c_menu_quit::on_click(c_control* control)
{
    if (control == m_yes)
    {
        // Asked once: the buttons stay off while the menus close.
        enable_buttons(false);
        // Without a menu state nothing is requested, and the buttons stay disabled all the same.
        if (c_menu_state* state = menu_state())
            state->request_state_change(M3D_STATE_QUIT);
    }
    else if (control == m_no)
        set_modal_result(RESULT_NO);
}
