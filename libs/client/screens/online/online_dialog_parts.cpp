/*
 * Looks up a dialog's shared controls once and drives its texts, buttons and slide through the
 * stored pointers; bind has to return true before the other methods run, since apart from the no
 * button they use them without a null test.
 */
#include "libs/client/screens/online/online_dialog_parts.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/common/dialog_tracks.h"

bool online_dialog_parts::bind(c_ctrl_window& window, bool with_no)
{
    panel = window.find_control(PANEL, true);
    if (!panel)
        return false;
    // The cast gives null for a missing control and for one of another kind, so one test covers
    // both.
    header = dynamic_cast<c_ctrl_text*>(window.find_control(HEADER, true));
    if (!header)
        return false;
    message = dynamic_cast<c_ctrl_textbox*>(window.find_control(MESSAGE, true));
    if (!message)
        return false;
    yes = window.find_control(BUTTON_YES, true);
    if (!yes)
        return false;
    if (with_no)
    {
        no = window.find_control(BUTTON_NO, true);
        if (!no)
            return false;
    }
    return true;
}

void online_dialog_parts::set_texts(const QNVString& header_text, const QNVString& message_text)
{
    header->set_text(header_text);
    message->set_text(message_text, 0, 0);
}

void online_dialog_parts::enable_buttons(bool enabled)
{
    yes->set_enabled(enabled);
    // Stays null after a bind without it.
    if (no)
        no->set_enabled(enabled);
}

void online_dialog_parts::start_opening(c_ctrl_window& window)
{
    enable_buttons(false);
    window.set_start_time(0.0f);
    panel->start_animation(DIALOG_SLIDE_IN, nullptr, nullptr, nullptr);
}

void online_dialog_parts::start_closing(c_ctrl_window& window, bool animate)
{
    enable_buttons(false);
    // Without the slide the clock and the panel are left alone, with the buttons already off.
    if (!animate)
        return;
    window.set_start_time(0.0f);
    panel->start_animation(DIALOG_SLIDE_OUT, nullptr, nullptr, nullptr);
}
