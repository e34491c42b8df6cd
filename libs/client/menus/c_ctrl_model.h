// c_ctrl_model (script type "model"): a 3D model inside a screen. The model file is loaded
// into the control's own scene object, drawn by a window camera into a 256 x 256 off-screen
// picture, and the picture is shown in one decal (the view decal) over the control. What
// moves in the picture is up to a behaviour found by name in the behaviour registry; the
// control runs it once a frame and hands it the messages screens send.
//   <control type=model left=0 top=0 width=256 height=256
//     <debug flag=0>
//     <camera target_name=TW1 behavior=complex>
//     <uv_top_left x=0 y=0> <uv_bot_right x=1 y=1>
//     <renderstate alpha_blending=1 bgcolor=000000>
//     <node name=Board> <mesh name=BoardMesh>
//     <object clone=1 file=data\models\stadium.nif starttime=0.0 endtime=0.0>>
// The control's user data is the renderer the picture is drawn with.
#pragma once

#include "libs/client/engines/camera/c_xni_wnd_camera.h"
#include "libs/client/engines/geometry/c_xni_vb.h"
#include "libs/client/menus/c_control.h"
#include "libs/client/engines/scene/c_m3d_object.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/engine/core/math/NiColor.h"

class c_ctrl_model_behavior;
class c_xni_texture;

class c_ctrl_model : public c_control
{
public:
    enum
    {
        PICTURE_SIZE = 256,
        PICTURE_DETAIL = 8
    };

    c_ctrl_model();
    ~c_ctrl_model() override;

    // Loads the model and builds the view; a model loaded before is released first.
    virtual void set_object(const QNVString& file, bool clone);
    virtual void set_node_name(const QNVString& node_name);
    virtual void set_mesh_name(const QNVString& mesh_name);
    virtual void set_start_time(float seconds);
    virtual void set_end_time(float seconds);
    virtual void set_model_color(float red, float green, float blue, float alpha);
    // Textures the bound mesh; nothing without a binding.
    virtual void set_mesh_texture(c_xni_texture* texture);
    virtual void place_view();
    virtual void apply_color();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    void on_show() override;
    void on_moved() override;
    void on_resized() override;
    void set_alpha(float alpha) override;
    msg_result handle_message(const msg& message) override;
    void update(int elapsed_ms) override;

    // What the behaviours read and steer.
    const QNVString& get_target_name() const { return m_target_name; }
    void set_target_name(const QNVString& target_name) { m_target_name = target_name; }
    const NiColor& get_background_color() const { return m_background; }
    c_m3d_object& get_object() { return m_object; }
    c_xni_wnd_camera& get_window_camera() { return m_window_camera; }
    float get_start_time() const { return m_start_time; }
    float get_end_time() const { return m_end_time; }
    c_ctrl_model_behavior* get_behavior() const { return m_behavior; }

    const NiColorA& get_model_color() const { return m_color; }
    c_xni_decal& get_view() { return m_view; }
    c_xni_vb& get_mesh_buffer() { return m_mesh_buffer; }
    const QNVString& get_behavior_name() const { return m_behavior_name; }
    const QNVString& get_node_name() const { return m_node_name; }
    const QNVString& get_mesh_name() const { return m_mesh_name; }
    bool get_debug_flag() const { return m_debug_flag != 0; }

private:
    // Mesh buffer, object and window camera let go (the view decal stays).
    void release_model();
    void bind_mesh();

    NiColorA m_color{1.0f, 1.0f, 1.0f, 0.75f};
    NiColor m_background{0.0f, 0.0f, 0.0f};
    c_xni_decal m_view;
    c_m3d_object m_object;
    c_xni_wnd_camera m_window_camera;
    c_xni_vb m_mesh_buffer;
    QNVString m_node_name;
    QNVString m_mesh_name;
    float m_start_time = 0.0f;
    float m_end_time = 0.0f;
    float m_uv_left = 0.0f;
    float m_uv_top = 0.0f;
    float m_uv_right = 1.0f;
    float m_uv_bottom = 1.0f;
    unsigned char m_debug_flag = 0;
    QNVString m_target_name;
    QNVString m_behavior_name;
    c_ctrl_model_behavior* m_behavior = nullptr; // owned
    int m_filed_layer = -1;
};
