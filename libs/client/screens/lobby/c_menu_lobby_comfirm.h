// c_menu_lobby_comfirm: the lobby's yes/no question. Its panel slides in with a header and a
// message; yes gives result 0, no result 3, and left alone it answers no after 5 seconds
// (counting down on screen). A failed lobby connection ends it with result 2.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_timed_dialog.h"

class c_ctrl_text;

class c_menu_lobby_comfirm : public c_menu_lobby_timed_dialog
{
public:
    enum
    {
        STEP_ASK = STEP_COUNT_DOWN,
        STEP_NO = STEP_CLOSE,
        STEP_YES = STEP_OWN
    };
    static const int COUNTDOWN_SECONDS = 5;

    c_menu_lobby_comfirm();

    void set_texts(const QNVString& header, const QNVString& text);

    void on_click(c_control* control) override;

private:
    bool bind_timed() override;
    void update_own_step() override;

    c_ctrl_text* m_header = nullptr;
    c_control* m_yes = nullptr;
};
