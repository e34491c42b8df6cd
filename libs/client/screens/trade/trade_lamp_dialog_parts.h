// trade_lamp_dialog_parts: what the trade request-sent and exchange dialogs share: the sliding
// panel (100), the status lamp (101: waiting white and yellow, done green, failed red), the
// message box (102), the result box (107) with its fading text, close (150) and the cancel or
// stop button (151).
#pragma once

class c_control;
class c_ctrl_led;
class c_ctrl_textbox;
class c_ctrl_window;
class QNVString;

struct trade_lamp_dialog_parts
{
    c_control* panel = nullptr;
    c_ctrl_led* lamp = nullptr;
    c_ctrl_textbox* message = nullptr;
    c_ctrl_textbox* result = nullptr;
    c_control* close = nullptr;
    c_control* stop = nullptr;

    // false at the first control missing or of another kind.
    bool bind(c_ctrl_window& window);
    // Lamp waiting and steady, result box empty, buttons off, the message shown, the panel's
    // slide in started.
    void start_opening(c_ctrl_window& window, const QNVString& message_text);
    // Buttons off; when animated the panel's slide out.
    void start_closing(c_ctrl_window& window, bool animate);
    void lamp_waiting(bool blink);
    void lamp_done();
    void lamp_failed();
    // The text in the result box with line style 1 (error) or 2 (success), fading in.
    void show_result(c_ctrl_window& window, const QNVString& text, int style);
};
