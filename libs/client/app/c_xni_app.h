// c_xni_app: the game client's application object on the engine's application framework. It
// owns what the wrappers reach through its services: the main camera, the scene root's
// properties and the alpha accumulator, the texture pool, the console, the 20 screen layers
// and the application clock. The framework drives it (Initialize, one idle call per frame,
// Terminate); the game's work is done by the hooks of xni_main.h.
#pragma once

#include "libs/client/app/xni_app_clock.h"
#include "libs/client/app/xni_screen_layers.h"
#include "libs/client/engines/camera/c_xni_camera.h"
#include "libs/client/engines/camera/xni_camera_app.h"
#include "libs/client/engines/properties/c_xni_alpha.h"
#include "libs/client/engines/properties/c_xni_color_property.h"
#include "libs/client/engines/properties/c_xni_switch_property.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/screen/xni_screen.h"
#include "libs/client/engines/text/c_xni_cons.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "libs/client/startup/xni_run_context.h"
#include "libs/engine/app/NiApplication.h"
#include "libs/engine/core/properties/NiWireframeProperty.h"
#include "libs/engine/core/camera/NiAlphaAccumulator.h"

class c_m3d_app;
class c_xni_ascii_decal;
class c_xni_decal;

class c_xni_app;

// What the 3D wrappers take from the application (xni_scene_app), with the main camera as
// the camera they steer.
class xni_app_scene_face : public xni_scene_app, public xni_steerable_camera
{
public:
    explicit xni_app_scene_face(c_xni_app& app)
        : m_app(app)
    {
    }
    NiRenderer* get_renderer() override;
    NiAccumulator* get_accumulator() override;
    void add_node(NiAVObject* object) override;
    void remove_node(NiAVObject* object) override;
    bool is_active() override;
    c_xni_texture_pool* get_texture_pool() override;
    xni_steerable_camera* get_main_camera() override { return this; }
    bool key_down(int key) override;
    NiVertexColorProperty* get_vertex_colour_property() override;
    NiDitherProperty* get_dither_property() override;
    void set_specular(bool on) override;
    int set_position(const NiPoint3& position) override;
    int set_target(const NiPoint3& target) override;

private:
    c_xni_app& m_app;
};

class c_xni_app : public NiApplication, public c_xni_debug, public xni_screen, public xni_camera_app
{
public:
    c_xni_app(const char* caption, int width, int height, int depth, int quality);
    ~c_xni_app() override;

    bool Initialize() override;
    void Terminate() override;
    bool OnChar(unsigned int, unsigned int) override { return false; }
    bool OnKeyDown(unsigned int, unsigned int) override { return false; }
    bool OnMouseButtonDown(int, int, unsigned int, unsigned int) override { return true; }
    bool OnMouseButtonUp(int, int, unsigned int, unsigned int) override { return true; }
    bool OnMouseMove(int, int, unsigned int) override { return true; }
    void OnIdle() override;
    bool CreateScene() override;

    // 1 when released, 0 when not initialised and not forced.
    int exit(int force);
    // Drops the renderer (the camera's reference too); a crash in full screen gives the
    // display back so.
    void drop_renderer();

    // The shell running on this application, whose activity it draws by (none: always
    // active); the shell sets itself at its init and clears itself at its release.
    void set_shell(const c_m3d_app* shell) { m_shell = shell; }

    int add_node(NiNode* node);
    int remove_node(NiNode* node);
    int add_property(NiProperty* property);
    int remove_property(NiProperty* property);
    int set_background_color(const NiColor& color);
    int show_frame_rate(bool on);

    // Screen layers 0..19; 10000 for an invalid layer, decal or missing renderer.
    int add_screen_polygon(c_xni_decal* decal, int layer);
    int add_screen_polygon(c_xni_ascii_decal* decal, int layer);
    int remove_screen_polygon(c_xni_decal* decal, int layer);
    int remove_screen_polygon(c_xni_ascii_decal* decal, int layer);
    int draw_screen_layer(int layer, bool own_frame);
    int draw_screen_layers(bool own_frame);
    int compact_screen_layer(int layer);
    int compact_screen_layers();
    // One whole frame of the main camera: clear and render the scene, the screen layers over
    // it, then present.
    int draw_frame();

    int set_time(float seconds, int update);
    int advance_time(int update);

    int get_screen_width() const { return m_width; }
    int get_screen_height() const { return m_height; }
    int get_screen_depth() const { return m_depth; }
    int get_quality() const { return m_quality; }
    NiNode* get_scene() const { return m_scene_root; }
    c_xni_texture_pool& get_texture_pool() { return m_texture_pool; }
    c_xni_cons& get_console() { return m_console; }
    xni_screen_layers& get_layers() { return m_layers; }
    xni_app_clock& get_clock() { return m_clock; }
    // What this application hands to the libraries it drives: its clock, its key states.
    xni_services& get_services() { return m_services; }
    // The run this application belongs to: its region, and the crash guard's display release,
    // which the application fills in (none: a run of its own, region 0).
    void set_run_context(xni_run_context* run);
    const xni_run_context& get_run_context() const { return *m_run; }
    NiAlphaAccumulator* get_alpha_accumulator() const { return m_accumulator; }
    c_xni_specular& get_specular() { return m_specular; }
    c_xni_color_property& get_color_property() { return m_lighting_mode; }
    c_xni_alpha& get_alpha() { return m_alpha; }
    c_xni_dither& get_dither() { return m_dither; }

    // xni_screen
    int get_width() const override { return m_width; }
    int get_height() const override { return m_height; }
    int get_color_depth() const override { return m_depth; }
    void add_to_layer(int layer, NiScreenPolygon* polygon) override;
    void remove_from_layers(NiScreenPolygon* polygon) override;
    // xni_camera_app
    NiNode* get_scene_root() const override { return m_scene_root; }
    NiRenderer* get_renderer() const override { return m_spRenderer; }
    bool is_active() const override;
    c_xni_camera* get_main_camera() override { return &m_camera; }

private:
    void install_faces();
    void drop_renderer_references();
    void break_scene_graphs();

    int m_width;
    int m_height;
    int m_depth;
    int m_quality;
    NiNode* m_scene_root = nullptr;
    c_xni_camera m_camera;
    c_xni_color_property m_lighting_mode;
    NiPointer<NiAlphaAccumulator> m_accumulator;
    NiPointer<NiWireframeProperty> m_wireframe;
    c_xni_texture_pool m_texture_pool;
    c_xni_specular m_specular;
    c_xni_alpha m_alpha;
    c_xni_dither m_dither;
    c_xni_cons m_console;
    xni_app_clock m_clock;
    xni_screen_layers m_layers;
    xni_app_scene_face m_scene_face;
    xni_services m_services;
    xni_run_context m_own_run;
    xni_run_context* m_run = &m_own_run;
    const c_m3d_app* m_shell = nullptr;
};
