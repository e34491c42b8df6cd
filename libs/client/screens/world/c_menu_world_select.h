// c_menu_world_select: the list of game worlds inside the world area. It asks the master
// server for the world list through the world request dialog, shows each world with whether
// an account of it is saved and whether it is online, remembers the chosen world's name
// across refreshes, shows the message of an unavailable world and moves the menus to the
// account area when an available world is chosen.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_listview;
class c_ctrl_textbox;
class c_ctrl_textbutton;
struct c_world_record;

class c_menu_world_select : public c_menu_screen
{
public:
    // The modal dialog the screen opened last.
    enum
    {
        DIALOG_REQUEST = 0,
        DIALOG_MESSAGE = 1
    };

    c_menu_world_select();

    // Sends the world-list request to the master server through the world request dialog.
    void send_world_request();

    const QNVString& get_remembered_world() const { return m_remembered; }
    int get_last_dialog() const { return m_last_dialog; }

    bool bind_controls() override;
    void open() override;
    void on_click(c_control* control) override;
    void on_double_click(c_control* control) override;
    void on_select(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;
    void on_modal_result(int result) override;

private:
    // Fills the list from the settings' world list and selects the remembered world (row 0
    // when it is gone); true when the selection showed an unavailable world's message.
    bool fill_list();
    // The selected row changed: remember its world, show its message when it is unavailable.
    void handle_selection();
    void update_choose_button();
    // Closing or closed: the screen opens no dialog.
    bool is_leaving();
    const c_world_record* selected_row_world() const;
    void choose_world(int index);
    void show_world_message(const c_world_record& world);
    // The main screen and the world main screen take input again, or stop taking it.
    void enable_screens();
    void disable_screens();

    QNVString m_remembered;
    int m_last_dialog = DIALOG_REQUEST;
    // Set while a selection showed a world's message.
    bool m_message_shown = false;
    c_ctrl_textbox* m_info = nullptr;
    c_ctrl_listview* m_list = nullptr;
    c_ctrl_textbutton* m_choose = nullptr;
};
