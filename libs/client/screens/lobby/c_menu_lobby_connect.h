// c_menu_lobby_connect: the modal dialog that takes the lobby client into the lobby chosen in
// the lobby list. Once its panel has slid in it connects the client and follows it on three
// lamps (connection, log-in, lobby data); it ends with result 0 when the lobby is ready (after
// OK when the section has a success text), 1 when the user cancels (the connection is closed
// first) and 2 after showing the failure text of the client's result code.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_dialog.h"

class c_ctrl_led;

class c_menu_lobby_connect : public c_menu_lobby_dialog
{
public:
    enum
    {
        STEP_CONNECT = 1,
        STEP_LOGIN = 2,
        STEP_DATA = 3,
        STEP_DONE = 4,
        STEP_FAILED = 5,
        STEP_CANCEL = 6
    };

    c_menu_lobby_connect();

    // The text the dialog shows for the lobby client's current result code and detail.
    QNVString failure_text();

    void on_click(c_control* control) override;

private:
    bool bind_dialog() override;
    void prepare() override;
    void set_step(int step) override;
    void update_step() override;
    // A lamp's step ended: green and the next step on the state wanted, red and the failure
    // on state 10.
    void follow(int state, int wanted, c_ctrl_led* lamp, int next);

    QNVString m_lobby_name;
    QNVString m_open_time;
    QNVString m_close_time;
    int m_needed_rank = -1;
    int m_needed_level = 0;
    c_ctrl_led* m_lamp_connect = nullptr;
    c_ctrl_led* m_lamp_login = nullptr;
    c_ctrl_led* m_lamp_data = nullptr;
    c_control* m_ok = nullptr;
    c_control* m_cancel = nullptr;
};
