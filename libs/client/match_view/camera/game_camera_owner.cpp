/*
 * Defaults that answer the ball position and a goal line from get_match(), asked afresh each call,
 * and give zeros without a match.
 */
#include "libs/client/match_view/camera/game_camera_owner.h"

#include "libs/match_engine/match/c_fb_match.h"

NiPoint3 game_camera_owner::get_ball_position(float t)
{
    c_fb_match* match = get_match();
    return match ? match->ball().get_position_at(t) : NiPoint3(0.0f, 0.0f, 0.0f);
}

float game_camera_owner::get_goal_line_y(int goal)
{
    c_fb_match* match = get_match();
    return match ? match->field().goal(goal).line_y : 0.0f;
}
