// c_menu_lobby_dialog: what the lobby's modal dialogs share: the panel (100) that slides in on
// opening and out on closing, the message box (107), the buttons held off while the panel
// moves, the main screen's input held off while the dialog is shown (for the dialogs that ask
// for it), and the dialog's step: the first one set once the panel has arrived, the steps
// followed every frame. The connection dialogs (connect, log-off) end alike: lamps green and
// result 0 (or the section's success text with OK), or the failure text with OK alone.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

#include <functional>
#include <vector>

class c_ctrl_led;
class c_ctrl_text;
class c_ctrl_textbox;
class c_network_client_lobby;
class c_settings_manager;

class c_menu_lobby_dialog : public c_menu_screen
{
public:
    // The step every dialog rests at before it is shown and after it has ended.
    enum
    {
        STEP_IDLE = 0
    };

    int get_step() const { return m_step; }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void update(int elapsed_ms) override;
    void on_opened() override;

protected:
    // first_step: the step set once the panel has arrived; holds_main: the main screen takes
    // no input while the dialog is shown.
    c_menu_lobby_dialog(const char* script_name, int first_step, bool holds_main);

    // The control of that id bound as one of the buttons held off while the panel moves.
    template <class Control>
    bool bind_button(Control*& button, int id)
    {
        if (!bind(button, id))
            return false;
        m_buttons.push_back(button);
        return true;
    }
    // The dialog's own controls bound (after the panel and the message box).
    virtual bool bind_dialog() = 0;
    // The dialog's own preparation on opening (texts, lamps), before the panel slides in.
    virtual void prepare() {}
    virtual void set_step(int step) = 0;
    // One frame of the current step.
    virtual void update_step() = 0;

    c_network_client_lobby* lobby() const;
    void enable_buttons(bool enabled);
    // Back to STEP_IDLE with the modal result.
    void end_with(int result);
    // The text of the lobby client's result code from the dialog's section (else the
    // defaults), "#name" the club's, the dialog's own placeholders filled by more (when
    // given), then the codes.
    QNVString client_failure_text(const std::function<void(QNVString&, const c_settings_manager&)>& more = nullptr);
    // The connection dialogs' ends: both lamps green and result 0 at once, or the success
    // text with OK; both lamps still and the failure text with OK (the first button) alone.
    void end_done(c_ctrl_led* first, c_ctrl_led* second);
    void end_failed(c_ctrl_led* first, c_ctrl_led* second, const QNVString& text);
    // A countdown of that length begun at start, its seconds left shown in the text (keys and
    // threshold as lobby_countdown_text): the step lost when the lobby connection has failed,
    // the step timed_out when it has run out.
    void follow_countdown(int length, float start, c_ctrl_text* text, int timed_out, int lost,
                          const char* key = "autoclose", int threshold = 10);

    int m_step = STEP_IDLE;
    c_control* m_panel = nullptr;
    c_ctrl_textbox* m_message = nullptr;

private:
    int m_first_step;
    bool m_holds_main;
    std::vector<c_control*> m_buttons;
};
