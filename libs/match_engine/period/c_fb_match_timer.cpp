/*
 * Measures playing time by adding up the stretches of an on/off timeline that fall before a given
 * time. A second timeline maps a time to an index into the vector of periods, so the two have to
 * stay in step: add_period appends to both, and clear_from shortens the vector to what the
 * surviving records still name. init must have succeeded before a period can be added. The elapsed
 * time feeds both the time left in a period and the match clock.
 */
#include "libs/match_engine/period/c_fb_match_timer.h"

#include "libs/match_engine/period/c_fb_match_periods.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

c_fb_match_timer::c_fb_match_timer()
    : m_match(nullptr)
{
    name = "c_fb_match_timer";
}

int c_fb_match_timer::init(fb_match_context& context, c_fb_match_periods* match)
{
    m_match = match;
    if (m_kfv_enabled.init(context, 0, "match timer enabled", KF_TYPE_STATE, 1) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize kfv_enabled\n", __FILE__, __LINE__);
        return kFailure;
    }
    if (m_kfv_period.init(context, 0, "match timer period", KF_TYPE_STATE, 1) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize m_kfv_period\n", __FILE__, __LINE__);
        return kFailure;
    }
    clear(0.0f);
    // Set once both timelines are ready; the failures above return before it.
    state = 1;
    return 0;
}

void c_fb_match_timer::release()
{
    if (!is_initialized())
        return;
    m_kfv_enabled.set_uninitialized();
    m_kfv_period.set_uninitialized();
    set_uninitialized();
}

void c_fb_match_timer::clear(float t)
{
    clear_from(t);
    // Empties the vector whatever t is. A period record left standing before t then names no
    // period, which is_registered catches.
    m_periods.clear();
}

void c_fb_match_timer::clear_from(float t)
{
    if (m_kfv_enabled.is_initialized())
        m_kfv_enabled.delete_from(t);
    if (!m_kfv_period.is_initialized())
        return;
    m_kfv_period.delete_from(t);
    // The periods of the records that went go with them: a record holds its period's index,
    // which must not count the periods a client scheduled and took back (each client schedules
    // anew as often as its frames meet the restarts and the late commands).
    std::size_t kept = 0;
    // Finds the highest surviving index plus one: records left with indices 0 and 1 give kept 2,
    // so four periods shrink to two. With no record left the vector empties.
    for (int i = 0; i < m_kfv_period.count(); ++i)
    {
        const int index = static_cast<const kf_state_t*>(m_kfv_period.get(i))->value;
        if (index >= 0 && static_cast<std::size_t>(index) + 1 > kept)
            kept = static_cast<std::size_t>(index) + 1;
    }
    if (kept < m_periods.size())
        m_periods.resize(kept);
}

int c_fb_match_timer::add_period(float start, float length)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : c_fb_match_timer was not initialized\n", __FILE__, __LINE__);
        return kFailure;
    }
    period_t period = {start, length};
    m_periods.push_back(period);
    kf_state_t* record = new kf_state_t(static_cast<int>(m_periods.size()) - 1);
    record->start = start;
    record->end = start + length;
    if (m_kfv_period.add_keyframe(record) != 0)
        delete record;
    return 0;
}

// Drops the switches from start on before writing, so a new switch replaces the ones planned after
// it.
void c_fb_match_timer::set_enabled(float start, float length, int value)
{
    m_kfv_enabled.delete_from(start);
    kf_state_t* record = new kf_state_t(value);
    record->start = start;
    record->end = start + length;
    if (m_kfv_enabled.add_keyframe(record) != 0)
        delete record;
}

void c_fb_match_timer::set_disabled(float start, float length)
{
    set_enabled(start, length, 0);
}

int c_fb_match_timer::period_at(float t)
{
    if (!is_initialized())
        return -1;
    const kf_state_t* record = static_cast<const kf_state_t*>(m_kfv_period.get_keyframe_at(t));
    return record ? record->value : -1;
}

bool c_fb_match_timer::is_registered(int period) const
{
    return period >= 0 && period < static_cast<int>(m_periods.size());
}

// Answers a status, not a truth value: 0 means there is a period at t.
int c_fb_match_timer::has_period_at(float t)
{
    return is_registered(period_at(t)) ? 0 : kFailure;
}

// Adds up the time before t during which the switch held the given value, 1 for time played. For a
// period from 10, switched on at 10, off at 40 and on at 50, t = 60 gives 30 + 0 + 10 = 40.
float c_fb_match_timer::get_elapsed(float t, int value)
{
    const int p = period_at(t);
    if (!is_initialized() || !is_registered(p))
        return -1.0f;
    const float period_start = m_periods[p].start;
    if (period_start > t || m_kfv_enabled.count() == 0)
        return 0.0f;
    const int count = m_kfv_enabled.count();
    float sum = 0.0f;
    for (int i = 0; i + 1 < count; ++i)
    {
        const kf_state_t* record = static_cast<const kf_state_t*>(m_kfv_enabled.get(i));
        const kf_base_t* next = m_kfv_enabled.get(i + 1);
        if (!record || !next)
        {
            if (i == 0)
                error_msg("%s(%d) : error getting first kfv_enabled keyframe\n", __FILE__, __LINE__);
            else
                error_msg("%s(%d) : error getting kfv_enabled keyframe\n", __FILE__, __LINE__);
            return -1.0f;
        }
        if (record->start < period_start)
            continue;
        if (t <= record->start)
            return sum;
        // A record counts until the next one starts or t comes, whichever is first; its own end is
        // not read.
        if (record->value == value)
            sum += (next->start < t ? next->start : t) - record->start;
    }
    const kf_state_t* last = static_cast<const kf_state_t*>(m_kfv_enabled.get(count - 1));
    if (last->start < t && last->value == value)
        return sum + (t - last->start);
    return sum;
}

// Time with the switch off uses nothing up. A length of 45 with 50 elapsed answers 0, while -1
// means no period at t.
float c_fb_match_timer::get_time_left(float t)
{
    const int p = period_at(t);
    if (!is_initialized() || !is_registered(p))
        return -1.0f;
    const float left = m_periods[p].length - get_elapsed(t, 1);
    return left > 0.0f ? left : 0.0f;
}

// Both times must fall in the same registered period. Whether the switch is on is not looked at.
bool c_fb_match_timer::is_running_between(float t1, float t2)
{
    const int p1 = period_at(t1);
    if (!is_registered(p1) || period_at(t2) != p1)
        return false;
    return get_time_left(t2) > 0.0f;
}

// With a match duration of 90 and extra time of 30, play periods 1 to 4 add 45, 90, 105 and 120;
// period 0 adds nothing.
float c_fb_match_timer::get_match_clock(float t)
{
    if (!is_initialized())
        return -1.0f;
    float offset = 0.0f;
    if (m_match)
    {
        const int play_period = m_match->get_play_period_at(t);
        const float d = m_match->get_match_duration();
        const float e = m_match->get_extra_time_duration();
        if (play_period == 1)
            offset = d / 2.0f;
        else if (play_period == 2)
            offset = d;
        else if (play_period == 3)
            offset = d + e / 2.0f;
        else if (play_period >= 4)
            offset = d + e;
    }
    return get_elapsed(t, 1) + offset;
}
