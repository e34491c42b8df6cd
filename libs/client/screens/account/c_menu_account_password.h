// c_menu_account_password: the password panel of the account area, with two tabs: one asks
// the selected world's account server to send a forgotten password to the account's e-mail
// address, the other changes the password. Each tab checks its fields and sends its request
// through the account request dialog; after a change the log-in panel holds the new password.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_editbox;
class c_ctrl_tabbutton;
class c_ctrl_textbox;

class c_menu_account_password : public c_menu_screen
{
public:
    c_menu_account_password();
    enum
    {
        REQUEST_FORGOTTEN = 1001,
        REQUEST_CHANGE = 1006
    };
    enum
    {
        TAB_NONE = -1,
        TAB_FORGOTTEN = 0,
        TAB_CHANGE = 1
    };
    // The seven input fields.
    enum
    {
        GET_NAME,
        GET_EMAIL,
        CHANGE_NAME,
        CHANGE_EMAIL,
        CHANGE_PASSWORD,
        CHANGE_NEW,
        CHANGE_REPEAT,
        FIELD_COUNT
    };

    void show_tab(int index);
    int get_shown_tab() const { return m_tab; }
    void clear_fields();
    bool has_error(int field) const { return field >= 0 && field < FIELD_COUNT && m_errors[field]; }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_click(c_control* control) override;
    void on_change(c_control* control) override;
    void on_modal_result(int result) override;

private:
    QNVString field(int index) const;
    void mark(int index);
    bool any_error() const;
    void send_forgotten();
    void send_change();

    int m_tab = TAB_NONE;
    c_ctrl_textbox* m_info = nullptr;
    c_ctrl_textbox* m_help = nullptr;
    c_ctrl_tabbutton* m_tab_buttons[2] = {};
    c_control* m_tab_panels[2] = {};
    c_ctrl_editbox* m_fields[FIELD_COUNT] = {};
    bool m_errors[FIELD_COUNT] = {};
};
