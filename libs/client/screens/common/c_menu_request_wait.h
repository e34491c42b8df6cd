// c_menu_request_wait: the modal wait dialog of a server request. The caller fills the menu
// state's request client (server, request id and text), names its language section, sets the
// dialog's header and request texts and shows it modally with itself as caller. Once the
// panel has slid in, the dialog starts the request client and follows its state on three
// lamps (connect, send, reply); it then shows the success text (the caller's key "0", when
// there is one) or the failure text, and ends with modal result 0 (success), 1 (cancelled)
// or 2 (failed). Its own texts (lamp and button labels) are in the section named after it. The world and the account request dialogs are both this dialog; the account
// one adds placeholders and errors found by its caller.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class c_ctrl_led;
class c_ctrl_text;
class c_ctrl_textbox;
class c_ctrl_textbutton;
class c_control;
class c_network_client_request;

class c_menu_request_wait : public c_menu_screen
{
public:
    enum
    {
        PHASE_IDLE = 0,
        PHASE_CONNECTING = 1,
        PHASE_WAITING = 2,
        PHASE_SUCCEEDED = 3,
        PHASE_FAILED = 4,
        PHASE_CANCELLED = 5
    };
    enum
    {
        RESULT_SUCCESS = 0,
        RESULT_CANCELLED = 1,
        RESULT_FAILED = 2
    };

    explicit c_menu_request_wait(const char* script_name);

    // The caller's language section: its key "0" is the success text, its codes and "600"
    // the failure texts ahead of "default_server_errors".
    void set_caller_section(const QNVString& section);
    // Header and request texts of the dialog, placeholders filled; nothing while the script
    // is not loaded.
    void set_texts(const QNVString& header, const QNVString& request);

    int get_phase() const { return m_phase; }
    const QNVString& get_caller_section() const { return m_caller_section; }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void update(int elapsed_ms) override;
    void on_opened() override;
    void on_click(c_control* control) override;

protected:
    // Setting a phase runs its entry effects; the per-frame work runs the current phase.
    virtual void set_phase(int phase);
    virtual void run_phase();
    // The text the dialog shows, with the caller's own placeholders filled in (none here);
    // "#wsae" and "#error" are filled in after this.
    virtual QNVString fill_placeholders(const QNVString& text) const { return text; }
    // The result the OK button ends the dialog with.
    virtual int ok_result() const;
    // The failure text is shown: the user confirms it with OK.
    virtual void settle_failure();
    // The reply is in: the success text, or result 0 at once without one.
    virtual void run_success();
    void end_with(int result);

    c_network_client_request* request_client() const;
    // Lamps all steady; each lamp done, failed or idle.
    void stop_lamps();
    void set_lamp_idle(c_ctrl_led* lamp);
    void set_lamp_done(c_ctrl_led* lamp);
    void set_lamp_failed(c_ctrl_led* lamp);
    void set_buttons(bool ok, bool cancel);
    // The failure text of the code (and the server's reply for code 14), shown as an error.
    virtual void show_failure(int code, int detail, const QNVString& reply);
    // Shows a success (style 2) or an error (style 1) text in the outcome box, fading in.
    void show_outcome(const QNVString& text, bool error);

    int m_phase = PHASE_IDLE;
    // A connection that cannot be opened fails the send lamp too (the club's dialogs).
    bool m_connect_failure_fails_send = false;
    QNVString m_caller_section;
    c_control* m_panel = nullptr;
    c_ctrl_text* m_header = nullptr;
    c_ctrl_text* m_request = nullptr;
    c_ctrl_textbox* m_outcome = nullptr;
    c_ctrl_led* m_lamp_connect = nullptr;
    c_ctrl_led* m_lamp_send = nullptr;
    c_ctrl_led* m_lamp_reply = nullptr;
    c_ctrl_textbutton* m_ok = nullptr;
    c_ctrl_textbutton* m_cancel = nullptr;

};
