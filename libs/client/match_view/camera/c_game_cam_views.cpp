/*
 * Computes two views without a path: one slides along a line beside the pitch, keeping level with
 * the ball and easing its distance to it, the other drifts away from a fixed look target by
 * integrating a velocity. Both start from settings in enter and place the camera anew in each
 * update.
 */
#include "libs/client/match_view/camera/c_game_cam_views.h"

#include "libs/client/match_view/camera/game_camera_owner.h"
#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"

namespace
{
const char* const VIEWS_SOURCE = "Application/game_cam_supporter_view";
} // namespace

int c_game_cam_supporter_view::load_settings()
{
    QNVIniFile ini;
    if (!load_ini(ini))
        return kFailure;
    sideline = read_point(ini, "sideline", sideline);
    max_range_y = read_float(ini, "max_range_y", max_range_y);
    speed_y = read_float(ini, "speed_y", speed_y);
    turn_speed = read_float(ini, "turn_speed", turn_speed);
    zoom_speed = read_float(ini, "zoom_speed", zoom_speed);
    zoom_max_view_distance = read_float(ini, "zoom_max_view_distance", zoom_max_view_distance);
    target_damping = read_float(ini, "target_damping", target_damping);
    position_damping = read_float(ini, "position_damping", position_damping);
    return 0;
}

// Unlike the enter-field camera, a failed load counts here: the non-zero result makes
// add_behaviour, and with it the whole camera init, fail.
int c_game_cam_supporter_view::init()
{
    if (load_settings() != 0)
    {
        error_msg(" %s(%d) : unable to load thecamera settings\n", VIEWS_SOURCE, __LINE__);
        return 5002;
    }
    state = 1;
    return 0;
}

void c_game_cam_supporter_view::enter()
{
    position = sideline;
    zoom_distance = 60.0f;
    const float t = clock_time();
    target = ball_position(t);
    aim(t);
}

// The position member stays on the rail; only the placed point moves in or out along the line to
// the ball. From (45, 0, 35) a ball at (-35, 0) is 87.3 away, which is capped to 70 by default, so
// the camera comes nearer than the rail. The distance and the target each cover a damping share of
// the gap per call.
void c_game_cam_supporter_view::aim(float t)
{
    NiPoint3 ball = ball_position(t);
    ball.z = 0.0f;
    position.y = ball.y;
    if (position.y > max_range_y)
        position.y = max_range_y;
    if (position.y < -max_range_y)
        position.y = -max_range_y;
    const NiPoint3 v = position - ball;
    float wanted = v.Length();
    if (wanted > zoom_max_view_distance)
        wanted = zoom_max_view_distance;
    zoom_distance += (wanted - zoom_distance) * position_damping;
    const NiPoint3 at = ball + cam_unit(v) * zoom_distance;
    NiPoint3 d = ball - target;
    if (d.Length() <= 0.001f)
        d = NiPoint3(0.0f, 0.0f, 0.0f);
    target += d * target_damping;
    place(at, target);
}

int c_game_cam_enter_field::load_settings()
{
    QNVIniFile ini;
    if (!load_ini(ini))
        return kFailure;
    target = read_point(ini, "look_target", target);
    look_offset = read_point(ini, "look_offset", look_offset);
    acceleration = read_point(ini, "acceleration", acceleration);
    speed = read_point(ini, "speed", speed);
    min_distance = read_float(ini, "min_distance", min_distance);
    max_distance = read_float(ini, "max_distance", max_distance);
    return 0;
}

int c_game_cam_enter_field::init()
{
    load_settings();
    state = 1;
    return 0;
}

void c_game_cam_enter_field::enter()
{
    position = target + look_offset;
    velocity = NiPoint3(0.0f, 0.0f, 0.0f);
}

void c_game_cam_enter_field::update(float)
{
    c_game_clock* clock = owner ? owner->get_clock() : nullptr;
    const float dt = clock ? clock->get_last_step() : 0.0f;
    velocity += acceleration * dt;
    if ((velocity.x - speed.x) * (velocity.x - speed.x) <= 1e-6f)
        velocity.x = speed.x;
    if ((velocity.y - speed.y) * (velocity.y - speed.y) <= 1e-6f)
        velocity.y = speed.y;
    position += velocity * dt;
    place(position, target);
}
