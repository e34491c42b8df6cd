// c_menu_lobby_message: the lobby's notice. The caller gives header, text, the style of its
// first line (1 error, 2 notice, others leave it) and the seconds it stays; it ends with
// result 3 when the user closes it or the time runs out, 2 when the lobby connection fails.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_dialog.h"

class c_ctrl_text;

class c_menu_lobby_message : public c_menu_lobby_dialog
{
public:
    enum
    {
        STEP_SHOW = 1,
        STEP_CLOSE = 2,
        STEP_LOST = 3
    };

    c_menu_lobby_message();

    void show_message(const QNVString& header, const QNVString& text, int style, int seconds);

    void on_click(c_control* control) override;

private:
    bool bind_dialog() override;
    void set_step(int step) override;
    void update_step() override;

    int m_seconds = 0;
    float m_countdown_start = 0.0f;
    int m_countdown_length = 0;
    c_ctrl_text* m_countdown = nullptr;
    c_ctrl_text* m_header = nullptr;
    c_control* m_close = nullptr;
};
