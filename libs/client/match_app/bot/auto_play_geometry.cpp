/*
 * Stateless arithmetic for choosing an interception point, judging a shot and rating a pass. The
 * intercept compares the runner's and the target's arrival times at points on the target's path,
 * while the shot and pass functions turn distances into factors through clamped linear ramps and
 * steps. Shot distances have to be computed first, since the range term takes them as input.
 */
#include "libs/client/match_app/bot/auto_play_geometry.h"

#include <cmath>

namespace
{
float length(const NiPoint3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float squared(const NiPoint3& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
} // namespace

auto_play_intercept auto_play_intercept_point(const NiPoint3& a, const NiPoint3& b, float target_speed,
                                              const NiPoint3& r, float runner_speed)
{
    auto_play_intercept out;
    if (squared(a - r) < 0.0001f)
    {
        // Runner and target already coincide, so time keeps its default of 0.
        out.found = true;
        out.point = a;
        return out;
    }
    if (target_speed < 0.01f)
    {
        if (runner_speed < 0.01f)
            return out;
        out.found = true;
        out.point = a;
        out.time = length(a - r) / runner_speed;
        return out;
    }
    if (runner_speed < 0.01f || squared(a - b) < 0.0001f)
        return out;
    // The runner projected into the vertical plane through a and b, held on the segment.
    NiPoint3 ab(b.x - a.x, b.y - a.y, 0.0f);
    const float ground = ab.x * ab.x + ab.y * ab.y;
    // When a and b differ only in height, ground is 0 and s stays 0 instead of dividing by zero.
    float s = ground > 0.0f ? ((r.x - a.x) * ab.x + (r.y - a.y) * ab.y) / ground : 0.0f;
    s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
    const NiPoint3 p = a + (b - a) * s;
    const float tr = length(p - r) / runner_speed;
    const float tt = length(p - a) / target_speed;
    NiPoint3 x;
    if (tr > tt)
    {
        const float tr2 = length(b - r) / runner_speed;
        const float tt2 = length(b - a) / target_speed;
        // Late at p and still late at b means no intercept on the segment; found stays false.
        if (tr2 > tt2)
            return out;
        // Estimates where the runner's lag reaches zero, treating it as linear from p to b: 2 s
        // late at p and 1 s early at b gives 2/3 of the way.
        x = p + (b - p) * ((tr - tt) / (std::fabs(tr2 - tt2) + (tr - tt)));
    }
    else
    {
        const float e = tr - tt;
        // Here e is zero or negative, so x moves back from p toward a, where the target's time is
        // 0 and the lag is the runner's whole travel time.
        x = p + (p - a) * (e / (length(a - r) / runner_speed + std::fabs(e)));
    }
    out.found = true;
    out.point = x;
    out.time = length(x - r) / runner_speed;
    return out;
}

auto_play_shot_range auto_play_shot_distances(float kick_range)
{
    const float e = kick_range - 10.0f;
    if (e <= 0.0f)
        return {10.0f, 15.0f};
    if (e >= 20.0f)
        return {14.0f, 28.0f};
    // Joins both clamped ends without a jump; a kick range of 20 gives 12 and 21.5.
    return {10.0f + e * 0.05f * 4.0f, 15.0f + e * 0.05f * 13.0f};
}

float auto_play_in_range(const auto_play_shot_range& range, float d)
{
    if (d <= range.near_m)
        return 1.0f;
    if (d > range.far_m)
        return 0.0f;
    const float span = range.far_m - range.near_m;
    if (span <= d - range.near_m)
        return 0.5f;
    // Falls from 1 at near_m to 0.5 at far_m, then drops straight to 0 beyond it.
    return 1.0f - 0.5f * (d - range.near_m) / span;
}

float auto_play_pass_chance(float ball_goal_distance, bool passing_allowed)
{
    const float e = ball_goal_distance - 10.0f;
    // At 12 m, f is 0.32 and the chance 0.68.
    const float f = e <= 0.0f ? 0.0f : (e >= 5.0f ? 0.8f : e * 0.2f * 0.8f);
    return (passing_allowed ? 1.0f : 0.0f) * (1.0f - f);
}

float auto_play_pass_score(float distance, float receiver_goal, float ball_goal)
{
    const float near = distance - 3.0f;
    const float d = near <= 0.0f ? 0.1f : (near >= 7.0f ? 1.0f : near / 7.0f * 0.9f + 0.1f);
    const float far = distance - 10.0f;
    const float f = far <= 0.0f ? 1.0f : (far >= 20.0f ? 0.1f : 1.0f - far * 0.05f * 0.9f);
    float g;
    const float gain = ball_goal - receiver_goal;
    // Tested before gain, so a receiver this close to the goal gets 0.1 however much ground the
    // pass wins.
    if (receiver_goal < 4.0f)
        g = 0.1f;
    else if (gain > 20.0f)
        g = 1.0f;
    else if (gain > 10.0f)
        g = 0.8f;
    else if (gain > 5.0f)
        g = 0.6f;
    else if (gain > -5.0f)
        g = 0.3f;
    else if (gain > -10.0f)
        g = 0.2f;
    else
        g = 0.1f;
    // At distance 20 with a gain of 12 and receiver_goal 15, this is 1 * 0.55 * 0.8 = 0.44.
    return d * f * g;
}

float auto_play_ground_distance(const NiPoint3& a, const NiPoint3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
