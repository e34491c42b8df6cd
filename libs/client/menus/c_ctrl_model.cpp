#include "libs/client/menus/c_ctrl_model.h"

#include "libs/client/menus/c_ctrl_model_behavior.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/engines/scene/xni_scene_helpers.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/object/NiTimeController.h"
#include "libs/foundation/log/c_xni_file.h"
#include "libs/foundation/markup/QNVMLElement.h"

#include <algorithm>

namespace
{
const char* const kDefaultBehavior = "simple_animation";
} // namespace

c_ctrl_model::c_ctrl_model()
{
    name = "c_ctrl_model";
}

c_ctrl_model::~c_ctrl_model()
{
    delete m_behavior;
    m_behavior = nullptr;
    release(false);
}

// ---- life cycle

int c_ctrl_model::init(c_control* parent, int x, int y, int width, int height, int id)
{
    c_control::init(parent, x, y, width, height, id);
    ctrl_init_decal(m_view, 0, 0, 0, 0);
    state = 1;
    return 0;
}

int c_ctrl_model::init(c_control* parent)
{
    c_control::init(parent);
    ctrl_init_decal(m_view, 0, 0, 0, 0);
    m_view.get_alpha().set_enabled(0); // a script's "renderstate" may switch it on again
    state = 1;
    return 0;
}

void c_ctrl_model::release_model()
{
    m_mesh_buffer.release(0);
    m_object.release(0);
    m_window_camera.release(0);
}

// The behaviour survives a release: it ends with the control.
bool c_ctrl_model::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    hide(); // the view decal leaves the window's draw lists before it goes
    c_control::release(force);
    release_model();
    ctrl_release_decal(m_view);
    set_uninitialized();
    return true;
}

bool c_ctrl_model::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!c_control::load(element, sound, settings))
        return false;
    if (const QNVMLElement* debug = element->FindChild("debug"))
    {
        m_debug_flag = debug->AttributeInt("flag", 0) != 0 ? 1 : 0;
        if (m_debug_flag)
            xni_debugger_output("c_ctrl_model: m_debug_flag==true\r\n");
    }
    if (const QNVMLElement* camera = element->FindChild("camera"))
    {
        m_target_name = camera->AttributeValue("target_name", QNVString());
        m_behavior_name = camera->AttributeValue("behavior", kDefaultBehavior);
    }
    else
    {
        m_behavior_name = kDefaultBehavior;
    }

    delete m_behavior; // a script loaded again brings its own
    m_behavior = c_ctrl_model_behavior_factory::create_behavior(m_behavior_name, this);
    if (m_behavior)
    {
        if (!m_behavior->load(element, sound, settings))
            return false;
    }
    else
    {
        xni_debugger_output("Error: behavior not found: ");
        xni_debugger_output(m_behavior_name.c_str());
        xni_debugger_output("\r\n");
    }

    if (const QNVMLElement* corner = element->FindChild("uv_top_left"))
    {
        m_uv_left = corner->AttributeFloat("x", m_uv_left);
        m_uv_top = corner->AttributeFloat("y", m_uv_top);
    }
    if (const QNVMLElement* corner = element->FindChild("uv_bot_right"))
    {
        m_uv_right = corner->AttributeFloat("x", m_uv_right);
        m_uv_bottom = corner->AttributeFloat("y", m_uv_bottom);
    }
    if (const QNVMLElement* render_state = element->FindChild("renderstate"))
    {
        m_view.get_alpha().set_enabled(render_state->AttributeInt("alpha_blending", 0) != 0 ? 1 : 0);
        m_background = parse_rgb_color(render_state->AttributeValue("bgcolor", "000000"));
    }
    // Node and mesh come before the object, whose mesh binding uses them.
    if (const QNVMLElement* node = element->FindChild("node"))
        set_node_name(node->AttributeValue("name", QNVString()));
    if (const QNVMLElement* mesh = element->FindChild("mesh"))
        set_mesh_name(mesh->AttributeValue("name", QNVString()));
    if (const QNVMLElement* object = element->FindChild("object"))
    {
        set_object(object->AttributeValue("file", QNVString()), object->AttributeInt("clone", 1) != 0);
        set_start_time(object->AttributeFloat("starttime", 0.0f));
        set_end_time(object->AttributeFloat("endtime", 0.0f));
    }
    return true;
}

// ---- the model

void c_ctrl_model::set_object(const QNVString& file, bool clone)
{
    if (m_debug_flag)
        xni_debugger_output("c_ctrl_model :: set_object(): m_debug_flag==true\r\n");
    // A model loaded before goes first: its scene, camera and off-screen picture would
    // otherwise stay alive beside the new ones.
    release_model();
    const char* target = m_target_name.IsEmpty() ? nullptr : m_target_name.c_str();
    m_object.set_services(get_services());
    m_window_camera.set_services(get_services());
    if (m_object.load(nullptr, file.c_str(), 1, target, clone ? 1 : 0) != 0)
        return;
    NiNode* root = m_object.get_node();
    xni_set_subtree_animation(root, NiTimeController::LOOP, NiTimeController::APP_TIME, 1.0f);
    m_window_camera.create(0, 0, PICTURE_SIZE, PICTURE_SIZE, root, static_cast<NiRenderer*>(m_user_data),
                           PICTURE_DETAIL, 1, 0);
    m_window_camera.set_camera(m_object.get_camera());
    m_view.set_ni_texture(m_window_camera.get_texture(), CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
    m_view.set_texture_rect(m_uv_left, m_uv_top, m_uv_right - m_uv_left, m_uv_bottom - m_uv_top);
    m_view.upload();
    bind_mesh();
}

void c_ctrl_model::bind_mesh()
{
    NiAVObject* found = nullptr;
    if (!m_node_name.IsEmpty() && !m_mesh_name.IsEmpty())
    {
        NiNode* node = NiDynamicCast<NiNode>(m_object.find_node(m_node_name.c_str()));
        if (!node)
            return;
        found = xni_find_object_by_name(node, m_mesh_name.c_str());
    }
    else
    {
        found = m_object.find_object(m_node_name.c_str());
    }
    if (NiTriShape* shape = NiDynamicCast<NiTriShape>(found))
        m_mesh_buffer.attach(shape);
}

void c_ctrl_model::set_node_name(const QNVString& node_name)
{
    m_node_name = node_name;
}

void c_ctrl_model::set_mesh_name(const QNVString& mesh_name)
{
    m_mesh_name = mesh_name;
}

void c_ctrl_model::set_start_time(float seconds)
{
    m_start_time = seconds;
}

void c_ctrl_model::set_end_time(float seconds)
{
    m_end_time = seconds;
}

void c_ctrl_model::set_model_color(float red, float green, float blue, float alpha)
{
    m_color = NiColorA(red, green, blue, alpha);
    apply_color();
}

void c_ctrl_model::set_mesh_texture(c_xni_texture* texture)
{
    // A released binding still names its old mesh, which may be gone with its model.
    if (m_mesh_buffer.is_initialized())
        m_mesh_buffer.set_texture(texture, CTRL_TEXTURE_OPTIONS);
}

// ---- the view

void c_ctrl_model::place_view()
{
    if (!m_view.is_initialized())
        return;
    m_view.set_rect(m_pixel_x, m_pixel_y, m_pixel_width, m_pixel_height);
    m_view.upload();
}

void c_ctrl_model::apply_color()
{
    ctrl_color_decal(m_view, m_color);
}

void c_ctrl_model::on_moved()
{
    c_control::on_moved();
    place_view();
}

void c_ctrl_model::on_resized()
{
    c_control::on_resized();
    place_view();
}

void c_ctrl_model::set_alpha(float alpha)
{
    c_control::set_alpha(alpha);
    NiColorA color = m_color;
    color.a = std::min(alpha, m_color.a);
    ctrl_color_decal(m_view, color);
}

void c_ctrl_model::show()
{
    if (m_shown || !m_visible)
        return;
    m_filed_layer = ctrl_file_decal(*this, m_view);
    c_control::show();
}

void c_ctrl_model::hide()
{
    if (m_shown && m_filed_layer >= 0)
        ctrl_unfile_decal(*this, m_view, m_filed_layer);
    m_filed_layer = -1;
    c_control::hide();
}

// ---- behaviour

void c_ctrl_model::on_show()
{
    c_control::on_show();
    if (!m_behavior)
        return;
    msg shown;
    shown.name = "on_show";
    m_behavior->handle_message(shown);
}

c_control::msg_result c_ctrl_model::handle_message(const msg& message)
{
    return m_behavior ? m_behavior->handle_message(message) : msg_result();
}

// The behaviour draws the picture; the control's own tracks and children do not run.
void c_ctrl_model::update(int elapsed_ms)
{
    if (m_object.is_initialized() && m_window_camera.is_initialized() && m_behavior)
        m_behavior->behave(elapsed_ms);
}
