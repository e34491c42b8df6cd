/*
 * Lets a scene viewer steer the match camera from a spot beside the pitch. init connects the
 * viewer to the camera wrapper through a small adapter but leaves steering off; enter picks an aim
 * point and turns steering on, and leave turns it off again. update passes the stored position and
 * aim to the viewer, which places the camera through the adapter.
 */
#include "libs/client/match_view/camera/c_game_cam_debug.h"

#include "libs/client/engines/camera/c_xni_camera.h"
#include "libs/client/engines/screen/xni_screen.h"
#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/client/match_view/camera/game_camera_owner.h"

#include "libs/foundation/system/QNVResult.h"

#include <algorithm>

namespace
{
const char* const DEBUG_SOURCE = "Application/game_cam_debug";
} // namespace

int c_game_cam_debug::steered_wrapper::set_position(const NiPoint3& position)
{
    // The wrapper is looked up on each call rather than stored, so the adapter holds no pointer
    // that could go stale; without a wrapper the call counts as done.
    c_xni_camera* w = m_owner.wrapper();
    return w ? w->set_position(position) : 0;
}

int c_game_cam_debug::steered_wrapper::set_target(const NiPoint3& target)
{
    c_xni_camera* w = m_owner.wrapper();
    return w ? w->set_target(target) : 0;
}

c_game_cam_debug::c_game_cam_debug()
    : c_game_cam_behaviour("c_game_cam_debug")
    , m_steered(*this)
{
}

c_game_cam_debug::~c_game_cam_debug() = default;

int c_game_cam_debug::init()
{
    if (!owner)
    {
        error_msg(" %s(%d) : error : invalid game state ptr  from the game_camera\n", DEBUG_SOURCE, __LINE__);
        return kFailure;
    }
    m_viewer.set_services(owner->get_services());
    if (!wrapper() || m_viewer.init(&m_steered) != 0)
    {
        error_msg(" %s(%d) : error : scene ptr was not initiliazed\n", DEBUG_SOURCE, __LINE__);
        return kFailure;
    }
    m_viewer.m_steering = 0;
    state = 1;
    return 0;
}

int c_game_cam_debug::release(int force)
{
    debug_msg("Releasing game Camera\n");
    if (!force && !is_initialized())
    {
        error_msg("Error: releasing game Camera\n");
        return 0;
    }
    m_viewer.release(1);
    set_uninitialized();
    return 1;
}

void c_game_cam_debug::enter()
{
    const xni_screen& screen = xni_screen_of(owner ? owner->get_services() : nullptr);
    // A point 10 pixels above the bottom edge lies outside the middle half on ordinary screens, so
    // the aim is accepted.
    aim_at_screen_point(static_cast<int>(screen.get_width() * 0.5f), screen.get_height() - 10);
    m_viewer.m_steering = 1;
}

int c_game_cam_debug::leave()
{
    m_viewer.m_steering = 0;
    return c_game_cam_behaviour::leave();
}

void c_game_cam_debug::aim_at_screen_point(int x, int y)
{
    if (!camera)
        return;
    const xni_screen& screen = xni_screen_of(owner ? owner->get_services() : nullptr);
    const int w = screen.get_width();
    const int h = screen.get_height();
    // On an 800 by 600 screen, x from 201 to 599 together with y from 151 to 449 is ignored, and
    // the earlier aim stays.
    if (x > w / 4 && x < w - w / 4 && y > h / 4 && y < h - h / 4)
        return;
    const NiPoint3 ground = camera->screen_to_pitch(x, y, true);
    m_aimed = ground;
    // With bounds of -50 and 50 and ground.y at 10, the first case gives max(-50, -20) = -20 and
    // the second min(50, 30) = 30.
    const float along = target.y > -10.0f ? std::max(camera->min_y, (ground.y - camera->max_y) / 2.0f)
                                          : std::min(camera->max_y, (ground.y - camera->min_y) / 2.0f);
    position = NiPoint3(camera->min_x - 40.0f, along, 10.0f);
}

void c_game_cam_debug::update(float)
{
    m_viewer.update(position, m_aimed - NiPoint3(10.0f, 0.0f, 0.0f));
}
