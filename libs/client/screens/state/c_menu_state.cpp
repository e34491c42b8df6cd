/*
 * Runs the menus as one state of the application: it owns the screens, the lobby, request and
 * friends clients and the complex scene, and passes mouse and keyboard input to the menu manager.
 * init builds these parts in order and sets state to 1 at its end; release takes them down again.
 * enter chooses the area to open, and update then advances the clients, the menus and the scene
 * and draws the frame. Opening, closing and leaving all go through request, so the order of those
 * calls is the order in which the menu manager receives them.
 */
#include "libs/client/screens/state/c_menu_state.h"

#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/c_xni_app.h"
#include "libs/client/engines/properties/c_xni_alpha.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/complex/c_complex_scene.h"
#include "libs/client/screens/state/menu_area_reset.h"
#include "libs/client/screens/state/menu_screen_factory.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/system/QNVResult.h"

#include <cstdint>

#define MENU_STATE_SOURCE "Menus/c_menu_state"

namespace
{
// Lobby-client state after its connection failed.
const int LOBBY_FAILED = 10;
// Viewport clear flags: colour and depth before the scene, depth before the screens.
const int CLEAR_ALL = 5;
const int CLEAR_DEPTH = 4;
// The camera's frame call is made in two steps, so that the menus are drawn between rendering the
// scene and showing the picture.
const int FRAME_RENDER = 0x10;
const int FRAME_SHOW = 0xa0;
} // namespace

c_menu_state::c_menu_state()
    : m_complex_behaviors(&complex_account_test)
{
    name = "c_menu_state";
}

c_menu_state::~c_menu_state()
{
    release(0);
    // The factories were registered by the address of these members, so they have to leave the
    // list before the members are destroyed. release does not do this.
    c_ctrl_model_behavior_factory::remove_factory(&m_simple_animations);
    c_ctrl_model_behavior_factory::remove_factory(&m_complex_behaviors);
}

c_settings_manager* c_menu_state::get_settings() const
{
    // Null until init has stored an application, which is why the callers test the result.
    return m_application ? &m_application->get_settings_manager() : nullptr;
}

c_sound_manager* c_menu_state::get_sound_manager() const
{
    return m_application ? &m_application->get_sound_manager() : nullptr;
}

bool c_menu_state::lobby_statistics() const
{
    const c_xni_app* engine = m_application ? m_application->get_xni_app() : nullptr;
    return engine && engine->get_run_context().startup.stats != 0;
}

c_ctrl_window* c_menu_state::get_screen(menu_screen_id id) const
{
    // Valid ids run from 0 to MENU_SCREEN_COUNT - 1. An empty slot also gives null, so the result
    // does not tell a bad id from a screen that was not made.
    return id >= 0 && id < MENU_SCREEN_COUNT ? m_screens[id].get() : nullptr;
}

c_menu_state* c_menu_state::of(const c_ctrl_window* screen)
{
    // Null also when the window belongs to an owner of another type.
    return screen ? dynamic_cast<c_menu_state*>(screen->get_state_owner()) : nullptr;
}

bool c_menu_state::load_screen_script(c_ctrl_window& screen, const QNVString& path) const
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return false;
    return screen.load_from_file(path, settings->get_pack(), settings->get_base_folder(), get_sound_manager(),
                                 settings);
}

int c_menu_state::init(c_m3d_app* app, c_m3d_mouse* mouse, NiNode*, NiRenderer* renderer, int width, int height)
{
    // Stored before anything else, because get_settings, get_sound_manager and the scene setup
    // below all read it.
    m_application = app;
    // The init calls report success with 0, while init_background and create_complex_scene report
    // it with true.
    if (c_m3d_state::init(app, app ? app->get_services() : nullptr) != 0)
    {
        xni_error_msg(" %s(%d) : error : init menu state\r\n", MENU_STATE_SOURCE, __LINE__);
        return kFailure;
    }
    if (m_request_client.init() != 0)
    {
        xni_error_msg(" %s(%d) : error : init request client\r\n", MENU_STATE_SOURCE, __LINE__);
        return kFailure;
    }
    // The lobby client reads the shell's club records, texts and lobby list; the friends
    // client its own shirt and card database.
    if (c_settings_manager* settings = get_settings())
    {
        m_lobby_client.set_settings(settings);
        m_friends_client.set_settings(settings);
    }
    if (m_lobby_client.init() != 0)
    {
        xni_error_msg(" %s(%d) : error : init lobby client\r\n", MENU_STATE_SOURCE, __LINE__);
        return kFailure;
    }
    if (m_friends_client.init() != 0)
    {
        xni_error_msg(" %s(%d) : error : init friends client\r\n", MENU_STATE_SOURCE, __LINE__);
        return kFailure;
    }
    if (c_xni_app* engine = app ? app->get_xni_app() : nullptr)
    {
        // These properties belong to the engine, not to the menus, and stay in force until
        // something sets them again.
        engine->get_color_property().set_source(1);
        engine->get_color_property().set_lighting_mode(0);
        xni_set_property_enabled(engine->get_specular().get_property(), 0);
        engine->get_alpha().set_enabled(0);
    }
    if (!init_background())
    {
        xni_error_msg(" %s(%d) : error : could not initialize the background scene\r\n", MENU_STATE_SOURCE,
                      __LINE__);
        return kFailure;
    }
    // A failure here does not end init: the scene is switched off in the settings, and
    // update_complex_scene then leaves it alone.
    if (!create_complex_scene())
    {
        xni_error_msg(" %s(%d) : error : could not initialize the complexscene\r\n", MENU_STATE_SOURCE, __LINE__);
        if (c_settings_manager* settings = get_settings())
            settings->m_complex_enabled = 0;
    }
    if (m_menu_manager.init(app, mouse, renderer, width, height) != 0)
    {
        xni_error_msg(" %s(%d) : error : could not initialize the menu manager\n", MENU_STATE_SOURCE, __LINE__);
        return kFailure;
    }
    c_ctrl_model_behavior_factory::add_factory(&m_simple_animations);
    c_ctrl_model_behavior_factory::add_factory(&m_complex_behaviors);
    for (int id = 0; id < MENU_SCREEN_COUNT; ++id)
    {
        // The slot owns the screen; the menu manager only gets a plain pointer to it.
        m_screens[id] = make_menu_screen(static_cast<menu_screen_id>(id), *this);
        if (m_screens[id])
            m_menu_manager.add_window(this, m_screens[id].get());
    }
    // Set after the last step, because release(0) acts on this value only.
    state = 1;
    return 0;
}

void c_menu_state::release_screens()
{
    for (int id = 0; id < MENU_SCREEN_COUNT; ++id)
    {
        if (!m_screens[id])
            continue;
        // Taken out of the manager before it is destroyed, or the manager would be left with a
        // pointer to a dead window.
        m_menu_manager.remove_window(m_screens[id].get());
        m_screens[id].reset();
    }
}

bool c_menu_state::release(int force)
{
    // A second release(0) ends here, since the first one set state to 0; a call with force goes on
    // regardless.
    if (!force && state != 1)
        return false;
    xni_debug_msg("Releasing clients\n");
    m_lobby_client.release(0);
    m_request_client.release(0);
    m_friends_client.release(0);
    xni_debug_msg("Releasing background\n");
    release_complex_scene();
    xni_debug_msg("Releasing menus\n");
    // Has to come before the manager's own release, as it still calls remove_window on it.
    release_screens();
    xni_debug_msg("Releasing menu manager\n");
    m_menu_manager.release(0);
    xni_debug_msg("Releasing network\n");
    state = 0;
    return true;
}

int c_menu_state::enter()
{
    c_m3d_state::enter();
    if (c_xni_app* engine = m_application ? m_application->get_xni_app() : nullptr)
        engine->get_clock().time_scale = 1.0f;
    // After a match the lobby opens again without a reset, or the account area when the connection
    // has failed. This path requests no music start.
    if (m_application && m_application->get_previous_id() == M3D_STATE_GAME)
    {
        show_main_menu();
        if (m_lobby_client.get_state() == LOBBY_FAILED)
            open_account_area();
        else
            open_lobby_area(false);
        request(nullptr, MENU_REQUEST_REVEAL, c_menu_manager::REQUEST_WAIT, 0);
        return 1;
    }
    show_main_menu();
    // Requested ahead of the area here, whereas after a match the area is requested first.
    request(nullptr, MENU_REQUEST_REVEAL, c_menu_manager::REQUEST_WAIT, 0);
    open_world_area();
    request(nullptr, MENU_REQUEST_MUSIC_START, 0, 0);
    return 1;
}

int c_menu_state::update()
{
    c_xni_app* engine = m_application ? m_application->get_xni_app() : nullptr;
    // While the application is not active only the clearing and the camera's frame calls are
    // skipped; the clients, the menus and the scene are still updated.
    const bool active = m_application && m_application->is_active();
    if (engine)
    {
        engine->set_background_color(NiColor(0.0f, 0.0f, 0.0f));
        if (active)
            engine->get_main_camera()->clear_viewport(CLEAR_ALL);
    }
    m_lobby_client.update();
    m_request_client.update();
    m_friends_client.update();
    m_menu_manager.update();
    // Without the complex scene the background draws nothing.
    update_complex_scene();
    if (engine && active)
    {
        // Depth left by the scene could hide parts of the screens drawn after it. The colours stay
        // as their backdrop.
        engine->get_main_camera()->clear_viewport(CLEAR_DEPTH);
        engine->get_main_camera()->frame(FRAME_RENDER);
    }
    m_menu_manager.draw();
    if (engine && active)
        engine->get_main_camera()->frame(FRAME_SHOW);
    return 1;
}

void c_menu_state::on_close()
{
    m_menu_manager.clear_modal_caller();
    request_state_change(M3D_STATE_QUIT);
}

void c_menu_state::on_mouse_move(int x, int y)
{
    m_menu_manager.on_mouse_move(x, y);
}

void c_menu_state::on_double_click(int x, int y, int button)
{
    m_menu_manager.on_double_click(x, y, button);
}

int c_menu_state::on_button_down(int x, int y, int button)
{
    return m_menu_manager.on_button_down(x, y, button) ? 1 : 0;
}

void c_menu_state::on_button_up(int x, int y, int button)
{
    m_menu_manager.on_button_up(x, y, button);
}

void c_menu_state::on_wheel(int delta)
{
    m_menu_manager.on_wheel(delta);
}

int c_menu_state::on_key_down(int key)
{
    return m_menu_manager.on_key_down(key) ? 1 : 0;
}

void c_menu_state::on_key_up(int key)
{
    m_menu_manager.on_key_up(key);
}

void c_menu_state::on_char(int character)
{
    m_menu_manager.on_char(character);
}

void c_menu_state::request_state_change(int id)
{
    exit_to_state(id);
}

bool c_menu_state::user_was_active_in_match() const
{
    // With no callback set the user counts as active.
    return !m_match_link.user_was_active || m_match_link.user_was_active();
}

// The pointer is hidden and the picture covered before the switch is requested. An id in neither
// group gets the switch alone.
void c_menu_state::exit_to_state(int id)
{
    if (id == M3D_STATE_GAME || id == M3D_STATE_QUIT || id == M3D_STATE_OPEN_WEBSITE ||
        id == M3D_STATE_UPDATE_RESTART)
    {
        request(nullptr, MENU_REQUEST_HIDE_POINTER, 0, 0);
        request(nullptr, MENU_REQUEST_COVER, c_menu_manager::REQUEST_WAIT, 0);
    }
    else if (id == M3D_STATE_FORCED_EXIT)
    {
        request(nullptr, MENU_REQUEST_HIDE_POINTER, 0, 0);
        request(nullptr, MENU_REQUEST_COVER, c_menu_manager::REQUEST_WAIT, 2);
    }
    // The match is handed over directly, ahead of the switch request. The lobby kind is cut to 16
    // bits: 3 stays 3, but 65537 would arrive as 1.
    if (id == M3D_STATE_GAME && m_application && m_match_link.hand_over)
        m_match_link.hand_over(static_cast<int16_t>(m_lobby_client.get_lobby_kind()),
                               m_lobby_client.get_lobby_match_text());
    request(nullptr, MENU_REQUEST_SWITCH_STATE, c_menu_manager::REQUEST_WAIT, id);
}

void c_menu_state::exit_for_update()
{
    request_state_change(M3D_STATE_UPDATE_RESTART);
}

void c_menu_state::connect_friends(const QNVString& location)
{
    c_settings_manager* settings = get_settings();
    const c_world_record* world = settings ? settings->m_world_list.selected() : nullptr;
    if (!world)
        return;
    // Index 5 is the sixth entry, used here for the friends client, so a world record has to hold
    // at least six servers.
    const c_world_server& server = world->servers[5];
    m_friends_client.set_server(server.host, server.port);
    m_friends_client.set_login(settings->m_own_club.account_name, location);
    // Takes no arguments, so the server and the login have to be set first.
    m_friends_client.connect();
}

void c_menu_state::disconnect_friends()
{
    m_friends_client.finish(0, 0);
}

void c_menu_state::request(c_ctrl_window* screen, int type, int wait, int value)
{
    // A null screen goes with requests that concern no single window, such as the pointer, the
    // cover, the music or the state switch.
    m_menu_manager.request(screen, type, wait, value);
}

void c_menu_state::show_main_menu()
{
    request(get_screen(MENU_MAIN), MENU_REQUEST_OPEN, 0, 0);
    request(nullptr, MENU_REQUEST_HIDE_POINTER, 0, 0);
}

void c_menu_state::open_area(menu_screen_id screen, int wait, int area)
{
    request(get_screen(screen), MENU_REQUEST_OPEN, wait, 0);
    request(nullptr, MENU_REQUEST_SHOW_POINTER, 0, 0);
    // Changes as soon as the requests are made, whatever wait says: it tells which area was asked
    // for, not that its screen is already up.
    m_area = area;
}

void c_menu_state::close_area(menu_screen_id screen)
{
    request(nullptr, MENU_REQUEST_HIDE_POINTER, 0, 0);
    request(get_screen(screen), MENU_REQUEST_CLOSE, c_menu_manager::REQUEST_WAIT, 0);
    m_area = AREA_NONE;
}

void c_menu_state::open_world_area()
{
    open_area(MENU_WORLD_MAIN, c_menu_manager::REQUEST_WAIT, AREA_WORLD);
}

void c_menu_state::close_world_area()
{
    close_area(MENU_WORLD_MAIN);
}

void c_menu_state::open_account_area()
{
    open_area(MENU_ACCOUNT_MAIN, c_menu_manager::REQUEST_WAIT, AREA_ACCOUNT);
}

void c_menu_state::close_account_area()
{
    close_area(MENU_ACCOUNT_MAIN);
}

void c_menu_state::open_online_area()
{
    open_area(MENU_ONLINE_MAIN, c_menu_manager::REQUEST_WAIT, AREA_ONLINE);
}

void c_menu_state::close_online_area()
{
    close_area(MENU_ONLINE_MAIN);
}

void c_menu_state::open_lobby_area(bool reset)
{
    // The reset runs at once, ahead of the open request. A screen that is missing or lacks the
    // interface is passed over, and the area is opened all the same.
    if (reset)
        if (menu_area_reset* screen = dynamic_cast<menu_area_reset*>(get_screen(MENU_LOBBY_MAIN)))
            screen->reset();
    open_area(MENU_LOBBY_MAIN, 0, AREA_LOBBY);
}

void c_menu_state::close_lobby_area()
{
    close_area(MENU_LOBBY_MAIN);
}

void c_menu_state::open_trade_area()
{
    // Trade counts as part of the lobby, so m_area does not tell the two apart. Closing it still
    // sets AREA_NONE.
    open_area(MENU_TRADE_MAIN, 0, AREA_LOBBY);
}

void c_menu_state::close_trade_area()
{
    close_area(MENU_TRADE_MAIN);
}

bool c_menu_state::init_background()
{
    // Has no failing case: without an engine there is no camera to detach a scene from, and the
    // answer is still true.
    if (c_xni_app* engine = m_application ? m_application->get_xni_app() : nullptr)
        engine->get_main_camera()->set_scene(nullptr);
    return true;
}

bool c_menu_state::create_complex_scene()
{
    // An existing scene counts as a failure, so release_complex_scene has to run before a new one
    // can be made.
    if (m_complex_scene)
        return false;
    m_complex_scene = new c_complex_scene();
    c_settings_manager* settings = get_settings();
    c_xni_app* engine = m_application ? m_application->get_xni_app() : nullptr;
    const QNVString file = settings ? settings->m_complex_file : QNVString();
    // The object is kept even when loading fails; release_complex_scene deletes it later.
    return m_complex_scene->load(file.c_str(), engine ? engine->get_renderer() : nullptr);
}

void c_menu_state::release_complex_scene()
{
    if (!m_complex_scene)
        return;
    m_complex_scene->clear();
    delete m_complex_scene;
    // Lets a second call return early and create_complex_scene run again.
    m_complex_scene = nullptr;
}

bool c_menu_state::update_complex_scene()
{
    c_settings_manager* settings = get_settings();
    // The switch is read at every update, so clearing it stops the scene from the next one on
    // without freeing it.
    if (!m_complex_scene || !settings || !settings->m_complex_enabled)
        return false;
    return m_complex_scene->update(settings->m_own_club, get_services());
}
