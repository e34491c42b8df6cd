/*
 * Hosts the engine application: it creates the scene and its shared properties, owns the camera,
 * texture pool, console, clock and screen layers, and hands them to the rest of the client through
 * one services table. The constructor fills that table, Initialize() builds the display and then
 * starts the game, and OnIdle() runs the game's frames until the game asks to stop. Terminate()
 * and the destructor both call exit(0), which the initialised flag keeps from running twice. The
 * renderer goes last there, after the objects that may still refer to it.
 */
#include "libs/client/app/c_xni_app.h"

#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/m3d_dyn_settings.h"
#include "libs/client/app/xni_app_platform.h"
#include "libs/client/app/xni_main.h"
#include "libs/client/startup/xni_crash_guard.h"
#include "libs/client/startup/xni_keys.h"
#include "libs/client/startup/xni_startup_settings.h"
#include "libs/client/states/c_m3d_state.h"
#include "libs/client/engines/scene/xni_clone_cache.h"
#include "libs/client/engines/text/c_xni_ascii_decal.h"
#include "libs/engine/app/NiFrameRate.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/system/QNVResult.h"

#define XNI_APP_SOURCE "Engines/Xni_App"

namespace
{
const unsigned int LAYER_CAPACITY = 5;

void apply_framework_settings(NiApplication& app, const xni_framework_settings& settings)
{
    app.m_eType = settings.renderer_type;
    app.m_bShowDeviceDialog = settings.device_dialog;
}

// A full-screen crash gives the display back before its message: the renderer goes.
void release_display(void* owner)
{
    static_cast<c_xni_app*>(owner)->drop_renderer();
}

} // namespace

NiRenderer* xni_app_scene_face::get_renderer()
{
    return m_app.get_renderer();
}

NiAccumulator* xni_app_scene_face::get_accumulator()
{
    return m_app.get_alpha_accumulator();
}

void xni_app_scene_face::add_node(NiAVObject* object)
{
    if (m_app.get_scene_root() && object)
        m_app.get_scene_root()->AttachChild(object);
}

void xni_app_scene_face::remove_node(NiAVObject* object)
{
    if (m_app.get_scene_root() && object)
        m_app.get_scene_root()->DetachChild(object);
}

bool xni_app_scene_face::is_active()
{
    return m_app.is_active();
}

c_xni_texture_pool* xni_app_scene_face::get_texture_pool()
{
    return &m_app.get_texture_pool();
}

bool xni_app_scene_face::key_down(int key)
{
    return xni_key_down(key, m_app.get_services().key_state_source) != 0;
}

NiVertexColorProperty* xni_app_scene_face::get_vertex_colour_property()
{
    return m_app.get_color_property().get_property();
}

NiDitherProperty* xni_app_scene_face::get_dither_property()
{
    return m_app.get_dither().get_property();
}

void xni_app_scene_face::set_specular(bool on)
{
    xni_set_property_enabled(m_app.get_specular().get_property(), on ? 1 : 0);
}

int xni_app_scene_face::set_position(const NiPoint3& position)
{
    return m_app.get_main_camera()->set_position(position);
}

int xni_app_scene_face::set_target(const NiPoint3& target)
{
    return m_app.get_main_camera()->set_target(target);
}

c_xni_app::c_xni_app(const char* caption, int width, int height, int depth, int quality)
    : NiApplication(caption, width, height, 0, 0, depth, quality)
    , m_width(width)
    , m_height(height)
    , m_depth(depth)
    , m_quality(quality)
    , m_scene_face(*this)
{
    name = "c_xni_app";
    xni_framework_settings framework;
    xni_read_app_settings(framework, m_run->startup);
    apply_framework_settings(*this, framework);
    set_time(0.0f, 0);
    m_clock.time_scale = 1.0f;

    // A true result means another instance already holds the caption's mutex. The program goes on
    // regardless and only writes to the second set of log files.
    if (xni_take_instance_mutex(caption))
    {
        error_msg("<%s> already exist, redirecting logs to xni_debug2.txt and xni_error2.txt\n", caption);
        xni_use_second_instance_log_names();
    }
    HideCursor();

    // Set before Initialize() has run, so the destructor's exit(0) also frees what a start that
    // failed halfway has built.
    state = 1;
    debug_msg("Init ok\n");
    m_clock.frame_delta = 0.0f;
    m_clock.last_reading = 0.0f;
    m_clock.time = 0.0f;
    m_clock.time_scale = 1.0f;
    install_faces();
}

c_xni_app::~c_xni_app()
{
    // Does nothing if Terminate() has already run exit(). The run's crash callback is then
    // withdrawn only if this object still owns it, so it cannot point to a destroyed application
    // and another owner's entry is left alone. A run given to set_run_context() must therefore
    // outlive this object.
    exit(0);
    if (m_run->display_owner == this)
    {
        m_run->release_display = nullptr;
        m_run->display_owner = nullptr;
    }
}

// Moves the crash callback from the old run to the new one. Null selects the built-in m_own_run,
// so m_run is not null afterwards. The old run is still accessed here, so it must exist until this
// call returns.
void c_xni_app::set_run_context(xni_run_context* run)
{
    if (m_run->display_owner == this)
    {
        m_run->release_display = nullptr;
        m_run->display_owner = nullptr;
    }
    m_run = run ? run : &m_own_run;
    m_run->release_display = release_display;
    m_run->display_owner = this;
}

// The table holds pointers to this object and its members, and its lambdas capture this, so the
// application must stay at one address while the table is in use. state_clock points at the live
// m_clock.time, so readers see each change without a call.
void c_xni_app::install_faces()
{
    m_services.screen = this;
    m_services.cameras = this;
    m_services.scene = &m_scene_face;
    m_camera.set_services(&m_services);
    m_services.state_clock = &m_clock.time;
    m_services.text_pool = &m_texture_pool;
    m_services.console = &m_console;
    m_console.set_services(&m_services);
    m_texture_pool.set_screen(this);
    m_services.texture_pool = &m_texture_pool;
    m_services.is_active = [this] { return is_active(); };
    // The menus' model controls run on the application clock.
    m_services.frame_delta = [this] { return m_clock.frame_delta; };
    m_services.app_time = [this] { return m_clock.time; };
    m_services.screen_texture_lookup = m3d_dyn_screen_texture;
    set_run_context(nullptr);
}

bool c_xni_app::Initialize()
{
    debug_msg("Getting Ini settings\n");
    // Read again because set_run_context() may have supplied another run since the constructor,
    // and the framework needs the values before it initialises.
    xni_framework_settings framework;
    xni_read_app_settings(framework, m_run->startup);
    apply_framework_settings(*this, framework);

    debug_msg("NiApplication::Initialize\n");
    if (!NiApplication::Initialize())
        return false;
    xni_debug_msg("c_xni_app::Initialize(): rendererType == %s\n",
                  m_spRenderer ? m_spRenderer->GetTypeRecord()->GetName() : "<no renderer created>");

    debug_msg("Init Camera\n");
    if (m_camera.adopt(m_spCamera) != 0)
    {
        error_msg(" %s(%d) : error : could not integrate Ni Camera\n", XNI_APP_SOURCE, __LINE__);
        return false;
    }
    m_camera.set_scene(m_scene_root);
    // Both buffers start black.
    for (int i = 0; i < 2; ++i)
    {
        set_background_color(NiColor(0.0f, 0.0f, 0.0f));
        draw_frame();
    }

    debug_msg("Getting renderer data\n");
    if (!m_spRenderer)
    {
        error_msg(" %s(%d) : error : renderer creation failure\n", XNI_APP_SOURCE, __LINE__);
        return false;
    }
    m_width = int(m_spRenderer->GetScreenWidth());
    m_height = int(m_spRenderer->GetScreenHeight());
    m_depth = int(m_spRenderer->GetColorDepth());

    m_accumulator = new NiAlphaAccumulator;
    m_accumulator->SetObserveNoSortHint(true);
    m_spRenderer->SetAccumulator(m_accumulator);

    // The framework made the display; it is shown only when the settings ask for it.
    if (framework.frame_rate_on && m_pkFrameRate)
    {
        debug_msg("Init Framerate property\n");
        m_pkFrameRate->Init(true);
        m_pkFrameRate->SetPosition(0, 0);
        show_frame_rate(true);
    }

    if (xni_main_setup_resources(this) != 0)
    {
        error_msg(" %s(%d) : error : resource's did not initialize correctly\n", XNI_APP_SOURCE, __LINE__);
        return false;
    }

    if (m_console.init(m_run->startup.console_font, m_run->startup.console_x_offset,
                       m_run->startup.console_y_offset, m_run->startup.console_x_size,
                       m_run->startup.console_y_size, m_run->startup.console_char_width,
                       m_run->startup.console_char_height) != 0)
    {
        error_msg(" %s(%d) : error : console <%s> (%d,%d,%d,%d,%d,%d) could not be created\n", XNI_APP_SOURCE,
                  __LINE__, m_run->startup.console_font, m_run->startup.console_x_offset,
                  m_run->startup.console_y_offset, m_run->startup.console_x_size, m_run->startup.console_y_size,
                  m_run->startup.console_char_width, m_run->startup.console_char_height);
        return false;
    }

    // Layers and clock are made ready before xni_main_init(), so that game start-up can add
    // polygons and read the time.
    m_layers.reset(LAYER_CAPACITY);
    advance_time(0);

    if (xni_main_init(this) != 0)
    {
        error_msg(" %s(%d) : error : game did not initialize correctly\n", XNI_APP_SOURCE, __LINE__);
        return false;
    }
    // Applied once more so that a display switched off in the settings is hidden: the block above
    // runs only when it is on.
    show_frame_rate(framework.frame_rate_on);
    return true;
}

// Sets m_scene_root before the first add_property(), which skips a property without complaint when
// there is no root. Only the texture pool can make this method return false.
bool c_xni_app::CreateScene()
{
    m_spScene = new NiNode;
    m_scene_root = m_spScene;

    debug_msg("Init Wireframe property\n");
    m_wireframe = new NiWireframeProperty;
    m_wireframe->SetWireframe(false);
    add_property(m_wireframe);

    m_lighting_mode.create(0, 1);
    add_property(m_lighting_mode.get_property());

    if (m_texture_pool.init() != 0)
    {
        error_msg(" %s(%d) : error : out of memory for texture pool\n", XNI_APP_SOURCE, __LINE__);
        return false;
    }
    m_specular.create(m_run->startup.specular);
    // create() runs whatever the setting, but the property reaches the scene root only from 2 up:
    // 1 leaves it unattached, 2 attaches it.
    if (m_run->startup.specular >= 2)
        add_property(m_specular.get_property());
    m_alpha.create(m_run->startup.alpha);
    add_property(m_alpha.get_property());
    m_dither.create(m_run->startup.dither);
    add_property(m_dither.get_property());
    return true;
}

// When MeasureTime() returns false, nothing runs in this pass. A nonzero xni_main_frame() ends the
// program, and that last frame is neither sampled nor counted.
void c_xni_app::OnIdle()
{
    if (!MeasureTime())
        return;
    if (xni_main_frame(this) != 0)
    {
        Terminate();
        return;
    }
    if (m_pkFrameRate && m_bShowFrameRate)
    {
        m_pkFrameRate->TakeSample();
        m_pkFrameRate->UpdateDisplay();
    }
    ++m_iFrameCount;
}

// Tears down from the outside in: game, resources, this object's own parts, then the framework. A
// failing game or resource step is logged and the rest still runs. exit() clears the initialised
// flag, so a second call returns at the guard.
void c_xni_app::Terminate()
{
    if (!is_initialized())
        return;
    debug_msg("Terminate\n");
    if (xni_main_exit(*m_run) != 0)
        error_msg(" %s(%d) : error : game did not exit correctly\n", XNI_APP_SOURCE, __LINE__);
    if (xni_main_release_resources(this) != 0)
        error_msg(" %s(%d) : error : resource's did not exit correctly\n", XNI_APP_SOURCE, __LINE__);
    exit(0);
    debug_msg("Niapplication :: terminate\n");
    NiApplication::Terminate();
    debug_msg("Renderer terminate .. \n");
    debug_msg("QuitApplication.. \n");
    QuitApplication();
    debug_msg("Quit\n");
}

// Called by exit() and by the crash callback. The camera's reference is cleared too, since it
// could otherwise keep the renderer alive after m_spRenderer lets go. A repeated call changes
// nothing, and later draw_screen_layers() calls return kFailure.
void c_xni_app::drop_renderer()
{
    if (m_spCamera)
        m_spCamera->SetRenderer(nullptr);
    m_spRenderer = nullptr;
}

// Returns 0 without doing anything when already uninitialised, unless forced. Each property is
// taken off the scene root before its owner is released, so the root must survive until those
// calls are done.
int c_xni_app::exit(int force)
{
    if (!force && !is_initialized())
        return 0;
    debug_msg("Exit called\n");
    m_console.release();

    debug_msg("Releasing lighting mode\n");
    remove_property(m_lighting_mode.get_property());
    m_lighting_mode.release(0);
    if (m_accumulator)
    {
        debug_msg("Releasing alpha accumulator\n");
        if (m_spRenderer)
            m_spRenderer->SetAccumulator(nullptr);
        m_accumulator = nullptr;
    }
    remove_property(m_specular.get_property());
    m_specular.release(0);
    remove_property(m_alpha.get_property());
    m_alpha.release(0);
    remove_property(m_dither.get_property());
    m_dither.release(0);
    if (m_wireframe)
    {
        debug_msg("Removing Wireframe Property\n");
        remove_property(m_wireframe);
        m_wireframe = nullptr;
    }
    if (m_pkFrameRate)
    {
        debug_msg("Removing FrameRate Property\n");
        m_pkFrameRate->Shutdown();
        delete m_pkFrameRate;
        m_pkFrameRate = nullptr;
    }
    debug_msg("Releasing texture pool\n");
    m_texture_pool.release();
    debug_msg("Releasing Camera\n");
    m_camera.release(0);
    xni_destroy_clone_cache();

    drop_renderer_references();
    break_scene_graphs();

    debug_msg("Releasing Renderer\n");
    drop_renderer();
    debug_msg("Finished\n");
    set_uninitialized();
    return 1;
}

// Returns 0 even when nothing was attached because the node or the root was null, so the result
// cannot serve as a check. The three methods that follow behave alike.
int c_xni_app::add_node(NiNode* node)
{
    debug_msg("Adding Ninode\n");
    if (node && m_scene_root)
        m_scene_root->AttachChild(node);
    return 0;
}

int c_xni_app::remove_node(NiNode* node)
{
    debug_msg("Removing Ninode\n");
    if (node && m_scene_root)
        m_scene_root->DetachChild(node);
    return 0;
}

int c_xni_app::add_property(NiProperty* property)
{
    debug_msg("Adding Property\n");
    if (property && m_scene_root)
        m_scene_root->AddProperty(property);
    return 0;
}

int c_xni_app::remove_property(NiProperty* property)
{
    debug_msg("Removing property\n");
    if (property && m_scene_root)
        m_scene_root->RemoveProperty(property);
    return 0;
}

int c_xni_app::set_background_color(const NiColor& color)
{
    if (m_spRenderer)
        m_spRenderer->SetBackgroundColor(color);
    return 0;
}

int c_xni_app::show_frame_rate(bool on)
{
    if (!m_pkFrameRate)
        return 0;
    ShowFrameRate(on);
    m_pkFrameRate->UpdateDisplay();
    return 0;
}

// Without a shell the application counts as active, so frames drawn before the shell attaches
// still show their screen layers.
bool c_xni_app::is_active() const
{
    return !m_shell || m_shell->is_active();
}

void c_xni_app::add_to_layer(int layer, NiScreenPolygon* polygon)
{
    m_layers.add(layer, polygon);
}

void c_xni_app::remove_from_layers(NiScreenPolygon* polygon)
{
    m_layers.remove_everywhere(polygon);
}

// Fails on an uninitialised application or decal, a null decal, or a layer that refuses the
// polygon. The tests run in this order so that get_polygon() is called only on an initialised
// decal.
int c_xni_app::add_screen_polygon(c_xni_decal* decal, int layer)
{
    if (!is_initialized() || !decal || !decal->is_initialized() || !m_layers.add(layer, decal->get_polygon()))
        return kFailure;
    return 0;
}

int c_xni_app::add_screen_polygon(c_xni_ascii_decal* decal, int layer)
{
    return add_screen_polygon(decal ? &decal->get_decal() : nullptr, layer);
}

int c_xni_app::remove_screen_polygon(c_xni_decal* decal, int layer)
{
    if (!is_initialized() || !decal || !decal->is_initialized() ||
        !m_layers.remove(layer, decal->get_polygon()))
        return kFailure;
    return 0;
}

int c_xni_app::remove_screen_polygon(c_xni_ascii_decal* decal, int layer)
{
    return remove_screen_polygon(decal ? &decal->get_decal() : nullptr, layer);
}

// A bad layer number or a missing renderer is a failure, but an inactive application returns 0
// with nothing drawn. Pass own_frame as false inside an open frame, as draw_screen_layers() does.
int c_xni_app::draw_screen_layer(int layer, bool own_frame)
{
    if (!xni_screen_layers::is_layer(layer) || !m_spRenderer)
        return kFailure;
    if (!is_active())
        return 0;
    if (own_frame)
        m_spRenderer->BeginFrame();
    m_layers.draw(layer, m_spRenderer);
    if (own_frame)
        m_spRenderer->EndFrame();
    return 0;
}

int c_xni_app::draw_screen_layers(bool own_frame)
{
    if (!m_spRenderer || !m_spCamera)
        return kFailure;
    if (!is_active())
        return 0;
    if (own_frame)
        m_spRenderer->BeginFrame();
    // Counts down, so layer 0 is drawn last. The one frame around the loop serves all layers,
    // hence the false.
    for (int layer = xni_screen_layers::LAYER_COUNT - 1; layer >= 0; --layer)
        draw_screen_layer(layer, false);
    if (own_frame)
        m_spRenderer->EndFrame();
    return 0;
}

int c_xni_app::compact_screen_layer(int layer)
{
    return m_layers.compact(layer) ? 0 : kFailure;
}

int c_xni_app::compact_screen_layers()
{
    for (int layer = xni_screen_layers::LAYER_COUNT - 1; layer >= 0; --layer)
        m_layers.compact(layer);
    return 0;
}

// The scene is cleared and rendered first, the layers follow in a frame of their own, and only
// then is the picture shown. Showing it earlier would leave the layers out of this frame.
int c_xni_app::draw_frame()
{
    m_camera.frame(c_xni_camera::FRAME_CLEAR | c_xni_camera::FRAME_RENDER);
    draw_screen_layers(true);
    m_camera.frame(c_xni_camera::FRAME_SHOW);
    return 0;
}

int c_xni_app::set_time(float seconds, int update)
{
    m_clock.time = seconds;
    return advance_time(update);
}

// With update at 0 only the clock moves. Otherwise the new time is also passed down from the
// camera, provided one is there.
int c_xni_app::advance_time(int update)
{
    m_clock.advance();
    if (update && m_camera.get_camera())
        m_camera.get_camera()->UpdateDownward(m_clock.time, false);
    return 0;
}
