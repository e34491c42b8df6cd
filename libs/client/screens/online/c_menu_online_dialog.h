// c_menu_online_dialog: what the club's small dialogs (message, confirm) share: the script
// loaded under the dialog's own source name, the parts bound (online_dialog_parts), the panel's
// slide in and out, and the buttons held off until it has arrived. The dialogs add their
// buttons' results and their texts.
#pragma once

#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/online/online_dialog_parts.h"
#include "libs/client/screens/state/menu_screen_script.h"

class c_menu_state;

class c_menu_online_dialog : public c_ctrl_window
{
public:
    int init_window(c_m3d_state* state, int unused, int x, int y, int width, int height) override;
    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_opened() override;

    const online_dialog_parts& get_parts() const { return m_parts; }

protected:
    // class_name: the dialog's log name ("c_menu_online_message"); with_no: it has the no button.
    c_menu_online_dialog(const char* class_name, const menu_screen_start& start, bool with_no);

    online_dialog_parts m_parts;

private:
    menu_screen_start m_start;
    bool m_with_no;
    c_menu_state* m_menu_state = nullptr;
};
