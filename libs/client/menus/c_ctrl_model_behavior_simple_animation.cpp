#include "libs/client/menus/c_ctrl_model_behavior_simple_animation.h"

#include "libs/client/menus/c_ctrl_model.h"
#include "libs/client/menus/ctrl_shared.h"

namespace
{
const char* const kName = "simple_animation";
} // namespace

c_ctrl_model_behavior_simple_animation::c_ctrl_model_behavior_simple_animation(c_ctrl_model* model)
    : c_ctrl_model_behavior(kName, model)
{
}

void c_ctrl_model_behavior_simple_animation::behave(int)
{
    c_ctrl_model* model = m_model;
    const float start = model->get_start_time();
    const float end = model->get_end_time();
    float at = 0.0f;
    if (start != 0.0f && end != 0.0f)
    {
        if (m_time == 0.0f)
            m_time = start;
        m_time += ctrl_frame_delta(m_model->get_services());
        if (m_time > end)
            m_time = m_time - end + start; // once: a long frame may still leave it above end
        at = m_time;
    }
    else
    {
        at = ctrl_app_time(m_model->get_services());
    }
    // The window camera draws the scene as it stands, so the model's controllers are run
    // here, at the time the picture shows.
    c_m3d_object& object = model->get_object();
    object.update(at, 1);
    if (NiAVObject* camera_node = object.get_camera_node())
        camera_node->UpdateDownward(0.0f, false);
    if (NiAVObject* target = object.get_target_node())
        target->UpdateDownward(0.0f, false);
    c_xni_wnd_camera& camera = model->get_window_camera();
    camera.set_background_color(model->get_background_color());
    camera.render(at);
}

c_ctrl_model_behavior_simple_animation_factory::c_ctrl_model_behavior_simple_animation_factory()
    : c_ctrl_model_behavior_factory(kName)
{
}

c_ctrl_model_behavior* c_ctrl_model_behavior_simple_animation_factory::create(c_ctrl_model* model)
{
    return new c_ctrl_model_behavior_simple_animation(model);
}
