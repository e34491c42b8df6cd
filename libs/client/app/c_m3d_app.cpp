/*
 * Runs the client as one current state at a time and routes frames, window messages and screen
 * wipes to it. init() takes over the window procedures, brings up the mouse, the start-up screen,
 * the managers and both state slots in a fixed order, then enters the start state. From then on
 * frame() updates the current state and afterwards carries out the switch asked for through
 * request_state(). A null m_current is what ends the program, and input then reaches no state.
 * release() undoes init() and also cleans up after a start that failed halfway.
 */
#include "libs/client/app/c_m3d_app.h"

#include "libs/client/app/c_xni_app.h"
#include "libs/client/app/m3d_window_procs.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/client/engines/ini/m3d_utils.h"
#include "libs/client/menus/c_control.h"
#include "libs/engine/app/NiWindowDescription.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/system/QNVResult.h"

#define M3D_APP_SOURCE "Engines/m3d_app"

c_m3d_app::c_m3d_app()
{
    name = "c_m3d_app";
}

c_m3d_app::~c_m3d_app()
{
    release(0);
}

// Null picks the shell's own slot, so m_menu and m_match are valid pointers whichever argument is
// left out. init() and release() use them without a check.
void c_m3d_app::set_state_slots(m3d_state_slot* menu, m3d_state_slot* match)
{
    m_menu = menu ? menu : &m_menu_slot;
    m_match = match ? match : &m_match_slot;
}

// Everything the manager works with is handed over before its init(). The run context may be null
// here, since this can be called before the shell has an application.
int c_m3d_app::init_settings_manager()
{
    m_settings_manager.set_file_source(NiFile::GetPack(), NiFile::GetBaseFolder());
    m_settings_manager.set_font_loader(&m_settings_fonts);
    m_settings_platform.set_run_context(m_app ? &m_app->get_run_context() : nullptr);
    m_settings_manager.set_platform(&m_settings_platform);
    m_settings_manager.set_command_runner(&m_command_runner);
    return m_settings_manager.init();
}

// Takes the caller's line so that the log names the step that failed rather than this helper. The
// release is forced because state becomes 1 only at the end of init(), and release(0) would return
// without freeing anything.
int c_m3d_app::fail_init(int line, const char* what)
{
    xni_error_msg("%s(%d) : error : could not initialize the %s\n", M3D_APP_SOURCE, line, what);
    release(1);
    return kFailure;
}

int c_m3d_app::init(c_xni_app* app, void* instance, void* render_window, NiNode* scene, NiRenderer* renderer)
{
    (void)instance;
    if (!app)
    {
        error_msg(" %s(%d) : error : illegal NULL application ptr\n", M3D_APP_SOURCE, __LINE__);
        return kFailure;
    }
    m_app = app;
    app->set_shell(this);
    m_render_when_inactive = app->get_run_context().startup.render_when_inactive;
    m_services = &app->get_services();
    m_render_window = render_window;
    app->get_main_camera()->remove_decal(&app->get_console().get_background());

    debug_msg("Subclass window procs\n");
    m3d_subclass_window_procs(this, app->GetWindowDescription()->m_pvMainWindow, render_window);
    m_keyboard_language = m3d_keyboard_language();

    debug_msg("Init mouse\n");
    m_mouse.set_cursor_query(m3d_cursor_query);
    m_mouse.set_screen(m_services->screen);
    if (m_mouse.init(render_window, &app->get_texture_pool()) != 0)
    {
        error_msg(" %s(%d) : error : failed to initialize the mouse driver\n", M3D_APP_SOURCE, __LINE__);
        return kFailure;
    }

    app->set_background_color(NiColor(0.0f, 0.0f, 0.0f));
    app->draw_frame();

    if (m_startup.run(*app, app->get_services()) != 0)
    {
        release(1);
        return kFailure;
    }
    m_startup.step();
    debug_msg("Init settings manager\n");
    init_settings_manager();
    m_startup.step();

    debug_msg("Init sound manager\n");
    m_sound_manager.init(app->GetWindowDescription()->m_pvMainWindow);
    m_startup.step();

    // Both states receive the same context. The lobby client is fetched from the menu slot before
    // either state has been initialised, so the slot must be able to supply it that early.
    m3d_state_context context;
    context.app = this;
    context.services = m_services;
    context.mouse = &m_mouse;
    context.lobby_client = m_menu->get_lobby_client();
    context.scene = scene;
    context.renderer = renderer;
    context.width = app->get_screen_width();
    context.height = app->get_screen_height();

    float started = ClockSeconds();
    if (m_match->init(context) != 0)
        return fail_init(__LINE__, "game state");
    debug_msg("game init took: %f\n", double(ClockSeconds() - started));
    m_startup.step();

    started = ClockSeconds();
    if (m_menu->init(context) != 0)
        return fail_init(__LINE__, "menu state");
    m_startup.step();
    debug_msg("menu init took: %f\n", double(ClockSeconds() - started));

    // The wipes get their services and pictures before switch_state(), because the first state may
    // start a transition as soon as it is entered.
    m_transitions.set_services(m_services);
    m_transitions.init();
    c_xni_texture_pool& pool = app->get_texture_pool();
    const m3d_screen_names& names = m_startup.get_names();
    c_m3d_transitions::pictures pictures;
    pictures.background = pool.get_texture(m3d_graphics_path(names.background.c_str()).c_str());
    pictures.logo = pool.get_texture(m3d_graphics_path(names.logo.c_str()).c_str());
    pictures.maker_logo = pool.get_texture(m3d_graphics_path(names.maker_logo.c_str()).c_str());
    pictures.shutdown = pool.get_texture(m3d_graphics_path(names.shutdown.c_str()).c_str());
    m_transitions.set_pictures(pictures);

    switch_state(m_start_id);

    m_startup.step();
    m_startup.finish();
    state = 1;
    return 0;
}

int c_m3d_app::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    debug_msg("Release subclassed window procs\n");
    // The window procedures go back first, so that messages do not reach a state while it is being
    // torn down.
    m3d_restore_window_procs();
    if (m_app)
        m_app->set_shell(nullptr);

    m_startup.finish();
    debug_msg("Releasing game state\n");
    m_match->release(0);
    debug_msg("Releasing menu state\n");
    m_menu->release(0);
    debug_msg("Releasing Wipes\n");
    m_transitions.release();
    debug_msg("Releasing mouse driver\n");
    m_mouse.release(0);
    debug_msg("Releasing settings manager\n");
    m_settings_manager.shutdown(0);
    // A start-up that never became ready keeps its fonts past shutdown: they go here too, while
    // the engine that made their textures still runs.
    m_settings_manager.release_fonts();
    debug_msg("Releasing sound manager\n");
    m_sound_manager.release(0);

    debug_msg("control decal init/exit: %d\n", c_control::get_decal_init_count());
    debug_msg("control base  init/exit: %d\n", c_control::get_base_init_count());
    debug_msg("control decal show/hide: %d\n", c_control::get_decal_show_count());
    set_uninitialized();
    return 1;
}

// Returns 1 only when a call begins without a current state. A switch to an exit state happens
// after the update and still returns 0, so the caller sees the end one frame later.
int c_m3d_app::frame()
{
    if (!m_current)
        return 1;
    m_current->update();
    if (m_pending_id != -1)
        switch_state(m_pending_id);
    return 0;
}

// Leaves the old state, records its id as previous and enters the new one. Switching to the
// current id again runs leave() and then enter() once more. An id outside the cases becomes
// M3D_STATE_QUIT, while the listed exit ids are kept, so get_current_id() still tells why the run
// ended.
void c_m3d_app::switch_state(int id)
{
    if (m_current)
        m_current->leave();
    m_previous_id = m_current_id;
    switch (id)
    {
        case M3D_STATE_GAME:
            m_current = m_match->get_state();
            m_current_id = id;
            break;
        case M3D_STATE_MENU:
            m_current = m_menu->get_state();
            m_current_id = id;
            break;
        case M3D_STATE_OPEN_WEBSITE:
        case M3D_STATE_EXIT_15001:
        case M3D_STATE_EXIT_16001:
        case M3D_STATE_EXIT_17001:
        case M3D_STATE_UPDATE_RESTART:
        case M3D_STATE_FORCED_EXIT:
            m_current = nullptr;
            m_current_id = id;
            break;
        default:
            m_current = nullptr;
            m_current_id = M3D_STATE_QUIT;
            break;
    }
    if (m_current)
        m_current->enter();
    // Cleared after enter(), so a request_state() made inside leave() or enter() is discarded.
    m_pending_id = -1;
}

bool c_m3d_app::is_active() const
{
    return m_active != 0 || m_render_when_inactive != 0;
}

void c_m3d_app::on_close()
{
    if (m_current)
        m_current->on_close();
}

void c_m3d_app::on_mouse_move(int x, int y)
{
    m_mouse.set_position(x, y);
    if (m_current)
        m_current->on_mouse_move(x, y);
}

void c_m3d_app::on_double_click(int x, int y, int button)
{
    if (m_current)
        m_current->on_double_click(x, y, button);
}

int c_m3d_app::on_button_down(int x, int y, int button)
{
    // The pointer hears of the press even when a state is current, but its answer is returned only
    // when there is none.
    const int pointer = m_mouse.on_button_down(x, y, button) ? 1 : 0;
    return m_current ? m_current->on_button_down(x, y, button) : pointer;
}

void c_m3d_app::on_button_up(int x, int y, int button)
{
    m_mouse.on_button_up(x, y, button);
    if (m_current)
        m_current->on_button_up(x, y, button);
}

void c_m3d_app::on_wheel(int delta)
{
    if (m_current)
        m_current->on_wheel(delta);
}

int c_m3d_app::on_key_down(int key)
{
    return m_current ? m_current->on_key_down(key) : 0;
}

void c_m3d_app::on_key_up(int key)
{
    if (m_current)
        m_current->on_key_up(key);
}

void c_m3d_app::on_char(int character)
{
    if (m_current)
        m_current->on_char(character);
}

bool c_m3d_app::on_system_move()
{
    return m_current ? m_current->on_system_move() : false;
}

bool c_m3d_app::on_system_menu()
{
    return m_current ? m_current->on_system_menu() : false;
}

int c_m3d_app::start_transition(int pattern, int variant)
{
    return m_transitions.start_transition(pattern, variant);
}

int c_m3d_app::start_transition_b(int pattern)
{
    return m_transitions.start_transition_b(pattern);
}

int c_m3d_app::stop_wipes()
{
    const int result = m_transitions.stop_wipes();
    if (m_app)
        m_app->compact_screen_layers();
    return result;
}

// Stops the three wipes directly, without the layer compaction that stop_wipes() performs.
void c_m3d_app::stop_each_wipe()
{
    m_transitions.get_full_screen().stop();
    m_transitions.get_centre().stop();
    m_transitions.get_third().stop();
}

int c_m3d_app::update_wipes()
{
    return m_transitions.update_wipes();
}

void c_m3d_app::draw_screen_layers()
{
    // False means no frame is opened here: the caller must already be between the renderer's
    // BeginFrame() and EndFrame().
    if (m_app)
        m_app->draw_screen_layers(false);
}
