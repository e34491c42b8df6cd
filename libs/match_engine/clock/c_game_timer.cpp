/*
 * A timer idles until on_clock_start, anchors itself in its next update, and fires in later ones
 * once more than an interval has passed. Each update clears the flag first, so it must be read
 * before the next one.
 */
#include "libs/match_engine/clock/c_game_timer.h"

#include "libs/foundation/system/QNVResult.h"

c_game_timer::c_game_timer()
    : m_id(0)
    , m_interval(0.0f)
    , m_next_time(-1.0f)
    , m_fired(0)
    , m_running(0)
{
    name = "c_game_timer";
}

int c_game_timer::init(int id)
{
    m_id = id;
    m_interval = 0.0f;
    m_next_time = -1.0f;
    m_fired = 0;
    m_running = 0;
    state = 1;
    return 0;
}

int c_game_timer::set_interval(float interval)
{
    if (!(interval > 0.0f))
    {
        error_msg("(%d) Invalid interval (%5.2f) given \n", __LINE__, interval);
        return kFailure;
    }
    m_interval = interval;
    return 0;
}

void c_game_timer::on_clock_start()
{
    m_next_time = -1.0f;
    m_fired = 0;
    m_running = 1;
}

void c_game_timer::on_clock_stop()
{
    m_running = 0;
}

int c_game_timer::update(float now)
{
    m_fired = 0;
    if (!(m_interval > 0.0f))
        return kFailure;
    if (state != 1 || !m_running)
        return 0;
    if (m_next_time < 0.0f)
    {
        m_next_time = now;
    }
    else if (m_next_time + m_interval < now)
    {
        m_fired = 1;
        // Missed intervals fire once together but keep the phase: anchored at 10 with interval
        // 0.5, an update at 11.2 moves the anchor to 11.0.
        while (m_next_time + m_interval < now)
        {
            const float next = m_next_time + m_interval;
            // When float rounding swallows the interval, the loop would never end without this
            // exit.
            if (next == m_next_time)
            {
                m_next_time = now - m_interval; // an interval too small to add up
                break;
            }
            m_next_time = next;
        }
    }
    return 0;
}
