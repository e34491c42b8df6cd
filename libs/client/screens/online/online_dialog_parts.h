// online_dialog_parts: what the club's small dialogs share: the sliding panel (100), the header
// text (120), the message box (107), the OK or yes button (150) and, where the dialog asks, the
// no button (151); the slide in from the right and out again, the buttons held off while the
// panel moves, and the texts.
#pragma once

class c_control;
class c_ctrl_text;
class c_ctrl_textbox;
class c_ctrl_window;
class QNVString;

struct online_dialog_parts
{
    enum
    {
        PANEL = 100,
        HEADER = 120,
        MESSAGE = 107,
        BUTTON_YES = 150,
        BUTTON_NO = 151
    };

    c_control* panel = nullptr;
    c_ctrl_text* header = nullptr;
    c_ctrl_textbox* message = nullptr;
    c_control* yes = nullptr;
    c_control* no = nullptr;

    // Finds the controls among all descendants of the window (the no button only when asked);
    // false at the first one missing or of another kind.
    bool bind(c_ctrl_window& window, bool with_no);
    // Header to the header text and the message to the box with style 0 (replacing every line).
    void set_texts(const QNVString& header_text, const QNVString& message_text);
    // The buttons off, the window's clock restarted and the panel's slide in started.
    void start_opening(c_ctrl_window& window);
    // The buttons off; when animated, the clock restarted and the panel's slide out started.
    void start_closing(c_ctrl_window& window, bool animate);
    void enable_buttons(bool enabled);
};
