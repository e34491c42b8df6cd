// c_menu_main: the full-screen shade that stays open while the menus run. A screen that
// shows a modal dialog disables it first (the shade fades in) and enables it again when the
// dialog's result arrives (the shade fades out). It also opens the two dialogs every area
// offers, options and quit, on behalf of a caller screen that it disables meanwhile.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_control;

class c_menu_main : public c_menu_screen
{
public:
    c_menu_main();

    // Shade off: at once (instant) or with a fade; nothing when not loaded or enabled.
    void enable(bool instant);
    // Shade on with a fade; nothing when not loaded or disabled.
    void disable();
    // Shows the options or quit dialog modally; the caller (none allowed) is disabled until
    // the dialog's result arrives.
    void open_options(c_ctrl_window* caller);
    void open_quit(c_ctrl_window* caller);
    bool is_enabled_shade() const { return m_enabled_shade; }
    c_ctrl_window* get_dialog_caller() const { return m_dialog_caller; }

    bool bind_controls() override;
    void open() override;
    // The screens' enable and disable calls (enable_input's value: instant).
    void enable_input(int instant) override { enable(instant != 0); }
    void disable_input() override { disable(); }
    void on_modal_result(int result) override;

private:
    void open_dialog(c_ctrl_window* dialog, c_ctrl_window* caller);

    bool m_enabled_shade = true;
    c_ctrl_window* m_dialog_caller = nullptr;
    c_control* m_shade = nullptr;
};
