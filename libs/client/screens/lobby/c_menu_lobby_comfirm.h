// c_menu_lobby_comfirm: the lobby's yes/no question. Its panel slides in with a header and a
// message; yes gives result 0, no result 3, and left alone it answers no after 5 seconds
// (counting down on screen). A failed lobby connection ends it with result 2.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_dialog.h"

class c_ctrl_text;

class c_menu_lobby_comfirm : public c_menu_lobby_dialog
{
public:
    enum
    {
        STEP_ASK = 1,
        STEP_YES = 2,
        STEP_NO = 3,
        STEP_LOST = 4
    };
    static const int COUNTDOWN_SECONDS = 5;

    c_menu_lobby_comfirm();

    void set_texts(const QNVString& header, const QNVString& text);

    void on_click(c_control* control) override;

private:
    bool bind_dialog() override;
    void set_step(int step) override;
    void update_step() override;

    float m_countdown_start = 0.0f;
    c_ctrl_text* m_countdown = nullptr;
    c_ctrl_text* m_header = nullptr;
    c_control* m_yes = nullptr;
    c_control* m_no = nullptr;
};
