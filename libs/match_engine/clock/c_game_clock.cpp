/*
 * Each update measures the real time since the last one, caps it, scales it by the speed and adds
 * it to the game time; timers and the frame count run on unscaled real time. init must come first,
 * since update, start, stop and set_remote_time refuse to work before it. set_remote_time only
 * stores the other side's sample: the next update derives a speed from it, which first moves the
 * game time in the update after that.
 */
#include "libs/match_engine/clock/c_game_clock.h"

#include "libs/match_engine/clock/c_clock_sample_link.h"
#include "libs/match_engine/timeline/fb_match_context.h"

#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/system/QNVResult.h"

#include <cinttypes>
#include <cstddef>
#include <new>

namespace
{
const int kMissing = 5002;
const int kFpsFrames = 120;
} // namespace

c_game_clock::c_game_clock()
    : m_last_real_time(0.0f)
    , m_delta(0.0f)
    , m_start_real_time(0.0f)
    , m_game_time(0.0f)
    , m_last_step(0.0f)
    , m_max_step(0.5f)
    , m_speed(1.0f)
    , m_min_speed(0.5f)
    , m_max_speed(1.5f)
    , m_paused(0)
    , m_synchronising(1)
    , m_link(nullptr)
    , m_context(nullptr)
    , m_frames(0)
    , m_fps(0)
    , m_fps_time(0.0f)
    , m_send_sequence(0)
    , m_last_half_second(0.0f)
    , m_remote_sequence(0.0f)
    , m_remote_game_time(0.0f)
    , m_smoothed_offset(0.0f)
    , m_command_lead_time(0.0f)
{
    name = "c_game_clock";
}

c_game_clock::~c_game_clock()
{
    ReleaseCAppRCVector(m_timers);
}

float c_game_clock::current_real_time()
{
    return ClockSeconds();
}

int c_game_clock::init(fb_match_context& context, c_clock_sample_link* link)
{
    if (!link || !link->is_link_initialized())
    {
        error_msg(" %s(%d) : error : c_game_network PTR is NULL (%" PRIxPTR ") or not initialized (%d)\n",
                  __FILE__, __LINE__, reinterpret_cast<std::uintptr_t>(link), 1);
        return kFailure;
    }
    m_link = link;
    m_context = &context;
    const float now = current_real_time();
    m_last_real_time = now;
    m_start_real_time = now;
    m_delta = 0.0f;
    m_game_time = 0.0f;
    m_last_step = 0.0f;
    m_paused = 0;
    restart(0.0f);
    // Must precede set_clock_speed_range, which rejects its values unless state is 1.
    state = 1;
    set_max_step_rate(5.0f);
    set_clock_speed(1.0f);
    set_clock_speed_range(0.5f, 1.5f);
    m_synchronising = 1;
    return 0;
}

// Both sequence numbers return to 0, so samples numbered from 0 are accepted again. Speed, pause
// and timers are left alone; start and stop set those themselves.
void c_game_clock::restart(float game_time)
{
    const float now = current_real_time();
    m_last_real_time = now;
    m_start_real_time = now;
    m_game_time = game_time;
    m_last_step = 0.0f;
    m_last_half_second = 0.0f;
    m_remote_sequence = 0.0f;
    m_remote_game_time = 0.0f;
    m_smoothed_offset = 0.0f;
    m_send_sequence = 0;
}

int c_game_clock::update()
{
    if (!is_initialized())
    {
        error_msg(" %s(%d).update() : error : game_clock was not initialized!\n", __FILE__, __LINE__);
        return kMissing;
    }
    fb_match_context& context = *m_context;
    // Averages the lateness gathered since the last update: a sum of 0.6 over 3 reports becomes
    // 0.2. Sum and count are zeroed at the end, so each report counts in one update only.
    if (context.g_lateness_count > 0.0f)
        context.g_lateness_sum = context.g_lateness_sum / context.g_lateness_count;
    const float lateness = context.g_lateness_sum;

    const float now = current_real_time();
    m_delta = now - m_last_real_time;
    // A real clock that steps back yields no step, so game time never runs backwards here.
    if (m_delta < 0.0f)
        m_delta = 0.0f;
    float step = m_paused ? 0.0f : m_delta;
    if (step > m_max_step)
        step = m_max_step;
    const float scaled = step * m_speed;

    if (m_synchronising)
    {
        // Rounds down to the last half second, so 12.52 gives 12.5. The sample then states the
        // game time at that mark rather than at now: with game time 8.0, a scaled step of 0.05 and
        // no lateness it is 8.0 + 0.05 - 0.02 = 8.03. A long frame that passes several marks sends
        // one sample, for the latest.
        const float point = static_cast<float>(static_cast<int>(now * 2.0f)) / 2.0f;
        if (point > m_last_half_second)
        {
            m_last_half_second = point;
            float value = lateness + m_game_time;
            if (!m_paused)
                value += scaled - (now - point);
            if (m_link)
                m_link->send_clock_sample(static_cast<float>(m_send_sequence), value);
            ++m_send_sequence;
        }
    }

    m_last_step = scaled;
    m_last_real_time = now;
    m_game_time += scaled;

    if (m_synchronising)
    {
        // A running average with weight 1/80 for the new lead: an old value of 0.2 and a lead of
        // 1.0 give (15.8 + 1.0) / 80 = 0.21. The floor of 0.1 keeps the lead time at 0.05 or more
        // and the speed at 0.95 or less.
        m_smoothed_offset = (m_smoothed_offset * 79.0f + (m_game_time - m_remote_game_time)) * 0.0125f;
        if (m_smoothed_offset < 0.1f)
            m_smoothed_offset = 0.1f;
        m_command_lead_time = m_smoothed_offset * 0.5f;
        context.g_command_lead_time = m_command_lead_time;
        // Written directly, not through set_clock_speed, so the configured range does not apply;
        // an offset of 2 or more halts game time.
        m_speed = 1.0f - m_smoothed_offset / 2.0f;
        if (m_speed < 0.0f)
            m_speed = 0.0f;
    }

    count_fps(now);
    for (std::size_t i = 0; i < m_timers.size(); ++i)
        m_timers[i]->update(now);
    context.g_lateness_sum = 0.0f;
    context.g_lateness_count = 0.0f;
    return 0;
}

// Refreshes the rate on every 120th call and keeps the old value in between: 120 frames in 2
// seconds give 60.
void c_game_clock::count_fps(float now)
{
    if (++m_frames < kFpsFrames)
        return;
    const float elapsed = now - m_fps_time;
    m_fps = elapsed > 0.0f ? static_cast<short>(static_cast<float>(kFpsFrames) / elapsed) : 0;
    m_fps_time = now;
    m_frames = 0;
}

int c_game_clock::start()
{
    if (!is_initialized())
        return kMissing;
    restart(0.0f);
    m_speed = 1.0f;
    m_paused = 0;
    m_frames = 0;
    m_fps = 0;
    // Keeps the time before the start out of the first frame rate.
    m_fps_time = current_real_time();
    for (std::size_t i = 0; i < m_timers.size(); ++i)
        m_timers[i]->on_clock_start();
    return 0;
}

// The game time drops to 0, so a caller that needs the final time must read it first.
int c_game_clock::stop()
{
    if (!is_initialized())
        return kMissing;
    restart(0.0f);
    m_paused = 1;
    for (std::size_t i = 0; i < m_timers.size(); ++i)
        m_timers[i]->on_clock_stop();
    return 0;
}

int c_game_clock::release()
{
    if (is_initialized())
        debug_msg("releasing: c_game_clock");
    set_uninitialized();
    ReleaseCAppRCVector(m_timers);
    return 0;
}

// At a rate of 5, an update that comes 0.3 s after the last one advances by only 0.2 s before the
// speed is applied.
void c_game_clock::set_max_step_rate(float rate)
{
    m_max_step = 1.0f / rate;
}

// Returns the speed after clamping. While synchronising, the next update replaces it.
float c_game_clock::set_clock_speed(float speed)
{
    if (speed < m_min_speed)
        speed = m_min_speed;
    if (speed > m_max_speed)
        speed = m_max_speed;
    m_speed = speed;
    return m_speed;
}

void c_game_clock::set_clock_speed_range(float min_speed, float max_speed)
{
    // The negated comparisons also reject NaN, for which a plain comparison would be false.
    if (state != 1 || !(min_speed <= max_speed) || !(min_speed >= 0.0f))
    {
        error_msg(" %s(%d).set_clock_speed_range(), Invalid parameters given a_min =%5.2f, "
                  "a_max =%5.2f \n",
                  __FILE__, __LINE__, min_speed, max_speed);
        return;
    }
    m_min_speed = min_speed;
    m_max_speed = max_speed;
    set_clock_speed(m_speed);
}

void c_game_clock::set_remote_time(float sequence, float remote_game_time)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d).update() : error : game_clock was not initialized!\n", __FILE__, __LINE__);
        return;
    }
    // Drops samples that arrive out of order; an equal sequence number is accepted and overwrites
    // the time.
    if (sequence < m_remote_sequence)
    {
        error_msg("*** ERROR *** -> this time is history! %f vs %f\n", sequence, m_remote_sequence);
        return;
    }
    m_remote_sequence = sequence;
    m_remote_game_time = remote_game_time;
}

// The clock keeps one reference and the caller gets another. The timer stays idle until the
// clock's next start, even if the clock is already running.
CAppRCPtr<c_game_timer> c_game_clock::create_timer(float interval)
{
    if (!(interval > 0.0f))
    {
        error_msg("(%d) Invalid interval (%5.2f) given\n", __LINE__, interval);
        return CAppRCPtr<c_game_timer>();
    }
    c_game_timer* timer = new (std::nothrow) c_game_timer();
    if (!timer)
    {
        error_msg("(%d) unable to create timer withy interval %5.2f\n", __LINE__, interval);
        return CAppRCPtr<c_game_timer>();
    }
    // init zeroes the interval, so it has to come before set_interval.
    timer->init(static_cast<int>(m_timers.size()) + 1);
    timer->set_interval(interval);
    m_timers.push_back(CAppRCPtr<c_game_timer>(timer));
    return m_timers.back();
}

CAppRCPtr<c_game_timer> c_game_clock::create_timer_fps(int fps)
{
    if (fps <= 0)
    {
        error_msg("(%d) Invalid fps (%d) given\n", __LINE__, fps);
        return CAppRCPtr<c_game_timer>();
    }
    return create_timer(1.0f / static_cast<float>(fps));
}
