/*
 * Moves a camera's eye and look-at point smoothly towards wanted positions. While steering, update
 * changes distance, heights and angle from the held keys and places the wanted eye on a circle
 * around the centre; in either mode it then eases the stored points and passes them to the camera.
 * The services must be set before init is called without a camera, since the main camera is found
 * through them.
 */
#include "libs/client/engines/scene/c_m3d_viewer.h"

#include "libs/client/engines/xni_services.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/engine/core/math/NiMath.h"

namespace
{
const float kEasing = 0.05f;

void step_down(float& value, float step, float minimum)
{
    value -= step;
    if (value < minimum)
        value = minimum;
}

void step_up(float& value, float step, float maximum)
{
    value += step;
    if (value > maximum)
        value = maximum;
}
} // namespace

c_m3d_viewer::c_m3d_viewer()
{
    name = "c_m3d_viewer";
    set_uninitialized();
}

c_m3d_viewer::~c_m3d_viewer()
{
    release(0);
}

int c_m3d_viewer::init(xni_steerable_camera* camera)
{
    m_camera = camera ? camera : xni_scene_app_of(m_services).get_main_camera();
    state = 1;
    return 0;
}

int c_m3d_viewer::update(const NiPoint3& centre, const NiPoint3& look_point)
{
    xni_scene_app& app = xni_scene_app_of(m_services);
    NiPoint3 wanted_eye = centre;
    NiPoint3 wanted_look = look_point;
    if (m_steering)
    {
        // With both distance keys held the down step runs first: at the minimum 3.5 the distance
        // stays 3.5 and then rises to 4.
        if (app.key_down(m_key_nearer))
            step_down(m_distance, m_distance_step, m_distance_min);
        if (app.key_down(m_key_farther))
            step_up(m_distance, m_distance_step, m_distance_max);
        if (app.key_down(m_key_sink))
            step_down(m_height, m_height_step, m_height_min);
        if (app.key_down(m_key_rise))
            step_up(m_height, m_height_step, m_height_max);
        if (app.key_down(m_key_look_down))
            step_down(m_look_height, m_look_height_step, m_look_height_min);
        if (app.key_down(m_key_look_up))
            step_up(m_look_height, m_look_height_step, m_look_height_max);
        if (app.key_down(m_key_turn_plus))
            m_angle += m_angle_step;
        if (app.key_down(m_key_turn_minus))
            m_angle -= m_angle_step;
        wanted_eye = NiPoint3(centre.x + m_distance * NiCos(m_angle), centre.y + m_distance * NiSin(m_angle),
                              centre.z + m_height);
        wanted_look.z += m_look_height;
    }
    // With the default settings, steering around the origin wants the eye at (15, 0, 11.1), so the
    // first call moves it from (10, 30, 10) to (10.25, 28.5, 10.055). About half the way is left
    // after 14 calls.
    m_eye += (wanted_eye - m_eye) * kEasing;
    m_look_at += (wanted_look - m_look_at) * kEasing;
    if (m_camera)
    {
        m_camera->set_position(m_eye);
        m_camera->set_target(m_look_at);
    }
    return 0;
}

int c_m3d_viewer::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    // Only the state changes; the eye, angle and distances carry over to the next init.
    set_uninitialized();
    return 1;
}
