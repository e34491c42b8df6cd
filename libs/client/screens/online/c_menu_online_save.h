// c_menu_online_save: the wait dialog that saves a change of the club. The caller hands it the
// server, the request (id, plain key=value text, scramble flag) and its language section and
// shows it modally; the dialog gives the request client a fresh copy on every attempt and
// follows it on the three lamps. A save that goes through ends the dialog at once with 0; a
// failed one shows its text and waits for the user: retry sends the same request again,
// cancel drops the connection and ends with 1.
#pragma once

#include "libs/client/screens/common/c_menu_request_wait.h"

class c_menu_online_save : public c_menu_request_wait
{
public:
    enum
    {
        PHASE_RETRY = 6
    };

    c_menu_online_save();

    void set_server(const QNVString& host, int port);
    void set_request(int id, const QNVString& text, bool scramble);
    void set_section(const QNVString& section) { set_caller_section(section); }

    int get_request_id() const { return m_request_id; }
    const QNVString& get_request_text() const { return m_request_text; }

    void open() override;
    void on_click(c_control* control) override;

protected:
    void set_phase(int phase) override;
    void run_phase() override;
    void run_success() override;
    void settle_failure() override { set_buttons(true, true); }
    // The server's own message (code 14) is not shown: its code's texts are.
    void show_failure(int code, int detail, const QNVString& reply) override;

private:
    QNVString m_host;
    int m_port = -1;
    int m_request_id = 0;
    QNVString m_request_text;
    unsigned char m_scramble = 0;
};
