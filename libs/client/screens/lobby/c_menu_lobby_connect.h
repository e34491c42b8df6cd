// c_menu_lobby_connect: the modal dialog that takes the lobby client into the lobby chosen in
// the lobby list. Once its panel has slid in it connects the client and follows it on three
// lamps (connection, log-in, lobby data); it ends with result 0 when the lobby is ready (after
// OK when the section has a success text), 1 when the user cancels (the connection is closed
// first) and 2 after showing the failure text of the client's result code.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_led;
class c_ctrl_textbox;
class c_network_client_lobby;

class c_menu_lobby_connect : public c_menu_screen
{
public:
    enum
    {
        STEP_IDLE = 0,
        STEP_CONNECT = 1,
        STEP_LOGIN = 2,
        STEP_DATA = 3,
        STEP_DONE = 4,
        STEP_FAILED = 5,
        STEP_CANCEL = 6
    };

    c_menu_lobby_connect();

    int get_step() const { return m_step; }
    // The text the dialog shows for the lobby client's current result code and detail.
    QNVString failure_text();

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void update(int elapsed_ms) override;
    void on_opened() override;
    void on_click(c_control* control) override;

private:
    c_network_client_lobby* lobby() const;
    void set_step(int step);
    void update_step();
    // A lamp's step ended: green and the next step on the state wanted, red and the failure
    // on state 10.
    void follow(int state, int wanted, c_ctrl_led* lamp, int next);

    int m_step = STEP_IDLE;
    QNVString m_lobby_name;
    QNVString m_open_time;
    QNVString m_close_time;
    int m_needed_rank = -1;
    int m_needed_level = 0;
    c_control* m_panel = nullptr;
    c_ctrl_textbox* m_message = nullptr;
    c_ctrl_led* m_lamp_connect = nullptr;
    c_ctrl_led* m_lamp_login = nullptr;
    c_ctrl_led* m_lamp_data = nullptr;
    c_control* m_ok = nullptr;
    c_control* m_cancel = nullptr;
};
