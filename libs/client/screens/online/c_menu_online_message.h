// c_menu_online_message: the club screens' notice. A panel slides in from the right with a
// header, a message box and an OK button; the caller passes the texts (from its own language
// section) and a colour style for the message's first line, shows the dialog modally with
// itself as caller and gets result 0 when the user presses OK.
#pragma once

#include "libs/client/screens/online/c_menu_online_dialog.h"

class c_menu_online_message : public c_menu_online_dialog
{
public:
    c_menu_online_message();

    void on_click(c_control* control) override;

    // Header and message (all lines style 0); style 1 (error colour) or 2 (notice colour)
    // then colours the first line. Nothing while the script is not loaded.
    void show_message(const QNVString& header, const QNVString& message, int style);
};
