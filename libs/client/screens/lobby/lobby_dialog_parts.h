// lobby_dialog_parts: what the lobby's dialogs share: the lamps that follow a step (prepared
// white and yellow, blinking while waiting, steady green or red at the end), the slide of the
// panel in from the right and out again, an outcome text faded into the message box, the
// countdown text of an auto-close ("#min", "#sec") and the engine-clock seconds a countdown
// counts.
#pragma once

#include "libs/foundation/text/QNVString.h"

class c_control;
class c_ctrl_led;
class c_ctrl_textbox;
class c_ctrl_window;

// Text box styles of an outcome line.
enum
{
    LOBBY_STYLE_PLAIN = 0,
    LOBBY_STYLE_ERROR = 1,
    LOBBY_STYLE_NOTICE = 2
};

void lobby_lamp_prepare(c_ctrl_led* lamp);
void lobby_lamp_wait(c_ctrl_led* lamp);
// Blinking off, the colour kept.
void lobby_lamp_still(c_ctrl_led* lamp);
void lobby_lamp_done(c_ctrl_led* lamp);
void lobby_lamp_failed(c_ctrl_led* lamp);

// The window's clock restarted and the panel's slide in (out) started.
void lobby_slide_in(c_ctrl_window& window, c_control* panel);
void lobby_slide_out(c_ctrl_window& window, c_control* panel);

// The text in the box (style 0), its first line in the error or the notice style, fading in.
void lobby_show_outcome(c_ctrl_window& window, c_ctrl_textbox* box, const QNVString& text, bool error);

// The window's text of key + "_1" (threshold seconds and more) or key + "_0" with the seconds
// as "#min" and "#sec" (plain numbers: 65 seconds are "1" and "5").
QNVString lobby_countdown_text(c_ctrl_window& window, int seconds, const char* key = "autoclose", int threshold = 10);
// Seconds left of a countdown of that length begun at start (never below 0).
int lobby_seconds_left(int length, float start, float now);
// The engine clock in seconds as the window's controls read it.
float lobby_clock_seconds(const c_control& control);
