// c_menu_friends: the friends panel the three hubs (lobby, trade, club) hold as a sub-screen.
// It shows the friends client's list with each friend's lamp, shirt, name and location, adds
// and removes friends, and holds a private chat with the selected friend. The hubs also ask
// it every frame to set their friends lamp: red while the client is not logged in, blinking
// (with the friend-message sound once) while a friend has unread lines.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_button;
class c_ctrl_editbox;
class c_ctrl_led;
class c_ctrl_listview;
class c_ctrl_panel;
class c_ctrl_text;
class c_ctrl_textbox;
class c_friend_entry;
class c_network_client_friends;

class c_menu_friends : public c_menu_screen
{
public:
    c_menu_friends();

    // The calling hub's lamp beside its friends button (none: nothing).
    void update_friends_button(c_ctrl_led* lamp);
    // Refills the list when forced or when the friends client's list changed.
    void fill_list(bool force);
    // Appends the chat partner's unread lines, or rebuilds the whole chat when forced.
    void update_chat(bool force);
    void select_chat_partner(c_friend_entry* entry);
    void update_buttons(c_friend_entry* entry);

    const QNVString& get_chat_partner() const { return m_chat_partner; }
    const QNVString& get_selected_name() const { return m_selected_name; }
    // The add-name field shows its error look.
    bool is_add_name_marked() const { return m_add_error; }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void update(int elapsed_ms) override;
    void on_click(c_control* control) override;
    void on_change(c_control* control) override;
    void on_select(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;

private:
    c_network_client_friends* friends() const;
    c_friend_entry* selected_friend() const;
    QNVString own_name() const;
    void add_friend();
    void send_chat();
    void set_add_error(bool error);
    void start_lamp_blinking(c_ctrl_led* lamp);

    QNVString m_selected_name;
    QNVString m_chat_partner;
    bool m_add_error = false;

    c_ctrl_panel* m_panel = nullptr;
    c_ctrl_listview* m_list = nullptr;
    c_ctrl_panel* m_add_frame = nullptr;
    c_ctrl_editbox* m_add_name = nullptr;
    c_ctrl_button* m_add = nullptr;
    c_ctrl_button* m_remove = nullptr;
    c_ctrl_text* m_chat_header = nullptr;
    c_ctrl_textbox* m_chat = nullptr;
    c_ctrl_editbox* m_chat_input = nullptr;
    c_ctrl_button* m_send = nullptr;
    c_ctrl_button* m_clear = nullptr;
};
