// c_menu_online_message: the club screens' notice. A panel slides in from the right with a
// header, a message box and an OK button; the caller passes the texts (from its own language
// section) and a colour style for the message's first line, shows the dialog modally with
// itself as caller and gets result 0 when the user presses OK.
#pragma once

#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/online/online_dialog_parts.h"

class c_menu_state;

class c_menu_online_message : public c_ctrl_window
{
public:
    c_menu_online_message();

    int init_window(c_m3d_state* state, int unused, int x, int y, int width, int height) override;
    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_opened() override;
    void on_click(c_control* control) override;

    // Header and message (all lines style 0); style 1 (error colour) or 2 (notice colour)
    // then colours the first line. Nothing while the script is not loaded.
    void show_message(const QNVString& header, const QNVString& message, int style);

    const online_dialog_parts& get_parts() const { return m_parts; }

private:
    c_menu_state* m_menu_state = nullptr;
    online_dialog_parts m_parts;
};
