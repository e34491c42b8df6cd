// c_menu_quit: the dialog that asks whether to end the program; yes leaves the menus for the
// end of the program (state 13001) through the menu state, no closes the dialog.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_textbox;

class c_menu_quit : public c_menu_screen
{
public:
    c_menu_quit();

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_opened() override;
    void on_click(c_control* control) override;

private:
    void enable_buttons(bool enabled);

    c_control* m_panel = nullptr;
    c_ctrl_textbox* m_text = nullptr;
    c_control* m_yes = nullptr;
    c_control* m_no = nullptr;
};
