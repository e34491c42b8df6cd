// c_menu_club_places: what the club's building screens (staff, coaches, sponsors, stadium and
// commerce) share: the club record, the action state with its two ends (idle gives the main
// screen and the hub their input back and the list the focus; leave asks the hub to leave the
// club area), the club message, a request through the club request dialog, and the exit for
// an update when a request says the client is too old.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_account_data;
class c_ctrl_listview;

// The child of that id and kind anywhere below the control; none when missing.
template <class Control>
Control* find_child(c_control* parent, int id)
{
    return parent ? dynamic_cast<Control*>(parent->find_control(id, true)) : nullptr;
}

class c_menu_club_places : public c_menu_screen
{
public:
    enum
    {
        ACTION_IDLE = 0,
        ACTION_LEAVE = 1,
        ACTION_MESSAGE = 2
    };

    int get_action() const { return m_action; }

protected:
    explicit c_menu_club_places(const char* script_name);

    c_account_data* club() const;
    // The list that takes the focus at idle.
    void set_focus_list(c_ctrl_listview* list) { m_focus_list = list; }
    void set_action(int action);
    // The club message with the screen's texts; the action becomes message.
    void show_message(const char* header_key, const char* body_key);
    // A request to the club server through the club request dialog; on its way the action
    // becomes the one given. False (nothing sent) for an empty text or a busy dialog.
    bool send(int id, const QNVString& text, const char* header_key, const char* action_key, int action);
    // A failed request (result 2) whose code says the client is too old: the menus exit for
    // the update, and the caller does nothing more.
    bool exits_for_update(int result);

    int m_action = ACTION_IDLE;

private:
    c_ctrl_listview* m_focus_list = nullptr;
};
