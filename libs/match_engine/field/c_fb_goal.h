// c_fb_goal: one goal of the pitch with its box behind the line, its penalty area and its
// penalty spot. Goal 0 stands on the maximum-y line with its box towards larger y, goal 1 on
// the minimum-y line with its box towards smaller y.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/foundation/log/c_xni_debug.h"

class c_fb_goal
{
public:
    c_fb_goal();
    virtual ~c_fb_goal();

    int set_up(int goal_index, const NiPoint3& centre, const NiPoint3& goal_size, float penalty_area_x,
               float penalty_area_y, float penalty_spot, float thickness);
    void release();

    bool is_in_penalty_area(const NiPoint3& p) const;
    bool is_in_goal(const NiPoint3& p) const;
    bool is_in_goal_plan(const NiPoint3& p) const;

    c_xni_debug debug;
    float thickness;
    float line_y;
    float left_x;
    float right_x;
    float box_far_y;  // larger y of the box
    float box_near_y; // smaller y of the box
    float height;
    float penalty_left_x;
    float penalty_right_x;
    float penalty_far_y;  // larger y of the penalty area
    float penalty_near_y; // smaller y of the penalty area
    NiPoint3 penalty_spot;
    NiPoint3 half_penalty_spot; // half-way between goal line and penalty spot
};
