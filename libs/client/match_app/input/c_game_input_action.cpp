/*
 * Turns the events gathered between two frames into one state per update: a release wins over a
 * press, a press on an inactive key starts a hold, and an update without events polls the key. The
 * event entry points only set pending bits, which update takes and clears, so it has to run once a
 * frame. The previous state decides whether a down is a new press or part of a hold.
 */
#include "libs/client/match_app/input/c_game_input_action.h"

namespace
{
const int kDown = IA_STATE_PRESSED;
const int kUp = IA_STATE_RELEASED;
// A down kept over from an update that had down and up together.
const int kHeldOver = IA_STATE_HELD;
const int kActive = IA_STATE_PRESSED | IA_STATE_HELD;
} // namespace

c_game_input_action::c_game_input_action(int id, int code, float delay, float interval)
    : m_id(id)
    , m_code(code)
    , m_delay(delay)
    , m_interval(interval)
{
    name = "\"c_game_input_action\"";
    reset();
}

void c_game_input_action::reset()
{
    m_flags = 0;
    m_events = 0;
    m_x = m_y = 0.0f;
    m_previous_state = m_state = 0;
    m_update_x = m_update_y = 0.0f;
    m_value = 0.0f;
    m_press_time = m_held_time = m_repeat_base = 0.0f;
    m_last_release_clock = m_last_update_clock = 0.0f;
    m_last_active_time = 0.0f;
}

void c_game_input_action::repeat(float t)
{
    if (m_interval > 0.0f && t > m_repeat_base + m_interval)
    {
        m_state = static_cast<uint16_t>(m_state | kDown | IA_STATE_HELD);
        // A long frame still gives a single repeat: with base 1.0, interval 0.2 and t = 1.65 the
        // base moves to 1.6, and the next repeat falls due after 1.8.
        while (t > m_repeat_base + m_interval)
            m_repeat_base += m_interval;
    }
}

void c_game_input_action::update(float t, float now, const xni_key_state_source& keys, bool debounce_off)
{
    // Debounce: a press too soon after an active update is dropped.
    if (!debounce_off && m_delay > 0.0f && m_last_active_time + m_delay > t)
        m_events = static_cast<uint16_t>(m_events & ~(kDown | kHeldOver));

    m_update_x = m_x;
    m_update_y = m_y;
    // Set again at the end only if this update leaves some state, so the debounce reaches no
    // further back than the update directly before.
    m_last_active_time = 0.0f;
    m_previous_state = m_state;
    m_state = 0;
    m_last_update_clock = now;
    if (m_previous_state & kUp)
        m_last_release_clock = now;

    int events = m_events;
    m_events = 0;
    if ((events & kDown) && (events & kUp))
    {
        // The release is taken now, the press in the next update.
        m_events = kDown | kHeldOver;
        events &= ~(kDown | kHeldOver);
    }

    const bool was_active = (m_previous_state & kActive) != 0;
    if (events & kUp)
    {
        m_state = kUp;
        m_held_time = t - m_press_time;
        m_press_time = 0.0f;
        m_repeat_base = 0.0f;
    }
    else if (events & (kDown | kHeldOver))
    {
        // A down event on a key already held can be the keyboard's own repeat and must not count
        // as a new press; within a hold new presses come from repeat alone.
        if (was_active)
        {
            m_state = IA_STATE_HELD;
            m_held_time = t - m_press_time;
            repeat(t);
        }
        else
        {
            m_state = kDown | IA_STATE_HELD;
            m_press_time = t;
            m_repeat_base = t;
        }
    }
    else if (was_active && m_code >= 0)
    {
        // No event while held: the key itself says whether it is still down (a lost up).
        if (xni_key_down(m_code, keys))
        {
            m_state = IA_STATE_HELD;
            m_held_time = t - m_press_time;
            repeat(t);
        }
        else
            m_state = kUp;
    }
    else
    {
        m_press_time = 0.0f;
        m_repeat_base = 0.0f;
        m_held_time = 0.0f;
    }

    if (!(m_flags & IA_DEVICE_OWN_VALUE))
        m_value = (m_state & kActive) ? 1.0f : 0.0f;
    if (m_state != 0)
        m_last_active_time = t;
}
