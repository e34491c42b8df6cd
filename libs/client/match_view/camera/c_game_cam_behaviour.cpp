/*
 * Gives the camera behaviours their common ground: damped movement, settings reading, and access
 * to clock, ball and camera wrapper. A derived behaviour computes a wished position and target,
 * has smooth pull them back towards the previous pair, and hands the result to place. The helpers
 * accept a missing owner, clock or camera and fall back to zero, the origin or doing nothing, so
 * an update can run before everything is connected.
 */
#include "libs/client/match_view/camera/c_game_cam_behaviour.h"

#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/client/match_view/camera/game_camera_owner.h"
#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/match_engine/field/fb_ini_points.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <cmath>

namespace
{
const char* const BEHAVIOUR_SOURCE = "Application/game_cam_behaviour";

bool finite(const NiPoint3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

NiPoint3 cam_unit(const NiPoint3& v)
{
    const float length = v.Length();
    if (length < 1e-6f)
        return NiPoint3(0.0f, 0.0f, 0.0f);
    return v / length;
}

c_game_cam_behaviour::c_game_cam_behaviour(const char* class_name)
{
    // The name is also the section looked up in the settings file, so changing it changes which
    // settings are found.
    name = class_name;
}

int c_game_cam_behaviour::release(int force)
{
    if (!force && !is_initialized())
    {
        error_msg("Error: releasing game Camera\n");
        return 0;
    }
    set_uninitialized();
    return 1;
}

int c_game_cam_behaviour::leave()
{
    return is_initialized() ? 0 : kFailure;
}

void c_game_cam_behaviour::smooth(const NiPoint3& previous_position, const NiPoint3& previous_target,
                                  NiPoint3& new_position, NiPoint3& new_target) const
{
    // The new values come in as the wish and go out as the damped step. With a damping of 0.05, a
    // wish 10 away moves the camera by 0.5 in this call; 1 would jump there and 0 would stand
    // still. The step counts per call, not per second.
    NiPoint3 d = new_position - previous_position;
    if (d.Length() <= 0.001f)
        d = NiPoint3(0.0f, 0.0f, 0.0f);
    new_position = previous_position + d * position_damping;
    d = new_target - previous_target;
    if (d.Length() <= 0.001f)
        d = NiPoint3(0.0f, 0.0f, 0.0f);
    new_target = previous_target + d * target_damping;
}

void c_game_cam_behaviour::clear_points()
{
    // has_points is not touched, so the caller has to reset that flag itself.
    given_position = NiPoint3(0.0f, 0.0f, 0.0f);
    given_direction = NiPoint3(0.0f, 0.0f, 0.0f);
    given_target = NiPoint3(0.0f, 0.0f, 0.0f);
}

const char* c_game_cam_behaviour::settings_file()
{
    return "/Data/Game/Football/Camera.ini";
}

bool c_game_cam_behaviour::load_ini(QNVIniFile& ini) const
{
    const fb_data_source source = owner ? owner->get_data_source() : fb_data_source();
    // The owner is tested first because without one there is no data source to load from.
    if (!owner || !ini.Load(settings_file(), source.pack, source.base_folder))
    {
        error_msg(" %s(%d) : error : could not load inifile <%s>\n", BEHAVIOUR_SOURCE, __LINE__, settings_file());
        return false;
    }
    return true;
}

bool c_game_cam_behaviour::has_key(const QNVIniFile& ini, const char* key) const
{
    return ini.KeyExists(name, key);
}

float c_game_cam_behaviour::read_float(const QNVIniFile& ini, const char* key, float current) const
{
    const float value = ini.ReadFloat(name, key, current);
    // An absent key already comes back as the current value; the test also keeps infinities and
    // NaN out of the camera's arithmetic.
    return std::isfinite(value) ? value : current;
}

NiPoint3 c_game_cam_behaviour::read_point(const QNVIniFile& ini, const char* key, const NiPoint3& current) const
{
    // The reader below is given the origin as its fallback, so without this test an absent key
    // would replace the current value with (0, 0, 0).
    if (!has_key(ini, key))
        return current;
    const NiPoint3 value = read_ini_point3(ini, name.c_str(), key, NiPoint3(0.0f, 0.0f, 0.0f));
    return finite(value) ? value : current;
}

float c_game_cam_behaviour::clock_time() const
{
    c_game_clock* clock = owner ? owner->get_clock() : nullptr;
    return clock ? clock->get_game_time() : 0.0f;
}

NiPoint3 c_game_cam_behaviour::ball_position(float t) const
{
    return owner ? owner->get_ball_position(t) : NiPoint3(0.0f, 0.0f, 0.0f);
}

c_xni_camera* c_game_cam_behaviour::wrapper() const
{
    return camera ? camera->get_xni_camera() : nullptr;
}

NiPoint3 c_game_cam_behaviour::wrapper_position() const
{
    c_xni_camera* w = wrapper();
    return w ? w->get_position() : NiPoint3(0.0f, 0.0f, 0.0f);
}

void c_game_cam_behaviour::place(const NiPoint3& at, const NiPoint3& look_at) const
{
    c_xni_camera* w = wrapper();
    if (!w)
        return;
    w->set_position(at);
    w->set_target(look_at);
}
