/*
 * Holds the controls of a dialog with a status lamp, a message and a result text, and switches
 * them between waiting, done and failed. bind must have succeeded first, because the other methods
 * use the pointers without a test.
 */
#include "libs/client/screens/trade/trade_lamp_dialog_parts.h"

#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/common/dialog_tracks.h"
#include "libs/client/screens/common/screen_colors.h"

bool trade_lamp_dialog_parts::bind(c_ctrl_window& window)
{
    panel = window.find_control(100, true);
    // The cast gives null for a control of another type, so a wrong type fails the bind just as a
    // missing control does.
    lamp = dynamic_cast<c_ctrl_led*>(window.find_control(101, true));
    message = dynamic_cast<c_ctrl_textbox*>(window.find_control(102, true));
    result = dynamic_cast<c_ctrl_textbox*>(window.find_control(107, true));
    close = window.find_control(150, true);
    stop = window.find_control(151, true);
    return panel && lamp && message && result && close && stop;
}

void trade_lamp_dialog_parts::start_opening(c_ctrl_window& window, const QNVString& message_text)
{
    // The lamp and result are put back first, so a reopened dialog does not show the last outcome.
    lamp_waiting(false);
    result->clear();
    close->set_enabled(false);
    stop->set_enabled(false);
    message->set_text(message_text, 0, 0);
    window.reset_timer();
    panel->start_animation(DIALOG_SLIDE_IN, nullptr, nullptr, nullptr);
}

void trade_lamp_dialog_parts::start_closing(c_ctrl_window& window, bool animate)
{
    close->set_enabled(false);
    stop->set_enabled(false);
    // Without animation only the buttons are switched off; timer and panel stay untouched.
    if (!animate)
        return;
    window.reset_timer();
    panel->start_animation(DIALOG_SLIDE_OUT, nullptr, nullptr, nullptr);
}

void trade_lamp_dialog_parts::lamp_waiting(bool blink)
{
    lamp->set_colors(SCREEN_WHITE, SCREEN_WAITING_YELLOW);
    lamp->set_blink(blink);
}

void trade_lamp_dialog_parts::lamp_done()
{
    // Both colours are the same, so the lamp looks alike in either phase.
    lamp->set_colors(SCREEN_SUCCESS_GREEN, SCREEN_SUCCESS_GREEN);
    lamp->set_blink(false);
}

void trade_lamp_dialog_parts::lamp_failed()
{
    lamp->set_colors(SCREEN_ERROR_RED, SCREEN_ERROR_RED);
    lamp->set_blink(false);
}

void trade_lamp_dialog_parts::show_result(c_ctrl_window& window, const QNVString& text, int style)
{
    result->set_text(text, 0, 0);
    result->set_line_style(0, style);
    window.reset_timer();
    result->start_animation(nullptr, nullptr, DIALOG_TEXT_FADE_IN, nullptr);
}
