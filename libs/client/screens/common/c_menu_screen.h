// c_menu_screen: a base for the menus' screens named after their script: it loads the script
// "data\menus\menu_" + name + ".cml" through its menu state when the state registers it,
// and finds the controls the screen binds by id and kind, logging the id of a control the
// script lacks.
#pragma once

#include "libs/client/menus/c_ctrl_window.h"

class c_menu_state;

class c_menu_screen : public c_ctrl_window
{
public:
    // The script's name without "menu_" and ".cml", e.g. "world_main".
    explicit c_menu_screen(const char* script_name);

    // Loads the script; 10000 with its error line when the state is missing, the window
    // cannot start or the script does not load (or lacks a control the screen binds).
    int init_window(c_m3d_state* state, int unused, int x, int y, int width, int height) override;

protected:
    // The menu state the screen was registered with; none before.
    c_menu_state* menu_state() const;
    // The control of that id and kind anywhere in the screen; none (logged) when the script
    // has no such control or it is of another kind.
    template <class Control>
    bool bind(Control*& control, int id)
    {
        control = dynamic_cast<Control*>(find_control(id, true));
        if (!control)
            log_missing_control(id);
        return control != nullptr;
    }
private:
    void log_missing_control(int id);

    QNVString m_script_name;
};
