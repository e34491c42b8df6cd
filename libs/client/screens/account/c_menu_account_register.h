// c_menu_account_register: the registration panel of the account area. It checks the name,
// the e-mail address and the password typed twice, refuses a name with "admin" in it
// without asking a server, sends the registration to the selected world's account server
// through the account request dialog and, once registered, creates the account's file and
// hands name and password to the log-in panel.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_editbox;
class c_ctrl_textbox;

class c_menu_account_register : public c_menu_screen
{
public:
    c_menu_account_register();
    enum
    {
        REQUEST_REGISTER = 1000,
        // The dialog's code for a refused name, found here.
        ERROR_NAME_REFUSED = 25
    };
    enum
    {
        FIELD_NAME,
        FIELD_EMAIL,
        FIELD_PASSWORD,
        FIELD_REPEAT,
        FIELD_COUNT
    };

    bool has_error(int field) const { return field >= 0 && field < FIELD_COUNT && m_errors[field]; }

    bool bind_controls() override;
    void open() override;
    void on_click(c_control* control) override;
    void on_change(c_control* control) override;
    void on_modal_result(int result) override;

private:
    void mark(int field);
    // Every field tested, each failure marked; true when none is marked.
    bool check_fields();
    void send();

    c_ctrl_textbox* m_info = nullptr;
    c_ctrl_textbox* m_help = nullptr;
    c_ctrl_editbox* m_fields[FIELD_COUNT] = {};
    bool m_errors[FIELD_COUNT] = {};
    int m_local_code = 0;
    // What was sent, kept for the result.
    QNVString m_sent_name;
    QNVString m_sent_email;
    QNVString m_sent_password;
};
