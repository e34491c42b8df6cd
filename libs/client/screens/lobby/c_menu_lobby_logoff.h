// c_menu_lobby_logoff: the modal dialog that ends a lobby visit. Once its panel has slid in
// it sends the log-off request with the club's line-up and tactic and waits for the server's
// confirmation on two lamps (request sent, logged off); result 0 when logged off (after OK
// when the section has a success text), 1 when the user cancels (the lobby client is left as
// it is), 2 after the failure text. Closing it lifts the main screen's shade.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_led;
class c_ctrl_textbox;
class c_network_client_lobby;

class c_menu_lobby_logoff : public c_menu_screen
{
public:
    enum
    {
        STEP_IDLE = 0,
        STEP_SEND = 1,
        STEP_WAIT = 2,
        STEP_DONE = 4,
        STEP_FAILED = 5,
        STEP_CANCEL = 6
    };

    c_menu_lobby_logoff();

    int get_step() const { return m_step; }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void update(int elapsed_ms) override;
    void on_opened() override;
    void on_closed() override;
    void on_click(c_control* control) override;

private:
    c_network_client_lobby* lobby() const;
    void set_step(int step);
    void update_step();
    QNVString failure_text();

    int m_step = STEP_IDLE;
    bool m_not_sent = false;
    c_control* m_panel = nullptr;
    c_ctrl_textbox* m_message = nullptr;
    c_ctrl_led* m_lamp_sent = nullptr;
    c_ctrl_led* m_lamp_done = nullptr;
    c_control* m_ok = nullptr;
    c_control* m_cancel = nullptr;
};
