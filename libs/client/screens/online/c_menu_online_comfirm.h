// c_menu_online_comfirm: the club screens' yes/no question. A panel slides in from the right
// with a header, a message box and the buttons yes (result 0) and no (result 1); the caller
// passes the texts and shows it modally with itself as caller.
#pragma once

#include "libs/client/screens/online/c_menu_online_dialog.h"

class c_menu_online_comfirm : public c_menu_online_dialog
{
public:
    c_menu_online_comfirm();

    void on_click(c_control* control) override;

    // Header and question, every line in style 0. Nothing while the script is not loaded.
    void set_texts(const QNVString& header, const QNVString& message);
};
