/*
 * Turns the centre of a goal line and the goal's sizes into axis-aligned bounds and two spots,
 * then answers whether a point lies inside them. Until set_up() has run, the zero bounds make all
 * three tests false.
 */
#include "libs/match_engine/field/c_fb_goal.h"

c_fb_goal::c_fb_goal()
    : thickness(0.0f)
    , line_y(0.0f)
    , left_x(0.0f)
    , right_x(0.0f)
    , box_far_y(0.0f)
    , box_near_y(0.0f)
    , height(0.0f)
    , penalty_left_x(0.0f)
    , penalty_right_x(0.0f)
    , penalty_far_y(0.0f)
    , penalty_near_y(0.0f)
    , penalty_spot(0.0f, 0.0f, 0.0f)
    , half_penalty_spot(0.0f, 0.0f, 0.0f)
{
    debug.name = "c_fb_goal";
}

c_fb_goal::~c_fb_goal()
{
}

int c_fb_goal::set_up(int goal_index, const NiPoint3& centre, const NiPoint3& goal_size, float penalty_area_x,
                      float penalty_area_y, float spot, float post)
{
    thickness = post;
    line_y = centre.y;
    left_x = centre.x - goal_size.x / 2.0f;
    right_x = left_x + goal_size.x;
    height = goal_size.z;
    penalty_left_x = centre.x - penalty_area_x / 2.0f;
    penalty_right_x = penalty_left_x + penalty_area_x;
    // The box lies behind the line and the penalty area in front of it, on opposite sides for the
    // two goals. For goal 0 with the line at 52.5, depth 2 and area 16.5, the box spans 52.5 to
    // 54.5 and the area 36 to 52.5.
    if (goal_index == 0)
    {
        box_near_y = line_y;
        box_far_y = line_y + goal_size.y;
        penalty_near_y = line_y - penalty_area_y;
        penalty_far_y = line_y;
        penalty_spot = NiPoint3(centre.x, line_y - spot, 0.0f);
        half_penalty_spot = NiPoint3(centre.x, line_y - spot / 2.0f, 0.0f);
    }
    else
    {
        box_near_y = line_y - goal_size.y;
        box_far_y = line_y;
        penalty_near_y = line_y;
        penalty_far_y = line_y + penalty_area_y;
        penalty_spot = NiPoint3(centre.x, line_y + spot, 0.0f);
        half_penalty_spot = NiPoint3(centre.x, line_y + spot / 2.0f, 0.0f);
    }
    debug.state = 1;
    return 0;
}

void c_fb_goal::release()
{
    debug.set_uninitialized();
}

bool c_fb_goal::is_in_penalty_area(const NiPoint3& p) const
{
    // Strict comparisons leave the edges out, so a point on the goal line is in neither the
    // penalty area nor the box.
    return penalty_left_x < p.x && p.x < penalty_right_x && penalty_near_y < p.y && p.y < penalty_far_y;
}

bool c_fb_goal::is_in_goal(const NiPoint3& p) const
{
    // A ball on the ground (z 0) counts as inside, one exactly at the height does not.
    return is_in_goal_plan(p) && 0.0f <= p.z && p.z < height;
}

bool c_fb_goal::is_in_goal_plan(const NiPoint3& p) const
{
    return left_x < p.x && p.x < right_x && box_near_y < p.y && p.y < box_far_y;
}
