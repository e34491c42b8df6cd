/*
 * Drives the match camera tests' clock by hand and supplies their settings text and point
 * comparison. The constructor starts the clock, and each step() then adds to its real time and
 * updates it, so game time moves only when a test says so.
 */
#include "tests/libs/client/match_view/camera_test_support.h"

#include <cmath>
#include <cstdio>

camera_test_clock::camera_test_clock()
{
    // Synchronising is switched off before the start, so the test alone sets the pace.
    clock.init(m_context, this);
    clock.set_synchronising(false);
    clock.start();
}

void camera_test_clock::step(float dt)
{
    // Real time must be raised before update(), which works from it.
    clock.real_time += dt;
    clock.update();
}

std::string camera_test_settings()
{
    return "[c_game_cam_connecting]\n"
           "position_change_max_speed=5\n"
           "target_change_max_speed=2\n"
           "path_position0=-60,-40,30\n"
           "path_position1=-60,40,30\n"
           "path_target0=0,-20,5\n"
           "[c_game_cam_enter_field]\n"
           "look_target=-35,0,1\n"
           "[c_game_cam_kick_off]\n"
           "path_position0=-45,-10,18\n"
           "path_position1=-45,10,18\n"
           "path_target0=0,0,0\n"
           "[c_game_cam_end_period]\n"
           "path_position0=-50,0,25\n"
           "path_target0=0,0,0\n"
           "[c_game_cam_goal]\n"
           "path_position0=-30,0,20\n"
           "path_target0=0,0,0\n"
           "[c_game_cam_event]\n"
           "path_position0=-25,0,7\n"
           "path_target0=0,0,0\n"
           "[c_game_cam_penalty]\n"
           "path_position0=0,20,4\n"
           "path_target0=0,0,0\n"
           "[c_game_cam_free_action]\n"
           "corner_kick_direction=1,1,0\n"
           "goal_kick_direction=0,1,0\n"
           "throw_direction=1,0,0\n"
           "[c_game_cam_supporter_view]\n"
           "sideline=-45,0,20\n";
}

// A NaN coordinate makes its comparison false, so such a point is near nothing.
bool near_point(const NiPoint3& a, const NiPoint3& b, float tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

std::string describe_point(const NiPoint3& p)
{
    char text[96];
    // Very large coordinates are cut off at 95 characters, never written past the buffer.
    std::snprintf(text, sizeof(text), "(%.5f, %.5f, %.5f)", p.x, p.y, p.z);
    return text;
}
