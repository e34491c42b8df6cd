// c_menu_trade_challenge_received: another user asks this user for a trade. The question
// with the requester's name, a 90-second countdown to the automatic refusal, accept (910)
// and decline. Results for the lobby main screen: 0 the trade opens, 1 refused (declined or
// timed out), 3 the requester called it off, 2 the lobby connection was lost.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_text;
class c_ctrl_textbox;
class c_network_client_lobby;

class c_menu_trade_challenge_received : public c_menu_screen
{
public:
    enum
    {
        COUNTDOWN_SECONDS = 90
    };

    c_menu_trade_challenge_received();

    // The seconds clock of the countdown (the window's own clock unless set).
    void set_clock(float (*clock)()) { m_clock = clock; }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_opened() override;
    void update(int elapsed_ms) override;
    void on_click(c_control* control) override;

    int get_dialog_state() const { return m_dialog_state; }

private:
    c_network_client_lobby* lobby() const;
    float seconds_now() const;
    void enter(int state);
    // Shows the seconds left; false when none are left.
    bool count_down();

    c_control* m_panel = nullptr;
    c_ctrl_textbox* m_message = nullptr;
    c_ctrl_text* m_countdown = nullptr;
    c_control* m_accept = nullptr;
    c_control* m_decline = nullptr;
    int m_dialog_state = 0;
    float m_start = 0.0f;
    float (*m_clock)() = nullptr;
};
