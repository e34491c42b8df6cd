// c_menu_lobby_comfirm: the lobby's yes/no question. Its panel slides in with a header and a
// message; yes gives result 0, no result 3, and left alone it answers no after 5 seconds
// (counting down on screen). A failed lobby connection ends it with result 2.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_text;
class c_ctrl_textbox;

class c_menu_lobby_comfirm : public c_menu_screen
{
public:
    enum
    {
        STEP_IDLE = 0,
        STEP_ASK = 1,
        STEP_YES = 2,
        STEP_NO = 3,
        STEP_LOST = 4
    };
    static const int COUNTDOWN_SECONDS = 5;

    c_menu_lobby_comfirm();

    void set_texts(const QNVString& header, const QNVString& text);
    int get_step() const { return m_step; }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void update(int elapsed_ms) override;
    void on_opened() override;
    void on_click(c_control* control) override;

private:
    void set_step(int step);
    void update_step();

    int m_step = STEP_IDLE;
    float m_countdown_start = 0.0f;
    int m_countdown_length = COUNTDOWN_SECONDS;
    c_control* m_panel = nullptr;
    c_ctrl_textbox* m_message = nullptr;
    c_ctrl_text* m_countdown = nullptr;
    c_ctrl_text* m_header = nullptr;
    c_control* m_yes = nullptr;
    c_control* m_no = nullptr;
};
