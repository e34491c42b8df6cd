/*
 * Fades a shade over the menus while a dialog is up and gives input back afterwards. "Enabled"
 * means the shade is off: m_enabled_shade follows the last switch and makes repeated calls do
 * nothing. open_dialog stores the caller, disables it and shows the dialog with this screen as its
 * parent; on_modal_result then undoes both steps.
 */
#include "libs/client/screens/main/c_menu_main.h"

#include "libs/client/screens/state/c_menu_state.h"

namespace
{
const int SHADE = 100;
const char* const FADE_IN = "f: 0.0, 0.6, 500";
const char* const FADE_OUT = "f: 0.6, 0.0, 300";
} // namespace

c_menu_main::c_menu_main()
    : c_menu_screen("main")
{
}

bool c_menu_main::bind_controls()
{
    bind(m_shade, SHADE);
    return m_shade != nullptr;
}

void c_menu_main::enable(bool instant)
{
    if (!is_loaded() || m_enabled_shade)
        return;
    if (instant)
    {
        // Cleared first, so that a fade still running cannot overwrite the alpha set next.
        m_shade->get_animation().clear();
        m_shade->set_alpha(0.0f);
    }
    else
    {
        reset_timer();
        m_shade->start_animation(nullptr, nullptr, FADE_OUT, nullptr);
    }
    m_enabled_shade = true;
}

void c_menu_main::disable()
{
    if (!is_loaded() || !m_enabled_shade)
        return;
    reset_timer();
    m_shade->start_animation(nullptr, nullptr, FADE_IN, nullptr);
    m_enabled_shade = false;
}

void c_menu_main::open()
{
    // Forced off at once, whatever state the last visit left it in.
    m_enabled_shade = false;
    // enable returns early while the flag is true, so without the reset above this call would not
    // reach the shade.
    enable(true);
    c_ctrl_window::open();
}

void c_menu_main::open_dialog(c_ctrl_window* dialog, c_ctrl_window* caller)
{
    // Another dialog is up: nothing would ever enable the screens again.
    if (!dialog || get_modal_window())
    {
        error_msg("ERROR - open_dialog(c_menu_main)(no dialog or another one is shown)\n");
        return;
    }
    // Stored before the dialog is shown, because on_modal_result reads it to know whom to enable.
    m_dialog_caller = caller;
    disable();
    if (caller)
        caller->disable_input();
    dialog->show_modal(this);
}

void c_menu_main::open_options(c_ctrl_window* caller)
{
    c_menu_state* state = menu_state();
    // Without a menu state the dialog is null, which open_dialog refuses with its error message.
    open_dialog(state ? state->get_screen(MENU_OPTIONS) : nullptr, caller);
}

void c_menu_main::open_quit(c_ctrl_window* caller)
{
    c_menu_state* state = menu_state();
    open_dialog(state ? state->get_screen(MENU_QUIT) : nullptr, caller);
}

void c_menu_main::on_modal_result(int)
{
    enable(false);
    if (m_dialog_caller)
        m_dialog_caller->enable_input(0);
}
