// c_menu_lobby_request: the modal wait dialog of a request sent over the open lobby
// connection. The caller gives the request (id, text, time-out), the section of its error
// texts and the header and action texts, then shows it modally. Two lamps follow the request
// (sent, reply); result 0 when the server answered with "error" 0, result 2 after the error
// text of the reply's code has been shown for 5 seconds (or until OK), and result 2 at once
// when the lobby connection fails. The caller reads the reply from the lobby client.
#pragma once

#include "libs/client/screens/lobby/c_menu_lobby_dialog.h"

class c_ctrl_led;
class c_ctrl_text;

class c_menu_lobby_request : public c_menu_lobby_dialog
{
public:
    enum
    {
        STEP_SEND = 1,
        STEP_WAIT = 2,
        STEP_ERROR = 3,
        STEP_LOST = 4,
        STEP_END = 5
    };
    static const int COUNTDOWN_SECONDS = 5;

    c_menu_lobby_request();

    void set_request(int id, const QNVString& text, int timeout_ms);
    void set_error_section(const QNVString& section);
    void set_texts(const QNVString& header, const QNVString& action);
    // The code the dialog ended (or shows) with.
    int get_code() const { return m_code; }

    void on_click(c_control* control) override;

private:
    bool bind_dialog() override;
    void prepare() override;
    void set_step(int step) override;
    void update_step() override;
    void show_error(int code);

    QNVString m_error_section;
    int m_code = 0;       // the outcome: the reply's code, or 504 for a send refused
    bool m_refused = false;
    int m_request_id = 0;
    QNVString m_request_text;
    int m_timeout_ms = 0;
    float m_countdown_start = 0.0f;
    c_control* m_countdown_frame = nullptr;
    c_ctrl_text* m_header = nullptr;
    c_ctrl_text* m_action = nullptr;
    c_ctrl_text* m_countdown = nullptr;
    c_control* m_tinted = nullptr;
    c_ctrl_led* m_lamp_sent = nullptr;
    c_ctrl_led* m_lamp_reply = nullptr;
    c_control* m_ok = nullptr;
};
