// m3d_window_messages: what the shell's two window procedures do with a message, without the
// operating system: the keyboard procedure of the main window and the mouse procedure of the
// render window turn messages into calls of the shell, and say whether the message is then
// answered or passed on to the window's former procedure.
#pragma once

#include <cstdint>

class c_m3d_app;

enum m3d_message_outcome
{
    M3D_PASS_ON,         // on to the former procedure
    M3D_ANSWER,          // answered with the answer given
    M3D_ANSWER_NO_CURSOR // the system cursor is hidden, then answered
};

// The window messages and system commands the procedures look at, with the system's numbers.
namespace m3d_messages
{
const unsigned int SET_CURSOR = 0x0020;
const unsigned int CLOSE = 0x0010;
const unsigned int ACTIVATE_APP = 0x001C;
const unsigned int INPUT_LANG_CHANGE = 0x0051;
const unsigned int NC_RBUTTON_DOWN = 0x00A4;
const unsigned int KEY_DOWN = 0x0100;
const unsigned int KEY_UP = 0x0101;
const unsigned int CHAR = 0x0102;
const unsigned int SYS_KEY_DOWN = 0x0104;
const unsigned int SYS_COMMAND = 0x0112;
const unsigned int MOUSE_MOVE = 0x0200;
const unsigned int LBUTTON_DOWN = 0x0201;
const unsigned int LBUTTON_UP = 0x0202;
const unsigned int LBUTTON_DBLCLK = 0x0203;
const unsigned int RBUTTON_DOWN = 0x0204;
const unsigned int RBUTTON_UP = 0x0205;
const unsigned int MOUSE_WHEEL = 0x020A;
const unsigned int HIT_CLIENT = 1;
} // namespace m3d_messages

m3d_message_outcome m3d_keyboard_message(c_m3d_app& app, unsigned int message, uintptr_t wparam,
                                         intptr_t lparam, intptr_t& answer);
// same_window: the render window is the main window (full screen), whose keyboard procedure
// already takes the wheel; the mouse procedure then leaves it alone, so a notch counts once.
m3d_message_outcome m3d_mouse_message(c_m3d_app& app, unsigned int message, uintptr_t wparam, intptr_t lparam,
                                      bool same_window, intptr_t& answer);
