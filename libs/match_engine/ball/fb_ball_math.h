// The ball's constant-acceleration model: a segment starts at P with velocity V and
// acceleration A, which is subtracted (P + V tau - 0.5 A tau^2). The functions read their
// arguments only, the ball settings (the match context's) among them; the predictions follow
// the flight computation without collisions.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

struct fb_ball_settings;

NiPoint3 ball_position_after(const NiPoint3& p, const NiPoint3& v, const NiPoint3& a, float tau);
NiPoint3 ball_velocity_after(const NiPoint3& v, const NiPoint3& a, float tau);
float time_to_stop_rolling(const NiPoint3& v, const NiPoint3& a);
// The time at which the ball, past its apex, has its underside at height z; 0 when never.
float time_to_fall_to(const fb_ball_settings& s, const NiPoint3& p, const NiPoint3& v, const NiPoint3& a,
                      float z);
// Where b lies between a0 and a1 (0 at a0, 1 at a1); 2 when a1 = a0.
float crossing_fraction(float b, float a0, float a1);
// Newton's method on v tau - 0.5 a tau^2 = d (absolute values) from abs(tau0).
float solve_travel_time(float tau0, float v, float a, float d, int iterations);
// v^2 / 2a; -1 when a = 0 or the value is negative.
float stop_distance(float v, float a);
bool is_near(float a, float b, float e);

// The segment the flight computation would start at p with velocity v and effect e: its
// acceleration and duration (0 or less: the ball stops).
struct fb_ball_step
{
    NiPoint3 acceleration;
    float duration;
};
fb_ball_step next_ball_step(const fb_ball_settings& s, const NiPoint3& p, const NiPoint3& v,
                            const NiPoint3& e);

NiPoint3 predict_rest_position(const fb_ball_settings& s, const NiPoint3& p, const NiPoint3& v,
                               const NiPoint3& e);
NiPoint3 predict_position_after(const fb_ball_settings& s, const NiPoint3& p, const NiPoint3& v, float time,
                                const NiPoint3& e);
// -1 when the ball stops before reaching the horizontal distance.
float time_to_reach_distance(const fb_ball_settings& s, const NiPoint3& p, const NiPoint3& v, float distance,
                             const NiPoint3& e);
NiPoint3 compute_launch_velocity(const fb_ball_settings& s, const NiPoint3& from, const NiPoint3& target,
                                 float height, float max_speed, bool aim);
