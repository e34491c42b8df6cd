// c_menu_lobby_logoff: the modal dialog that ends a lobby visit. Once its panel has slid in
// it sends the log-off request with the club's line-up and tactic and waits for the server's
// confirmation on two lamps (request sent, logged off); result 0 when logged off (after OK
// when the section has a success text), 1 when the user cancels (the lobby client is left as
// it is), 2 after the failure text. Closing it lifts the main screen's shade.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_dialog.h"

class c_ctrl_led;

class c_menu_lobby_logoff : public c_menu_lobby_dialog
{
public:
    enum
    {
        STEP_SEND = 1,
        STEP_WAIT = 2,
        STEP_DONE = 4,
        STEP_FAILED = 5,
        STEP_CANCEL = 6
    };

    c_menu_lobby_logoff();

    void on_closed() override;
    void on_click(c_control* control) override;

private:
    bool bind_dialog() override;
    void prepare() override;
    void set_step(int step) override;
    void update_step() override;

    bool m_not_sent = false;
    c_ctrl_led* m_lamp_sent = nullptr;
    c_ctrl_led* m_lamp_done = nullptr;
    c_control* m_ok = nullptr;
    c_control* m_cancel = nullptr;
};
