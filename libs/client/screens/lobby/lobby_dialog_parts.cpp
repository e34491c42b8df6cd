/*
 * Drives the lamps, panel slides, outcome texts and countdowns of lobby dialogs. The functions
 * keep no state: the caller hands in its own controls, and a null lamp, panel or box is passed
 * over. For a countdown, lobby_clock_seconds gives the start and the current time,
 * lobby_seconds_left the whole seconds between them and the end, and lobby_countdown_text the
 * wording.
 */
#include "libs/client/screens/lobby/lobby_dialog_parts.h"

#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/client/screens/common/dialog_tracks.h"
#include "libs/client/screens/common/screen_colors.h"

void lobby_lamp_prepare(c_ctrl_led* lamp)
{
    if (!lamp)
        return;
    lamp->set_colors(SCREEN_WHITE, SCREEN_WAITING_YELLOW);
    lamp->set_blink(false);
}

void lobby_lamp_wait(c_ctrl_led* lamp)
{
    if (lamp)
        lamp->set_blink(true);
}

void lobby_lamp_still(c_ctrl_led* lamp)
{
    if (lamp)
        lamp->set_blink(false);
}

void lobby_lamp_done(c_ctrl_led* lamp)
{
    if (!lamp)
        return;
    // Both colours are replaced, so nothing of the white and yellow from the prepare step remains.
    lamp->set_colors(SCREEN_SUCCESS_GREEN, SCREEN_SUCCESS_GREEN);
    lamp->set_blink(false);
}

void lobby_lamp_failed(c_ctrl_led* lamp)
{
    if (!lamp)
        return;
    lamp->set_colors(SCREEN_ERROR_RED, SCREEN_ERROR_RED);
    lamp->set_blink(false);
}

void lobby_slide_in(c_ctrl_window& window, c_control* panel)
{
    window.reset_timer();
    if (panel)
        panel->start_animation(DIALOG_SLIDE_IN, nullptr, nullptr, nullptr);
}

void lobby_slide_out(c_ctrl_window& window, c_control* panel)
{
    window.reset_timer();
    if (panel)
        panel->start_animation(DIALOG_SLIDE_OUT, nullptr, nullptr, nullptr);
}

void lobby_show_outcome(c_ctrl_window& window, c_ctrl_textbox* box, const QNVString& text, bool error)
{
    if (!box)
        return;
    box->set_text(text, LOBBY_STYLE_PLAIN, 0);
    box->set_line_style(0, error ? LOBBY_STYLE_ERROR : LOBBY_STYLE_NOTICE);
    window.reset_timer();
    box->start_animation(nullptr, nullptr, DIALOG_TEXT_FADE_IN, nullptr);
}

QNVString lobby_countdown_text(c_ctrl_window& window, int seconds, const char* key, int threshold)
{
    // With the defaults, 10 seconds pick "autoclose_1" and 9 pick "autoclose_0".
    QNVString text = window.get_window_text(QNVString(key) + (seconds >= threshold ? "_1" : "_0"));
    text.Replace("#min", QNVString::FromInt(seconds / 60));
    text.Replace("#sec", QNVString::FromInt(seconds % 60));
    return text;
}

int lobby_seconds_left(int length, float start, float now)
{
    // Elapsed time is cut to whole seconds first: length 10, start 100.0 and now 103.9 leave 7,
    // while now 115.0 gives -5 and so returns 0.
    const int left = length - static_cast<int>(now - start);
    return left < 0 ? 0 : left;
}

float lobby_clock_seconds(const c_control& control)
{
    return ctrl_clock_ms(control.get_services()) / 1000.0f;
}
