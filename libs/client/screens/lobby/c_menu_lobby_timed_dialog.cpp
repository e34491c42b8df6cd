/*
 * Runs a countdown as a small step machine. set_step records the start time and length,
 * update_step passes them to follow_countdown together with the steps that end it, and those steps
 * report the result through end_with. A click only changes the step, so its result follows with
 * the next update_step.
 */
#include "libs/client/screens/lobby/c_menu_lobby_timed_dialog.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"

namespace
{
enum
{
    COUNTDOWN = 108,
    CLOSE = 151
};
} // namespace

c_menu_lobby_timed_dialog::c_menu_lobby_timed_dialog(const char* script_name, int seconds, int short_text_below)
    : c_menu_lobby_dialog(script_name, STEP_COUNT_DOWN, true)
    , m_seconds(seconds)
    , m_short_text_below(short_text_below)
{
}

bool c_menu_lobby_timed_dialog::bind_dialog()
{
    return bind(m_countdown, COUNTDOWN) && bind_button(m_close, CLOSE) && bind_timed();
}

void c_menu_lobby_timed_dialog::on_click(c_control* control)
{
    // Clicks count only during the countdown, so a second click cannot set the closing step again.
    if (control && is_loaded() && control == m_close && m_step == STEP_COUNT_DOWN)
        set_step(STEP_CLOSE);
}

void c_menu_lobby_timed_dialog::set_step(int step)
{
    if (step == STEP_COUNT_DOWN)
    {
        m_countdown_start = lobby_clock_seconds(*this);
        // A copy, so that set_countdown_seconds does not alter a countdown already running.
        m_length = m_seconds;
        enable_buttons(true);
    }
    m_step = step;
}

void c_menu_lobby_timed_dialog::update_step()
{
    switch (m_step)
    {
    case STEP_IDLE:
        break;
    case STEP_COUNT_DOWN:
        follow_countdown(m_length, m_countdown_start, m_countdown, STEP_CLOSE, STEP_LOST, "autoclose",
                         m_short_text_below);
        break;
    case STEP_CLOSE:
        end_with(3);
        break;
    case STEP_LOST:
        end_with(2);
        break;
    default:
        update_own_step();
        break;
    }
}
