/*
 * Works out the ball's motion one constant-acceleration piece at a time and chains the pieces into
 * forecasts. next_ball_step chooses flight or roll and gives the piece's acceleration and
 * duration; the predictions move to its end, apply settle_prediction as the bounce and start the
 * next, until the velocity is zero, a duration is not positive or the segment limit is reached.
 * compute_launch_velocity goes the other way, from a target to a starting velocity. Nothing is
 * remembered between calls.
 */
#include "libs/match_engine/ball/fb_ball_math.h"

#include "libs/match_engine/objects/fb_ball_settings.h"

#include <cmath>

namespace
{
const NiPoint3 kZero(0.0f, 0.0f, 0.0f);
// A prediction follows at most as many segments as the flight computation writes: settings
// whose bounces keep all the energy (or nearly all) would otherwise never end one.
const int kMaxPredictedSegments = 200;

float plan_length(float x, float y)
{
    return std::sqrt(x * x + y * y); // IEEE square root: the same bits everywhere
}

// The horizontal unit direction of (x, y); (0, 0) when it is too short.
void plan_unit(float x, float y, float& ux, float& uy)
{
    const float length = plan_length(x, y);
    // Dividing by a length this small would give rounding noise or fail. The zero direction means
    // no resistance in next_ball_step, so a roll gets duration 0 and the predictions stop.
    if (length <= 1e-6f)
    {
        ux = 0.0f;
        uy = 0.0f;
        return;
    }
    ux = x / length;
    uy = y / length;
}

// What the predictions do after every segment: the ball is treated as touching the ground.
void settle_prediction(const fb_ball_settings& s, NiPoint3& p, NiPoint3& v)
{
    if (v.x * v.x <= 1.0000001e-6f)
        v.x = 0.0f;
    if (v.y * v.y <= 1.0000001e-6f)
        v.y = 0.0f;
    v.x = v.x * s.energy_left_after_bounce;
    v.y = v.y * s.energy_left_after_bounce;
    v.z = -(v.z * s.energy_left_after_bounce);
    // A rebound of 0.5 or less is dropped and the ball rolls from here. With
    // energy_left_after_bounce at 0.5, a fall at -0.8 rebounds at 0.4 (square 0.16) and rolls,
    // while -2 rebounds at 1 and flies on.
    if (v.z * v.z <= 0.25f)
    {
        v.z = 0.0f;
        p.z = s.radius;
    }
}

float plan_distance(const NiPoint3& a, const NiPoint3& b)
{
    return plan_length(a.x - b.x, a.y - b.y);
}
} // namespace

NiPoint3 ball_position_after(const NiPoint3& p, const NiPoint3& v, const NiPoint3& a, float tau)
{
    const float half_square = 0.5f * tau * tau;
    return NiPoint3(p.x + v.x * tau - a.x * half_square, p.y + v.y * tau - a.y * half_square,
                    p.z + v.z * tau - a.z * half_square);
}

NiPoint3 ball_velocity_after(const NiPoint3& v, const NiPoint3& a, float tau)
{
    return NiPoint3(v.x - a.x * tau, v.y - a.y * tau, v.z - a.z * tau);
}

float time_to_stop_rolling(const NiPoint3& v, const NiPoint3& a)
{
    const float deceleration = plan_length(a.x, a.y);
    if (deceleration == 0.0f)
        return 0.0f;
    return plan_length(v.x, v.y) / deceleration;
}

float time_to_fall_to(const fb_ball_settings& s, const NiPoint3& p, const NiPoint3& v, const NiPoint3& a,
                      float z)
{
    if (a.z <= 0.0f)
        return 0.0f;
    const float radius = s.radius;
    // Time of the apex, negative when the ball is already falling; the fall from there is added
    // below. With a.z 10, v.z 10, p.z 0.1, radius 0.1 and z 0, the apex is 5.1 at time 1, the fall
    // takes 1 and the result is 2.
    float tm = v.z / a.z;
    float apex = v.z * tm + p.z - 0.5f * a.z * tm * tm;
    if (apex < z)
        return 0.0f;
    if (apex <= 0.0f)
        apex = radius;
    const float square = 2.0f * (apex - z - radius) / a.z;
    // The negated test also turns a NaN into 0.
    if (!(square >= 0.0f))
        return 0.0f;
    tm = tm + std::sqrt(square);
    return tm < 0.0f ? 0.0f : tm;
}

float crossing_fraction(float b, float a0, float a1)
{
    if (a1 == a0)
        return 2.0f;
    return (b - a0) / (a1 - a0);
}

float solve_travel_time(float tau0, float v, float a, float d, int iterations)
{
    v = std::fabs(v);
    a = std::fabs(a);
    d = std::fabs(d);
    float tau = std::fabs(tau0);
    for (int i = 0; i < iterations; ++i)
    {
        float divisor = v - a * tau;
        if (divisor == 0.0f)
            divisor = 1e-8f;
        // With v 10, a 2, d 9 and tau 0.9 the error is -0.81 and the divisor 8.2, so tau moves to
        // about 0.999; the exact answer is 1.
        tau = tau - (v * tau - 0.5f * a * tau * tau - d) / divisor;
    }
    return tau;
}

float stop_distance(float v, float a)
{
    if (a == 0.0f)
        return -1.0f;
    const float s = v * v / (2.0f * a);
    return s < 0.0f ? -1.0f : s;
}

bool is_near(float a, float b, float e)
{
    return (a - b) * (a - b) <= e * e;
}

fb_ball_step next_ball_step(const fb_ball_settings& s, const NiPoint3& p, const NiPoint3& v,
                            const NiPoint3& e)
{
    float ux;
    float uy;
    // The effect only turns the direction of the resistance; its strength comes from the settings.
    plan_unit(v.x + e.x, v.y + e.y, ux, uy);
    fb_ball_step step;
    // A ball on the ground with upward velocity counts as flying, otherwise a fresh bounce would
    // be treated as a roll.
    if (p.z - s.radius > 0.0f || v.z > 0.0f)
    {
        step.acceleration = NiPoint3(s.air_resistance * ux, s.air_resistance * uy, s.gravity);
        step.duration = time_to_fall_to(s, p, v, step.acceleration, 0.0f);
    }
    else
    {
        step.acceleration = NiPoint3(s.ground_resistance * ux, s.ground_resistance * uy, 0.0f);
        step.duration = time_to_stop_rolling(v, step.acceleration);
    }
    return step;
}

NiPoint3 predict_rest_position(const fb_ball_settings& s, const NiPoint3& p0, const NiPoint3& v0,
                               const NiPoint3& e)
{
    NiPoint3 p = p0;
    NiPoint3 v = v0;
    for (int segment = 0; segment < kMaxPredictedSegments && v != kZero; ++segment)
    {
        const fb_ball_step step = next_ball_step(s, p, v, e);
        if (step.duration <= 0.0f)
            break;
        p = ball_position_after(p, v, step.acceleration, step.duration);
        v = ball_velocity_after(v, step.acceleration, step.duration);
        settle_prediction(s, p, v);
    }
    return p;
}

NiPoint3 predict_position_after(const fb_ball_settings& s, const NiPoint3& p0, const NiPoint3& v0, float time,
                                const NiPoint3& e)
{
    NiPoint3 p = p0;
    NiPoint3 v = v0;
    float elapsed = 0.0f;
    for (int segment = 0; segment < kMaxPredictedSegments && v != kZero; ++segment)
    {
        const fb_ball_step step = next_ball_step(s, p, v, e);
        if (step.duration <= 0.0f)
            break;
        // The time falls inside this piece, so the piece is evaluated part way. A time past the
        // last piece returns the place where the prediction ended.
        if (elapsed + step.duration > time)
            return ball_position_after(p, v, step.acceleration, time - elapsed);
        elapsed = elapsed + step.duration;
        p = ball_position_after(p, v, step.acceleration, step.duration);
        v = ball_velocity_after(v, step.acceleration, step.duration);
        settle_prediction(s, p, v);
    }
    return p;
}

float time_to_reach_distance(const fb_ball_settings& s, const NiPoint3& p0, const NiPoint3& v0,
                             float distance, const NiPoint3& e)
{
    if (distance <= 0.0f)
        return 0.0f;
    NiPoint3 p = p0;
    NiPoint3 v = v0;
    float elapsed = 0.0f;
    for (int segment = 0; segment < kMaxPredictedSegments && v != kZero; ++segment)
    {
        const fb_ball_step step = next_ball_step(s, p, v, e);
        if (step.duration <= 0.0f)
            break;
        const NiPoint3 end = ball_position_after(p, v, step.acceleration, step.duration);
        const float reached = plan_distance(end, p0);
        if (reached >= distance)
        {
            const NiPoint3 path = end - p;
            const float path_length = path.Length();
            // The overshoot is taken off the straight line from p to end: with a line of 10,
            // reached 22 and distance 20, 8 is left and travel is 0.8 of the line.
            const float rest = path_length - (reached - distance);
            const NiPoint3 travel = path_length > 0.0f ? path * (rest / path_length) : kZero;
            float inside = 0.0f;
            // One axis is enough to find the time: y if the ball moves along it, else x. The first
            // guess ignores resistance, and three Newton steps correct it.
            if (v.y != 0.0f)
                inside = solve_travel_time(std::fabs(travel.y / v.y), v.y, step.acceleration.y,
                                           std::fabs(travel.y), 3);
            else if (v.x != 0.0f)
                inside = solve_travel_time(std::fabs(travel.x / v.x), v.x, step.acceleration.x,
                                           std::fabs(travel.x), 3);
            return elapsed + inside;
        }
        elapsed = elapsed + step.duration;
        p = end;
        v = ball_velocity_after(v, step.acceleration, step.duration);
        settle_prediction(s, p, v);
    }
    return -1.0f;
}

NiPoint3 compute_launch_velocity(const fb_ball_settings& s, const NiPoint3& from, const NiPoint3& target,
                                 float height, float max_speed, bool aim)
{
    NiPoint3 aim_point = target;
    if (target.z > 0.0f)
    {
        aim_point.z = 0.0f;
        height = target.z;
    }
    NiPoint3 d = aim_point - from;
    float ux;
    float uy;
    plan_unit(d.x, d.y, ux, uy);
    const float r = (height <= 0.0f && from.z <= s.radius) ? s.ground_resistance : s.air_resistance;
    const NiPoint3 a(r * ux, r * uy, s.gravity);
    if (target.z > 0.0f)
    {
        if (aim)
        {
            // A target straight above the start has no distance to aim beyond.
            const float distance = d.Length();
            // With height 3 and distance 30, k is 0.05: the horizontal distance grows by 5 percent
            // and the height becomes 4.
            const float k = distance > 1e-6f ? 0.5f * height / distance : 0.0f;
            d.x = d.x * (1.0f + k);
            d.y = d.y * (1.0f + k);
            height = height * 4.0f / 3.0f;
        }
        else
        {
            d.x = d.x * 2.0f;
            d.y = d.y * 2.0f;
        }
    }
    // Even a pass along the ground gets a rise of one radius, because the horizontal speed is
    // derived from the time in the air.
    if (height <= s.radius)
        height = s.radius;
    if (max_speed <= 0.0f)
        max_speed = 1.0f;
    NiPoint3 v(0.0f, 0.0f, std::sqrt(2.0f * s.gravity * height));
    const float t = time_to_fall_to(s, from, NiPoint3(0.0f, 0.0f, v.z), a, 0.0f);
    if (!(t > 0.0f))
        return kZero;
    // Solves d = v t - 0.5 a t^2 for v, which makes up for the resistance: d.x 20, t 2 and a.x 1
    // give 11.
    v.x = d.x / t + 0.5f * a.x * t;
    v.y = d.y / t + 0.5f * a.y * t;
    const float speed = plan_length(v.x, v.y);
    // Only the horizontal part is limited, keeping its direction: (30, 40) with a limit of 25
    // becomes (15, 20). The rise and flight time stay the same, so the ball lands short of the
    // aim.
    if (speed > max_speed)
    {
        v.x = v.x * (max_speed / speed);
        v.y = v.y * (max_speed / speed);
    }
    return v;
}
