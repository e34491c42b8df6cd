/*
 * Steps small animations on a ground decal by writing its rotation or scale. The base class keeps
 * the clock: attach() ties a program to its decal, start() rewinds it, and tick() advances the
 * step counter and calls step() when the step changes. The subclasses turn that counter into an
 * angle, a size or a heading, so they hold little timing state of their own. A program must be
 * attached before it is started, since start() and stop() do nothing until then.
 */
#include "libs/client/match_view/decals/c_decal_program.h"

#include "libs/client/match_view/decals/c_game_ground_decal.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/match_engine/player/c_fb_player.h"

#include <cmath>

namespace
{
const float kDecalPi = 3.141596f;
const NiPoint3 kUp(0.0f, 0.0f, 1.0f);
} // namespace

float decal_step_angle(float speed, int step)
{
    if (speed >= 0.0f)
        return std::fmod(speed * static_cast<float>(step), 360.0f);
    // A negative speed counts down from 359: speed -2 at step 10 gives 359 - 20 = 339.
    return 359.0f - std::fmod(-speed * static_cast<float>(step), 360.0f);
}

int decal_turn_period(float speed)
{
    const float magnitude = std::fabs(speed);
    if (magnitude == 0.0f)
        return 0;
    if (magnitude >= 1.0f)
        return 360;
    // A slow turn needs more steps to close: 0.7 degrees a step gives 514.
    return static_cast<int>(360.0f / magnitude);
}

float decal_radians(float degrees)
{
    return degrees * (1.0f / 180.0f) * kDecalPi;
}

c_decal_program::c_decal_program(float rate)
    : m_interval(rate != 0.0f ? 1.0f / rate : 1.0f / 60.0f)
{
    name = "\"c_decal_program\"";
    set_uninitialized();
}

void c_decal_program::attach(c_game_ground_decal* decal)
{
    m_decal = decal;
    // The decal is stored before the hook runs, so on_attach() may use it; start() is accepted
    // only once state is 1.
    on_attach();
    state = 1;
}

void c_decal_program::detach()
{
    on_detach();
    set_uninitialized();
}

void c_decal_program::start()
{
    if (!is_initialized())
        return;
    stop();
    on_start();
    m_running = true;
}

void c_decal_program::stop()
{
    if (!is_initialized())
        return;
    on_stop();
    m_next_step_time = 0.0f;
    // Starting from -1 makes the first due tick land on step 0, which differs from -1 and so is
    // applied.
    m_step = -1;
    m_running = false;
}

void c_decal_program::tick(float time)
{
    const int steps = period();
    const int old = m_step;
    if (time - m_next_step_time >= 0.0f && m_running && m_decal)
    {
        ++m_step;
        // The due time moves by one interval and not to the present, so a late program catches up
        // one step per tick.
        m_next_step_time += m_interval;
    }
    // A period of 0 pins the counter to 0: after a start the step is applied once and then no
    // more.
    m_step = steps < 1 ? 0 : m_step % steps;
    if (m_step != old && m_running && m_decal)
        step(time);
}

c_decal_rotate::c_decal_rotate(float speed)
    : c_decal_program(60.0f)
    , m_speed(speed)
{
}

void c_decal_rotate::step(float)
{
    NiMatrix3 turn;
    turn.MakeRotation(decal_radians(decal_step_angle(m_speed, m_step)), kUp.x, kUp.y, kUp.z);
    m_decal->set_rotation(turn);
}

c_decal_scale::c_decal_scale(float minimum, float maximum, float speed, int mode)
    : c_decal_program(60.0f)
    , m_minimum(maximum < minimum ? maximum : minimum)
    , m_maximum(maximum < minimum ? minimum : maximum)
    , m_speed(speed)
    , m_mode(mode)
{
}

void c_decal_scale::on_attach()
{
    // Gives the one-way modes the end they leave from, so that the guards in step() let them
    // begin.
    if (m_mode == 1)
        m_last_scale = m_minimum;
    else if (m_mode == 2)
        m_last_scale = m_maximum;
}

void c_decal_scale::step(float)
{
    const float half = (m_maximum - m_minimum) / 2.0f;
    const float angle = decal_radians(decal_step_angle(m_speed, m_step));
    float scale = 0.0f;
    switch (m_mode)
    {
    case 0:
        // The half-turn offset starts the cosine at its lowest: for 1 to 3, half is 1 and the
        // middle 2, so angle 0 gives 1 and angle 180 gives 3.
        scale = half * NiCos(angle + kDecalPi) + (m_maximum - half);
        break;
    case 1:
        if (m_last_scale >= m_maximum)
            return;
        scale = half * NiCos(angle + kDecalPi) + (m_maximum - half);
        m_last_scale = scale;
        break;
    case 2:
        if (m_last_scale <= m_minimum)
            return;
        // Without the offset the curve starts at the maximum and falls.
        scale = (m_maximum - half) + half * NiCos(angle);
        m_last_scale = scale;
        break;
    default:
        return;
    }
    m_decal->set_scale(std::fabs(scale));
}

c_decal_pointto::c_decal_pointto(const NiPoint3& target)
    : c_decal_program(60.0f)
    , m_target(target)
{
}

void c_decal_pointto::step(float)
{
    // Adding 360 before the remainder brings a negative angle into range: -90 becomes 270.
    const float degrees = std::fmod(c_fb_player::direction_angle(m_decal->get_position(), m_target) + 360.0f, 360.0f);
    NiMatrix3 turn;
    turn.MakeRotation(decal_radians(degrees), kUp.x, kUp.y, kUp.z);
    m_decal->set_rotation(turn);
}
