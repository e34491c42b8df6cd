// c_menu_lobby_message: the lobby's notice. The caller gives header, text, the style of its
// first line (1 error, 2 notice, others leave it) and the seconds it stays; it ends with
// result 3 when the user closes it or the time runs out, 2 when the lobby connection fails.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_timed_dialog.h"

class c_ctrl_text;

class c_menu_lobby_message : public c_menu_lobby_timed_dialog
{
public:
    enum
    {
        STEP_SHOW = STEP_COUNT_DOWN
    };

    c_menu_lobby_message();

    void show_message(const QNVString& header, const QNVString& text, int style, int seconds);

    void on_click(c_control* control) override;

private:
    bool bind_timed() override;

    c_ctrl_text* m_header = nullptr;
};
