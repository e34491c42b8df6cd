// c_menu_account_login: the log-in panel of the account area. It checks its two fields,
// sends the log-in request to the selected world's account server through the account
// request dialog and, on success, stores what the reply carries (message of the day, server
// command, events, event tickets and the club record), remembers the account for the world
// and moves the menus on to the club area.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_editbox;
class c_ctrl_textbox;

class c_menu_account_login : public c_menu_screen
{
public:
    c_menu_account_login();
    enum
    {
        REQUEST_LOGIN = 1002
    };

    // Fill the fields when the panel is loaded (the name trimmed). Not "set_name": that is
    // the window's own name, which names its language section.
    void set_login_name(const QNVString& name);
    void set_login_password(const QNVString& password);
    void clear_fields();
    bool has_name_error() const { return m_name_error; }
    bool has_password_error() const { return m_password_error; }

    bool bind_controls() override;
    void open() override;
    void on_click(c_control* control) override;
    void on_change(c_control* control) override;
    void on_modal_result(int result) override;

private:
    // Checks the fields and sends the request; nothing is sent while a field is marked.
    void log_in();
    // The reply of a successful log-in; false when its club part cannot be read.
    bool take_reply(const QNVString& name, const QNVString& password);

    c_ctrl_textbox* m_info = nullptr;
    c_ctrl_textbox* m_help = nullptr;
    c_ctrl_editbox* m_name = nullptr;
    c_ctrl_editbox* m_password = nullptr;
    bool m_name_error = false;
    bool m_password_error = false;
    // What was sent, kept for the reply.
    QNVString m_sent_name;
    QNVString m_sent_password;
};
