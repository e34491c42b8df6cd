// c_menu_world_main: the frame of the world area (top bar, side panel, the options, quit and
// manual buttons, the version label and the area's wipe). It hosts the world select screen:
// it opens it with itself, has it send the world-list request once the wipe has uncovered
// the area, and closes it once the wipe has covered the area again.
#pragma once

#include "libs/client/screens/common/area_frame_parts.h"
#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/gamedata/club/c_account_data.h"

class c_ctrl_text;
class c_ctrl_textbutton;
class c_ctrl_wipe;
class c_menu_main;
class c_menu_world_select;

class c_menu_world_main : public c_menu_screen
{
public:
    c_menu_world_main();

    // The saved accounts, grouped by world; rescanned at every opening.
    const c_saved_account_list& get_saved_accounts() const { return m_saved_accounts; }
    bool is_input_enabled() const { return m_input.is_enabled(); }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void enable_input(int) override;
    void disable_input() override;
    void on_click(c_control* control) override;
    void on_notify(c_control* control) override;

private:
    c_menu_world_select* world_select() const;
    c_menu_main* main_screen() const;
    // The slide of the button bar, the top bar and the side panel, in or out.
    void start_slides(bool in);

    c_saved_account_list m_saved_accounts;
    input_switch m_input; // the buttons and the manual button
    c_control* m_top_bar = nullptr;
    c_control* m_side_panel = nullptr;
    c_control* m_button_bar = nullptr;
    c_ctrl_textbutton* m_options = nullptr;
    c_ctrl_textbutton* m_quit = nullptr;
    c_ctrl_textbutton* m_manual = nullptr;
    c_ctrl_text* m_version = nullptr;
    c_ctrl_wipe* m_wipe = nullptr;
};
