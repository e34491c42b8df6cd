// m3d_window_messages: what the shell's two window procedures do with a message, without the
// operating system: the keyboard procedure of the main window and the mouse procedure of the
// render window turn messages into calls of the shell, and say whether the message is then
// answered or passed on to the window's former procedure.
#pragma once

#include "libs/engine/app/NiAppMessages.h"

#include <cstdint>

class c_m3d_app;

enum m3d_message_outcome
{
    M3D_PASS_ON,         // on to the former procedure
    M3D_ANSWER,          // answered with the answer given
    M3D_ANSWER_NO_CURSOR // the system cursor is hidden, then answered
};

// The hit-test code of a window's client area (the cursor message's low word).
const unsigned int M3D_HIT_CLIENT = 1;

m3d_message_outcome m3d_keyboard_message(c_m3d_app& app, unsigned int message, uintptr_t wparam,
                                         intptr_t lparam, intptr_t& answer);
// same_window: the render window is the main window (full screen), whose keyboard procedure
// already takes the wheel; the mouse procedure then leaves it alone, so a notch counts once.
m3d_message_outcome m3d_mouse_message(c_m3d_app& app, unsigned int message, uintptr_t wparam, intptr_t lparam,
                                      bool same_window, intptr_t& answer);
