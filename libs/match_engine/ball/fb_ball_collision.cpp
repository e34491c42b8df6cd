#include "libs/match_engine/ball/fb_ball_collision.h"

#include "libs/match_engine/ball/fb_ball_math.h"
#include "libs/match_engine/objects/fb_ball_settings.h"
#include "libs/match_engine/field/c_fb_field.h"

namespace
{
bool is_crossing(float f)
{
    return f > 0.0f && f <= 1.0f;
}

bool in_goal_plan(const c_fb_goal& goal, const NiPoint3& k)
{
    return goal.left_x < k.x && k.x < goal.right_x && goal.box_near_y < k.y && k.y < goal.box_far_y;
}

// A ball over the goal box whose underside is at the roof or above: only such a ball can
// meet the roof without crossing its height (a ball rolling over the goal line cannot).
bool on_roof(const c_fb_goal& goal, float radius, const NiPoint3& p)
{
    return in_goal_plan(goal, p) && p.z - radius >= goal.height - 0.001f;
}

// A segment that starts this close to a line (a ball just sent back from it: contacts are
// pulled back along y only) does not cross it again; a rounding error would otherwise
// reflect the ball a second time, through the net or boundary.
const float kOnLine = 0.0001f;

// Crossing of the line at value `line` of one axis by the segment; T shortened to it.
bool cross_line(float line, float p, float q, float v, float a, float& t)
{
    if (is_near(p, line, kOnLine))
        return false;
    const float f = crossing_fraction(line, p, q);
    if (!is_crossing(f))
        return false;
    t = solve_travel_time(f * t, v, a, line - p, 3);
    return true;
}

// The goal line the box lies behind is one edge of the box; the back net the other.
float back_net_y(const c_fb_goal& goal)
{
    return goal.box_near_y == goal.line_y ? goal.box_far_y : goal.box_near_y;
}
} // namespace

bool check_goal_collision(const c_fb_goal& goal, const fb_ball_settings& settings, const NiPoint3& p,
                          const NiPoint3& v, const NiPoint3& a, float t, int& flags, float& time)
{
    const float xl = goal.left_x;
    const float xr = goal.right_x;
    const float h = goal.height;
    const float th = goal.thickness;
    NiPoint3 q = ball_position_after(p, v, a, t);

    // Posts (at any height) and crossbar where the ball crosses the goal line.
    float t1 = t;
    if (cross_line(goal.line_y, p.y, q.y, v.y, a.y, t1))
    {
        const NiPoint3 k = ball_position_after(p, v, a, t1);
        const bool post = (xl <= k.x && k.x <= xl + th) || (xr - th <= k.x && k.x <= xr);
        const bool bar = xl <= k.x && k.x <= xr && h - th <= k.z && k.z <= h;
        if (post || bar)
        {
            time = t1;
            flags |= FB_HIT_POST;
            return true;
        }
    }

    // Roof. Only a ball over the box at roof height meets it at once; any other ball meets it
    // only by coming down onto it (or rising into it from inside the goal).
    const float s = stop_distance(v.z, a.z);
    if (s <= 0.0f && v.z == 0.0f && on_roof(goal, settings.radius, p))
    {
        time = 0.0f;
        flags |= FB_HIT_ROOF;
        return true;
    }
    if (s > 0.0f || v.z == 0.0f)
    {
        if (s > 0.0f)
        {
            const float to_apex = solve_travel_time(0.5f * t, v.z, a.z, s, 5);
            const float f = (h - p.z) / s;
            if (is_crossing(f))
            {
                const float t3 = solve_travel_time(f * to_apex, v.z, a.z, h - p.z, 3);
                if (in_goal_plan(goal, ball_position_after(p, v, a, t3)))
                {
                    time = t3;
                    flags |= FB_HIT_ROOF;
                    return true;
                }
            }
        }
        const float t4 = time_to_fall_to(settings, p, v, a, h);
        if (t4 <= 0.0f && h < p.z && on_roof(goal, settings.radius, p))
        {
            time = 0.0f;
            flags |= FB_HIT_ROOF;
            return true;
        }
        if (t4 > 0.0f && in_goal_plan(goal, ball_position_after(p, v, a, t4)))
        {
            time = t4;
            flags |= FB_HIT_ROOF;
            return true;
        }
    }

    // Back net, then the side nets.
    bool contact = false;
    const float back = back_net_y(goal);
    float t5 = t;
    if (cross_line(back, p.y, q.y, v.y, a.y, t5))
    {
        const NiPoint3 k = ball_position_after(p, v, a, t5);
        if (xl <= k.x && k.x <= xr && k.z <= h)
        {
            flags = FB_HIT_BACK_NET;
            t = t5;
            q = k;
            contact = true;
        }
    }
    const float y0 = goal.box_near_y;
    const float y1 = goal.box_far_y;
    const float sides[2] = {xl, xr};
    for (int i = 0; i < 2; ++i)
    {
        float t6 = t;
        if (!cross_line(sides[i], p.x, q.x, v.x, a.x, t6))
            continue;
        const NiPoint3 k = ball_position_after(p, v, a, t6);
        if (y0 <= k.y && k.y <= y1 && k.z <= h)
        {
            flags = FB_HIT_SIDE_NET;
            if (i == 1)
            {
                time = t6;
                return true;
            }
            t = t6;
            q = k;
            contact = true;
        }
    }
    if (contact)
        time = t;
    return contact;
}

bool check_ball_collision(c_fb_field& field, const fb_ball_settings& settings, const NiPoint3& p,
                          const NiPoint3& v, const NiPoint3& a, float& dt, int& flags)
{
    const float radius = settings.radius;
    flags = 0;
    float t = dt;
    NiPoint3 q = ball_position_after(p, v, a, t);

    if (cross_line(field.outer_min_x, p.x, q.x, v.x, a.x, t) ||
        cross_line(field.outer_max_x, p.x, q.x, v.x, a.x, t))
        flags |= FB_HIT_SIDE_BOUNDARY;
    q = ball_position_after(p, v, a, t);

    if (q.y > field.max_y)
    {
        float time = t;
        if (check_goal_collision(field.goal(0), settings, p, v, a, t, flags, time))
            t = time;
        else if (cross_line(field.outer_max_y, p.y, q.y, v.y, a.y, t))
            flags = FB_HIT_END_BOUNDARY;
    }
    else if (q.y < field.min_y)
    {
        int goal_flags = 0;
        float time = t;
        if (check_goal_collision(field.goal(1), settings, p, v, a, t, goal_flags, time))
        {
            t = time;
            flags |= goal_flags;
        }
        else if (cross_line(field.outer_min_y, p.y, q.y, v.y, a.y, t))
        {
            flags = FB_HIT_END_BOUNDARY;
        }
    }

    // A single contact is pulled back by the ball's radius, measured along y.
    switch (flags)
    {
        case FB_HIT_POST:
        case FB_HIT_ROOF:
        case FB_HIT_BACK_NET:
        case FB_HIT_SIDE_NET:
        case FB_HIT_SIDE_BOUNDARY:
        case FB_HIT_END_BOUNDARY:
        {
            q = ball_position_after(p, v, a, t);
            const float length = (q - p).Length();
            const float ny = length <= 1e-6f ? 0.0f : (q.y - p.y) / length;
            t = solve_travel_time(t, v.y, a.y, q.y - ny * radius - p.y, 3);
            if (t < 0.0f)
                t = 0.0f;
            break;
        }
        default: break;
    }

    q = ball_position_after(p, v, a, t);
    if (is_near(q.z, radius, 0.001f) || q.z < radius)
        flags |= FB_HIT_GROUND;
    dt = t;
    return flags != 0;
}
