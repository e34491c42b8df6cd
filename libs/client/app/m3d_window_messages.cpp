/*
 * Translates raw window messages into calls of the shell and decides for each one whether the
 * window's former procedure still sees it. Both entry points switch on the message number and
 * unpack the packed parameters with low_word and high_word. A message is closed by filling answer,
 * mostly through answer_with, while M3D_PASS_ON leaves answer as it was. System commands go on to
 * system_command, where the shell's own reply can settle the outcome.
 */
#include "libs/client/app/m3d_window_messages.h"

#include "libs/client/app/c_m3d_app.h"

using namespace NiAppMessages;

namespace
{
unsigned int low_word(uintptr_t value)
{
    return static_cast<unsigned int>(value & 0xFFFF);
}

unsigned int high_word(uintptr_t value)
{
    return static_cast<unsigned int>((value >> 16) & 0xFFFF);
}

m3d_message_outcome answer_with(intptr_t value, intptr_t& answer)
{
    answer = value;
    return M3D_ANSWER;
}

m3d_message_outcome system_command(c_m3d_app& app, uintptr_t command, intptr_t& answer)
{
    // The whole value is compared, low four bits included, so 0xF010 and 0xF012 need a case each.
    switch (command)
    {
        case 0xF010: // move
        case 0xF012: // move by dragging the caption
            // True from the shell swallows the command, so the former procedure never starts the
            // move.
            return app.on_system_move() ? answer_with(0, answer) : M3D_PASS_ON;
        case 0xF090: // menu by the mouse
        case 0xF093:
        case 0xF100: // menu by the keyboard
            return app.on_system_menu() ? answer_with(0, answer) : M3D_PASS_ON;
        case 0xF140: // screen saver
        case 0xF170: // monitor power
            app.set_active(false);
            return M3D_PASS_ON;
        default: return M3D_PASS_ON;
    }
}
} // namespace

m3d_message_outcome m3d_keyboard_message(c_m3d_app& app, unsigned int message, uintptr_t wparam,
                                         intptr_t lparam, intptr_t& answer)
{
    const uintptr_t l = static_cast<uintptr_t>(lparam);
    switch (message)
    {
        case kClose: app.on_close(); return answer_with(0, answer);
        case kActivateApp: app.set_active(wparam == 1); return M3D_PASS_ON;
        case kInputLanguageChange:
            // The language byte comes from the high word unless that word is 0xF001: 0x04120412
            // gives 0x12 from the high word, 0xF0010409 gives 0x09 from the low one.
            app.set_keyboard_language(
                static_cast<unsigned char>(high_word(l) == 0xF001 ? l & 0xFF : high_word(l) & 0xFF));
            return answer_with(0, answer);
        // Swallowed without telling the shell, so default handling of a system key, such as
        // Alt+F4, does not happen.
        case kNonClientRightButtonDown:
        case kSysKeyDown: return answer_with(0, answer);
        case kKeyDown: app.on_key_down(static_cast<int>(wparam)); return answer_with(0, answer);
        case kKeyUp: app.on_key_up(static_cast<int>(wparam)); return answer_with(0, answer);
        case kChar: app.on_char(static_cast<int>(wparam)); return M3D_PASS_ON;
        case kSysCommand: return system_command(app, wparam, answer);
        case kMouseWheel: app.on_wheel(static_cast<int>(high_word(wparam))); return M3D_PASS_ON;
        default: return M3D_PASS_ON;
    }
}

m3d_message_outcome m3d_mouse_message(c_m3d_app& app, unsigned int message, uintptr_t wparam, intptr_t lparam,
                                      bool same_window, intptr_t& answer)
{
    const uintptr_t l = static_cast<uintptr_t>(lparam);
    // An lparam of 0x00300020 gives x = 32 and y = 48.
    const int x = static_cast<int>(low_word(l));
    const int y = static_cast<int>(high_word(l));
    switch (message)
    {
        case kSetCursor:
            // Off the client area the former procedure picks the cursor, such as the sizing arrows
            // on a border.
            if (low_word(l) != M3D_HIT_CLIENT)
                return M3D_PASS_ON;
            answer = 1;
            return M3D_ANSWER_NO_CURSOR;
        case kMouseMove: app.on_mouse_move(x, y); return answer_with(0, answer);
        case kLeftButtonDown: app.on_button_down(x, y, 1); return M3D_PASS_ON;
        case kLeftButtonUp: app.on_button_up(x, y, 1); return M3D_PASS_ON;
        case kLeftButtonDoubleClick: app.on_double_click(x, y, 1); return M3D_PASS_ON;
        case kRightButtonDown: app.on_button_down(x, y, 2); return M3D_PASS_ON;
        case kRightButtonUp: app.on_button_up(x, y, 2); return M3D_PASS_ON;
        case kMouseWheel:
            if (!same_window)
                app.on_wheel(static_cast<int>(high_word(wparam)));
            return M3D_PASS_ON;
        default: return M3D_PASS_ON;
    }
}
