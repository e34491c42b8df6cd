// c_menu_lobby_error: the text of the lobby client's last result code (the code's own text,
// else that of 600) with an OK button, which gives result 3. Its callers have put the shade up.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_textbox;

class c_menu_lobby_error : public c_menu_screen
{
public:
    enum
    {
        STEP_IDLE = 0,
        STEP_SHOW = 1,
        STEP_OK = 2
    };

    c_menu_lobby_error();

    // The text shown for the lobby client's current code and detail.
    QNVString error_text();
    int get_step() const { return m_step; }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void update(int elapsed_ms) override;
    void on_opened() override;
    void on_click(c_control* control) override;

private:
    int m_step = STEP_IDLE;
    c_control* m_panel = nullptr;
    c_ctrl_textbox* m_message = nullptr;
    c_control* m_ok = nullptr;
};
