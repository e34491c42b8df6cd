// c_menu_lobby_timed_dialog: the lobby's dialogs that close by themselves (the confirm and
// message dialogs, a round without a match, the end of an event). Once the panel has arrived
// the countdown (text 108) starts and the buttons are enabled; the text shows the seconds
// left. The countdown running out or the close button (151) while it runs gives result 3, a
// failed lobby connection result 2.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_dialog.h"

class c_ctrl_text;

class c_menu_lobby_timed_dialog : public c_menu_lobby_dialog
{
public:
    enum
    {
        STEP_COUNT_DOWN = 1,
        STEP_CLOSE = 2,
        STEP_LOST = 3,
        // The first of a dialog's own steps.
        STEP_OWN = 4
    };

    void on_click(c_control* control) override;

protected:
    // seconds: the countdown's length; below short_text_below seconds left the text is the
    // short one ("autoclose_0").
    c_menu_lobby_timed_dialog(const char* script_name, int seconds, int short_text_below = 10);

    // The countdown's length from its next start on.
    void set_countdown_seconds(int seconds) { m_seconds = seconds; }
    c_control* close_button() const { return m_close; }
    c_ctrl_text* countdown_text() const { return m_countdown; }
    // The dialog's own controls, bound after the countdown text and the close button.
    virtual bool bind_timed() = 0;
    // One frame of a step of the dialog's own (STEP_OWN and on).
    virtual void update_own_step() {}

    void set_step(int step) override;
    void update_step() override;

private:
    bool bind_dialog() override;

    int m_seconds;
    int m_short_text_below;
    int m_length = 0;
    float m_countdown_start = 0.0f;
    c_ctrl_text* m_countdown = nullptr;
    c_control* m_close = nullptr;
};
