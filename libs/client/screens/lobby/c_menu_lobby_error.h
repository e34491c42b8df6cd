// c_menu_lobby_error: the text of the lobby client's last result code (the code's own text,
// else that of 600) with an OK button, which gives result 3. Its callers have put the shade up.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_dialog.h"

class c_menu_lobby_error : public c_menu_lobby_dialog
{
public:
    enum
    {
        STEP_SHOW = 1,
        STEP_OK = 2
    };

    c_menu_lobby_error();

    // The text shown for the lobby client's current code and detail.
    QNVString error_text();

    void on_click(c_control* control) override;

private:
    bool bind_dialog() override;
    void prepare() override;
    void set_step(int step) override;
    void update_step() override;

    c_control* m_ok = nullptr;
};
