/*
 * Runs one match on screen, from building its parts to drawing its frames. init builds scene, GUI,
 * camera, renderer, network, clock, match, opponent, input and user, in an order where later steps
 * use earlier ones. enter sets up a match and plays the intro, update runs the frames, and leave
 * stops the parts and plays the outro. A frame flows from received messages through clock, input,
 * user and match to GUI, outgoing messages and picture. Window events go to the GUI and, unless it
 * takes a button for itself, to the input actions that the next update reads.
 */
#include "libs/client/match_app/state/c_game_state.h"
#include "libs/client/match_app/state/game_team_shirts.h"
#include "libs/client/match_app/state/game_test_feed.h"

#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/c_xni_app.h"
#include "libs/client/engines/dyn/game_dyn_settings.h"
#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/match_view/decals/c_game_ground_decal.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "libs/client/match_view/scene/c_game_stadium_array.h"
#include "libs/client/startup/xni_crash_guard.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/match_engine/match/fb_match_sides.h"
#include "libs/match_engine/objects/fb_match_states.h"

#include <chrono>
#include <string>
#include <vector>

namespace
{
const float kConnectingSpan = 180.0f;
// The pick spheres of a standing footballer and of the ball on screen.
const float kPlayerRadius = 0.9f;
const float kPlayerCentreHeight = 0.9f;
const float kBallPickRadius = 0.3f;
const float kIntroSeconds = 1.7f;
const float kOutroSeconds = 1.9f;

double steady_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

// The scene's free-target decal as the free-action camera drives it.
class c_game_state::camera_decal : public game_camera_decal
{
public:
    explicit camera_decal(c_game_ground_decal* decal)
        : m_decal(decal)
    {
    }
    void set_texture(const char* file_name, unsigned int flags) override
    {
        m_decal->load_texture(file_name, static_cast<int>(flags));
    }
    void set_scale(float scale) override { m_decal->get_node()->SetScale(scale); }
    void set_position(const NiPoint3& position) override
    {
        // Placing the decal is what shows it again after hide; changes of texture or scale leave a
        // hidden decal hidden.
        if (m_decal->is_hidden())
            m_decal->show();
        m_decal->set_position(position);
    }
    void hide() override { m_decal->hide(); }

private:
    c_game_ground_decal* m_decal;
};

// The GUI drawn by the match renderer after the scene (its draw timed as the GUI's).
class c_game_state::gui_layer : public game_render_layer
{
public:
    gui_layer(c_game_gui& gui, game_frame_phases& phases)
        : m_gui(gui)
        , m_phases(phases)
    {
    }
    bool is_initialized() const override { return m_gui.is_initialized(); }
    void draw(NiCamera*) override
    {
        // Lives until draw returns, so the time of the whole GUI draw is booked on the GUI phase
        // although the renderer calls it.
        game_frame_phases::nested timed(m_phases, GAME_PHASE_GUI);
        m_gui.draw();
    }

private:
    c_game_gui& m_gui;
    game_frame_phases& m_phases;
};

c_game_state::c_game_state()
    : m_application(nullptr)
    , m_camera_link(m_camera)
    , m_receiver(m_match, m_clock)
    , m_lobby_kind(0)
    , m_lobby(nullptr)
    , m_last_link_state(1)
    , m_ended(false)
{
    name = "c_game_state";
}

c_game_state::~c_game_state()
{
    if (is_initialized())
        release(true);
}

// Each failed step of init ends here. The release is forced because state is not yet 1, so a plain
// one could be refused and the parts already built would stay.
int c_game_state::fail(int line, const char* text)
{
    xni_error_msg(" %s(%d) : error : %s\n", __FILE__, line, text);
    release(true);
    return kFailure;
}

int c_game_state::init(c_m3d_app* app, c_m3d_mouse* mouse, void* lobby_client, NiNode*, NiRenderer* renderer, int width,
                       int height)
{
    m_application = app;
    if (!lobby_client || !app)
        return fail(__LINE__, "init game state");
    float started = ClockSeconds();
    // Each step's time in the debug log; most steps move the shell's start-up bar on first
    // (a frame drawn, so the window keeps showing the start-up picture while the match builds).
    auto took = [&](const char* what, bool startup_step = true) {
        if (startup_step)
            app->get_startup_screen().step();
        const float now = ClockSeconds();
        xni_debug_msg("%s took: %f\n", what, now - started);
        // Restarting from now makes each line the time of one step and not the sum so far. The
        // start-up bar's own frame is part of that time, as it is drawn before the clock is read.
        started = now;
    };
    if (c_m3d_state::init(app, app->get_services()) != 0)
        return fail(__LINE__, "init game state");
    took("m3d_state init");
    c_settings_manager& settings = app->get_settings_manager();
    const xni_services* services = c_m3d_state::get_services();
    const c_xni_app* engine = app->get_xni_app();
    m_scene.set_direct3d8(engine && engine->get_run_context().startup.direct3d8 != 0);
    if (m_scene.init(services, settings.m_graphics_quality) != 0)
        return fail(__LINE__, "could not initialize the game_scene");
    show_match_scene(false);
    took("scene init");
    // The free-action camera takes its aim decal at the camera's init.
    if (c_game_ground_decal* decal = m_scene.get_gnd_decal(3))
        m_free_target.reset(new camera_decal(decal));
    if (m_gui.init(app, mouse, renderer, this, width, height, get_data_source()) != 0)
        return fail(__LINE__, "could not initialize the game_gui");
    took("gui init");
    if (m_camera.init(this, m_scene.get_scene_object()->get_node()) != 0)
        return fail(__LINE__, "could not initialize the game_camera");
    took("camera init");
    // The layer holds references to m_gui and m_phases and must exist before the renderer is given
    // its pointer.
    m_gui_layer.reset(new gui_layer(m_gui, m_phases));
    if (m_renderer.init(services, &m_scene, m_gui_layer.get(), &m_camera, renderer) != 0)
        return fail(__LINE__, "could not initialize the game_renderer");
    took("renderer init");
    // The opponent and the clock are passed by address although their own init runs further down;
    // the clock in turn needs the network, so one of the two has to come first.
    if (m_network.init(&m_receiver, &m_opponent, m_gui.is_initialized(), &m_clock) != 0)
        return fail(__LINE__, "could not initialize client");
    took("client init");
    if (m_clock.init(m_context, &m_network) != 0)
        return fail(__LINE__, "could not initialize the game clock");
    took("clock init", false);
    // The match moves the scene's footballers (their timelines, with our animations) and ball.
    if (m_scene.init_footballers(m_context) != 0)
        return fail(__LINE__, "could not initialize the match class");
    if (m_cards.init(&settings.m_database) != 0)
        return fail(__LINE__, "could not initialize the match class");
    // Gathers what the match works with. The network and the scene's footballers must be
    // initialised by now, because their pointers are read here, whereas m_user is handed over by
    // address and initialised later.
    fb_match_setup setup;
    setup.source = get_data_source();
    setup.context = &m_context;
    setup.clock = &m_clock;
    setup.user = &m_user;
    setup.camera = &m_camera_link;
    setup.network = m_network.match_network();
    setup.player_network = &m_network;
    setup.application = this;
    setup.actions = &m_actions;
    setup.footballers = m_scene.get_footballers();
    setup.ball_view = m_scene.get_ball_view();
    setup.cards = &m_cards;
    setup.statistics = &m_statistics;
    // The ball wears today's texture of the dated schedule, when it names one.
    setup.ball_texture = [](std::string& path) { return game_dyn_textures().ball_texture(path) == 0; };
    // The sound gets its manager before the match receives it through the setup.
    m_sound.set_manager(gui_sounds());
    setup.sound = &m_sound;
    if (m_match.init(setup) != 0)
        return fail(__LINE__, "could not initialize the match class");
    took("match init");
    if (m_opponent.init(this, 1) != 0)
        return fail(__LINE__, "could not initialize opponent");
    took("opponent init");
    if (m_input.init(this) != 0)
        return fail(__LINE__, "could not initialize input manager");
    if (services && services->key_state_source)
        m_input.key_states = services->key_state_source;
    took("input manager init");
    if (m_user.init(this, 0) != 0)
        return fail(__LINE__, "could not initialize client");
    m_user.set_opponent(&m_opponent);
    took("user init", false);
    // Set after the last step that can fail. What follows attaches the lobby's message client and
    // loads the shirt table.
    state = 1;
    m_lobby = static_cast<c_network_client_lobby*>(lobby_client);
    m_transport.reset(new c_message_client_transport(&m_lobby->get_message_client()));
    m_network.bind(m_transport.get());
    load_shirt_table();
    return 0;
}

void c_game_state::show_match_scene(bool on)
{
    // The match's scene hangs under the application's scene root, which the shell's own frames
    // (the start-up screen's, the menus') draw too: outside a match it stays hidden there.
    if (NiNode* node = m_scene.get_scene_object()->get_node())
        node->SetAppCulled(!on);
    if (on)
        return;
    // The footballers hang there on their own; each match frame shows those in play again.
    for (int i = 0; i < c_game_scene::kPlayers; ++i)
        m_scene.get_player(i)->hide();
}

// Also clears up after an init that stopped half way, so with force it runs while some parts were
// not yet built. The order follows who uses whom: a part that points to another goes first.
bool c_game_state::release(bool force)
{
    xni_debug_msg("Releasing game state\n");
    if (!force && !is_initialized())
    {
        xni_error_msg("Error: releasing game state\n");
        return false;
    }
    m_input.release(true);
    m_user.release(true);
    m_opponent.release(true);
    // The free-action camera hides its aim decal as it is released: the decal goes after it.
    m_camera.release(1);
    m_free_target.reset();
    m_renderer.release(1);
    m_scene.release(1);
    m_gui.release(true);
    m_clock.release();
    m_match.release(true);
    // The network goes before the transport it was bound to, just as the renderer above goes
    // before the GUI layer it draws.
    m_network.release(true);
    m_transport.reset();
    m_gui_layer.reset();
    m_lobby = nullptr;
    c_m3d_state::release(1);
    set_uninitialized();
    return true;
}

void c_game_state::load_shirt_table()
{
    m_shirts.load(get_data_source());
}

// Without an application the source is returned as constructed, with neither pack nor base folder
// filled in.
fb_data_source c_game_state::get_data_source()
{
    fb_data_source source;
    if (m_application)
    {
        source.pack = m_application->get_settings_manager().get_pack();
        source.base_folder = m_application->get_settings_manager().get_base_folder();
    }
    return source;
}

c_settings_manager* c_game_state::gui_settings()
{
    return m_application ? &m_application->get_settings_manager() : nullptr;
}

c_sound_manager* c_game_state::gui_sounds()
{
    return m_application ? &m_application->get_sound_manager() : nullptr;
}

// Starts a match. The call lasts as long as the intro, because reset_for_game plays it to its end
// before returning.
int c_game_state::enter()
{
    c_m3d_state::enter();
    m_frame_rate.close();
    // leave resets the network, so the transport is bound anew on each entry and not just once in
    // init.
    if (m_transport)
        m_network.bind(m_transport.get());
    m_last_link_state = 1;
    m_ended = false;
    // The lobby the match was started from (its kinds are the game state's).
    if (m_lobby)
        m_lobby_kind = static_cast<int16_t>(m_lobby->get_lobby_kind());
    if (m_test_feed && m_application)
    {
        m_test_feed->enter(m_application->get_settings_manager(), m_network);
        // The listener captures this and reads m_test_feed at the moment a sound starts, so the
        // feed has to stay set for as long as sounds can report.
        m_sound.set_listener([this](const char* file) { m_test_feed->sound_started(m_clock.get_game_time(), file); });
    }
    show_match_scene(true);
    reset_for_game();
    // Started after the intro, whose frames run in play_transition without reporting to the
    // watchdog. leave stops it before the outro, where the same holds.
    m_watchdog.set_dump(xni_write_hang_dump);
    m_watchdog.start();
    return 1;
}

// The order matters: the match is reset before its sides are filled, a shirt clash is settled
// before the teams are dressed, and the clock starts before the match does at time 0. Input is
// enabled after the intro, so the span of the idle test does not include it.
void c_game_state::reset_for_game()
{
    if (!is_initialized())
        return;
    c_settings_manager& settings = m_application->get_settings_manager();
    c_account_data& own = settings.m_own_club;
    c_account_data& other = settings.m_opponent_club;
    m_user.set_action(0);
    m_match.reset();
    // A clash changes the opponent's shirt in this client's settings; the user's own shirt stays
    // as chosen.
    other.shirt = m_shirts.fix_clash(own.shirt, other.shirt);
    // A team_side of 2 makes the local user team 1, any other value team 0. With 2 the array below
    // becomes {other, own}, so the opponent's club stands at index 0 and the user's at index 1.
    const int own_team = own.team_side == 2 ? 1 : 0;
    m_user.set_team(own_team);
    m_opponent.set_team(1 - own_team);
    // Both clients (and a replay of the match) set the sides up alike, team 0 first.
    c_account_data* const clubs[2] = {own_team == 0 ? &own : &other, own_team == 0 ? &other : &own};
    const c_tactic* const tactics[2] = {settings.get_club_tactic(clubs[0]), settings.get_club_tactic(clubs[1])};
    fb_set_up_match_sides(m_match, clubs, tactics, game_flags_for_lobby(m_lobby_kind));
    for (int team = 0; team < 2; ++team)
        game_dress_team(m_scene, *m_match.get_team(team), *clubs[team], team == own_team ? 0 : 1, settings.m_database,
                        m_match_text.c_str());
    m_match.get_team(own_team)->set_kit_variant(0);
    m_match.get_team(1 - own_team)->set_kit_variant(1);
    // The club records carry no stadium value yet: every match plays in the first stadium.
    m_scene.get_stadium_array()->select_stadium(game_stadium_level(0));
    m_clock.start();
    m_gui.reset();
    m_match.start(0.0f);
    m_match.set_state(0.0f, kConnectingSpan, MATCH_STATE_CONNECTING);
    m_clock.set_synchronising(false);
    // The menus left the screen covered by their wipes: the intro reveals the match under them.
    play_transition(true, kIntroSeconds);
    m_camera.resume_behaviour();
    m_input.enable();
    m_user.reset();
}

int c_game_state::leave()
{
    xni_debug_msg("************* STOPPING ****************\n");
    m_watchdog.stop();
    if (m_match.is_initialized())
    {
        // Time and score are read before the match and the clock are stopped further down.
        const float t = m_clock.get_game_time();
        xni_debug_msg("match left at %.2f with the score %d:%d\n", static_cast<double>(t),
                      m_match.get_team(0)->get_score_at(t), m_match.get_team(1)->get_score_at(t));
        if (m_frame_stats.frames() > 0)
            xni_debug_msg("%s\n", m_frame_stats.summary().c_str());
    }
    m_frame_stats.clear();
    m_camera.suspend_behaviour();
    m_user.stop();
    m_bot.drop_overlay();
    m_match.stop();
    m_gui.close_all();
    m_clock.stop();
    play_transition(false, kOutroSeconds);
    m_network.reset();
    m_input.disable();
    // The outro still updates and renders the scene, so hiding it has to wait until the outro is
    // over. Hidden earlier, the wipe would cover an empty picture.
    show_match_scene(false);
    return c_m3d_state::leave();
}

void c_game_state::watch_frame(float t)
{
    game_watch_frame frame;
    frame.match_time = t;
    frame.state = m_match.get_state_at(t);
    frame.remote_time = m_clock.get_remote_game_time();
    frame.synchronising = m_clock.is_synchronising();
    // The newest command is the last entry of a timeline. An empty timeline gives -1, which lies
    // before the match's start at 0.
    const auto last_start = [](c_game_var& timeline)
    { return timeline.count() > 0 ? timeline.get(timeline.count() - 1)->start : -1.0f; };
    frame.last_match_command = last_start(m_match.command_timeline());
    if (c_fb_ball* ball = m_match.get_ball())
        frame.last_ball_command = last_start(ball->commands());
    m_watchdog.frame_begins(frame);
}

void c_game_state::watch_link()
{
    // The HUD's part: a lost link or a departed opponent asks the quit dialog in its mode; the
    // clock stops waiting for the other side; the substitution window and the toggle panel go.
    const float t = m_clock.get_game_time();
    const int link = m_network.get_link_state();
    // Link state 1 is the working link, 2 a departed opponent, and other values count as an error.
    // The test of quit_shown keeps a lost link from opening the dialog anew in each frame while it
    // is up.
    if (link != 1 && !m_gui.quit_shown())
    {
        m_clock.set_clock_speed(1.0f);
        m_clock.set_synchronising(false);
        m_gui.open_quit(link == 2 ? GAME_QUIT_PLAYER_EXIT : GAME_QUIT_ERROR);
        m_gui.hud().show_substitution(t, false);
        m_gui.hud().show_toggle_panel(t, false);
    }
    // While the dialog shows, so does the pointer.
    if (m_gui.quit_shown())
        show_quit_pointer();
    // The substitution window takes the quit key first.
    m_gui.hud().substitution_keys(t);
    CAppRCPtr<c_game_input_action> quit_key = m_input.get_action(IA_QUIT);
    // The action may be missing, so it is tested first. game_close_asks then judges by the match's
    // state, as it does for the window's close request in on_close.
    if (quit_key && quit_key->is_pressed() &&
        game_close_asks(m_match.get_current_state(), m_match.finals, m_match.competition))
    {
        show_quit_pointer();
        m_gui.open_quit(GAME_QUIT_ASK);
        m_gui.hud().show_substitution(t, false);
        m_gui.hud().show_toggle_panel(t, false);
    }
}

void c_game_state::show_quit_pointer()
{
    // The default picture is set only if the pointer was hidden. watch_link calls this in each
    // frame of the dialog, and a pointer already visible keeps its picture.
    if (m_application && !m_application->get_mouse().is_shown())
    {
        set_default_pointer();
        show_pointer(true);
    }
}

int c_game_state::update()
{
    if (!is_initialized())
        return 0;
    // Times the frame as a whole, starting in the network phase; the switch_to calls below move
    // the running time from phase to phase.
    game_frame_phases::frame timed(m_phases, GAME_PHASE_NETWORK);
    m_watchdog.step("receive");
    if (m_lobby)
    {
        m_lobby->update();
        // Messages are taken in before the clock and the match move, so that they can take effect
        // in this same frame.
        m_network.receive(m_lobby->get_messages());
    }
    // The friends server's closing notice ends the program from the match too.
    if (m_application && m_application->get_settings_manager().m_closed_by_server)
    {
        m_application->switch_state(M3D_STATE_FORCED_EXIT);
        return 0;
    }
    if (m_test_feed)
        m_test_feed->frame(*this);
    m_phases.switch_to(GAME_PHASE_ENGINE);
    m_clock.update();
    // Read once, so that input, user, opponent, match and GUI work on the same moment.
    const float t = m_clock.get_game_time();
    const int match_state = m_match.get_state_at(t);
    m_frame_stats.frame(steady_seconds(), t, match_state == MATCH_STATE_PLAY, m_phases);
    m_frame_rate.watch(t, match_state, static_cast<float>(m_clock.get_fps()));
    m_scene.set_dynamic_shadows(m_frame_rate.detail_on());
    // Has to precede the input update, which drops closely following presses unless the bot
    // steers. The bot itself is updated further down, so this is its answer from the frame before.
    m_input.set_auto_play(m_bot.steering());
    m_input.update(t);
    if (!m_match.is_initialized())
        return 0;
    watch_frame(t);
    m_watchdog.step("user");
    m_user.update(t);
    m_watchdog.step("bot");
    m_bot.update(t, m_user);
    m_watchdog.step("opponent");
    m_opponent.update(t);
    m_phases.switch_to(GAME_PHASE_PRESENTATION);
    m_watchdog.step("camera");
    // The view hold may replace t by another moment, and the effect hold may replace that result
    // again; with nothing held, shown equals t. User, match and GUI go on with t in either case,
    // while the scene and the renderer work with shown.
    const float shown = m_effect_hold.shown_time(*this, t, m_view_hold.shown_time(*this, t));
    // A held moment is drawn from a camera that stands still with it.
    if (shown == t)
        m_camera.update(shown);
    m_phases.switch_to(GAME_PHASE_ENGINE);
    m_watchdog.step("match");
    m_match.update(t);
    // The match places the ball at its own time; a held moment shows it where it was then.
    if (shown != t)
        m_scene.get_ball_view()->set_position(m_match.get_ball()->get_position_at(shown));
    m_hashes.frame(m_match, t);
    m_user.update_markers(t);
    m_phases.switch_to(GAME_PHASE_PRESENTATION);
    m_watchdog.step("scene");
    m_scene.update(shown);
    m_phases.switch_to(GAME_PHASE_ENGINE);
    // Runs before the GUI's update, so a quit dialog opened here is already updated and drawn in
    // this frame.
    watch_link();
    m_phases.switch_to(GAME_PHASE_GUI);
    m_watchdog.step("GUI");
    m_gui.update(t);
    m_phases.switch_to(GAME_PHASE_NETWORK);
    // Sends what user, match and GUI queued in this frame before the drawing starts, so a slow
    // picture does not hold it back.
    m_network.flush();
    m_phases.switch_to(GAME_PHASE_PRESENTATION);
    m_watchdog.step("render");
    // A result of 0 means the frame was drawn; after any other result nothing is presented and the
    // time stays with the presentation phase.
    if (m_renderer.draw_frame(shown, m_scene.get_sky_object(), m_scene.get_ball_layer()) == 0)
    {
        m_phases.switch_to(GAME_PHASE_PRESENT);
        m_renderer.present();
    }
    m_watchdog.frame_ends();
    return 0;
}

void c_game_state::play_transition(bool intro, float duration)
{
    // The intro reveals the match tile by tile, the outro covers it; the frames of its
    // duration run here, without input, network or the user.
    if (!m_application)
        return;
    m_application->stop_wipes();
    if (intro)
        m_application->start_transition_b(m_transition_random.next_below(4));
    else
        m_application->start_transition(m_transition_random.next_below(5),
                                        m_application->get_settings_manager().m_closed_by_server ? 1 : 0);
    c_xni_app* app = m_application->get_xni_app();
    if (!app)
        return;
    // The application's clock restarts at 0, so its time can be compared with duration directly:
    // an intro of 1.7 ends with the first frame at 1.7 s or later. The loop depends on
    // advance_time moving this clock.
    app->get_clock().time_scale = 1.0f;
    app->set_time(0.0f, 0);
    while (app->get_clock().time < duration)
    {
        app->advance_time(1);
        m_clock.update();
        const float t = m_clock.get_game_time();
        if (m_match.is_initialized())
            m_match.update(t);
        m_camera.update(t);
        m_scene.update(t);
        m_gui.update(t);
        m_renderer.render(t, m_scene.get_sky_object(), m_scene.get_ball_layer());
    }
}

void c_game_state::quit_answered(int mode, int result)
{
    m_gui.quit_closed();
    // Result 0 is the answer that goes on to end the match; others just close the dialog. m_ended
    // keeps a second answer from adding another end command, and enter clears it for the next
    // match.
    if (result != 0 || m_ended)
        return;
    bool send = false;
    // send is filled by reference together with the reason. A negative reason leaves the match
    // running.
    const int reason =
        game_quit_end_reason(mode, m_match.get_current_state(), m_match.get_period_kind(), send);
    if (reason < 0)
        return;
    m_match.add_command_end_game(m_clock.get_game_time(), reason, send);
    m_ended = true;
    // Flushed here at once, so the end command does not wait for the flush in the next update.
    m_network.flush();
}

void c_game_state::hud_reset_cursor()
{
    m_user.cursor().set_custom_animation(nullptr, 0.0f, 0);
}

void c_game_state::hud_aim_cursor(const char* first_frame, int frames, float rate)
{
    std::vector<std::string> names;
    // first_frame is a prefix that gets number and extension added: "aim" with 3 frames gives
    // aim0.tga, aim1.tga and aim2.tga.
    for (int i = 0; i < frames; ++i)
        names.push_back(std::string(first_frame) + std::to_string(i) + ".tga");
    m_user.cursor().set_custom_animation(&names, rate, 3);
}

void c_game_state::on_close()
{
    if (game_close_asks(m_match.get_current_state(), m_match.finals, m_match.competition))
        m_gui.open_quit(GAME_QUIT_ASK);
}

void c_game_state::on_mouse_move(int x, int y)
{
    m_gui.on_mouse_move(x, y);
    m_input.on_mouse_move(x, y);
}

void c_game_state::on_double_click(int x, int y, int button)
{
    m_gui.on_double_click(x, y, button);
    m_input.on_double_click(x, y, button);
}

int c_game_state::on_button_down(int x, int y, int button)
{
    // A press the GUI takes does not reach the actions, so a click on a button of the HUD is not
    // also a click on the pitch. The return value of 1 reports that case.
    if (m_gui.on_button_down(x, y, button))
        return 1;
    m_input.on_button_down(x, y, button);
    return 0;
}

void c_game_state::on_button_up(int x, int y, int button)
{
    // If the GUI takes the release of a press that an action has seen, the action gets no up
    // event. Its update then polls the button and ends the hold by itself.
    if (m_gui.on_button_up(x, y, button))
    {
        m_gui.print_message("gui handled it");
        return;
    }
    m_input.on_button_up(x, y, button);
}

void c_game_state::on_wheel(int delta)
{
    m_gui.on_wheel(delta);
    m_gui.print_message("[MW:%d", static_cast<int16_t>(delta));
    m_input.on_wheel(delta);
}

int c_game_state::on_key_down(int key)
{
    // Keys go to both sides whatever the GUI does with them, unlike mouse buttons, which it can
    // keep from the actions.
    m_gui.on_key_down(key);
    m_input.on_key_down(key);
    return 0;
}

void c_game_state::on_key_up(int key)
{
    m_input.on_key_up(key);
    m_user.on_key_up(key);
}

void c_game_state::on_char(int character)
{
    m_gui.on_char(character);
}

void c_game_state::request_state_change(int id)
{
    m_gui.request_state_change(id);
}

void c_game_state::switch_state(int state_id)
{
    if (m_application)
        m_application->request_state(state_id);
}

int c_game_state::keyboard_language() const
{
    return m_application ? m_application->get_keyboard_language() : 9;
}

NiPoint3 c_game_state::camera_position()
{
    NiPoint3 at(0.0f, 0.0f, 0.0f);
    m_camera_link.get_position(at);
    return at;
}

// Measures how far the sphere's centre lies from the ray through the pixel, without needing a
// direction of length 1. From the origin with d = (0, 2, 0) and centre (0.5, 10, 0), along is 20
// and length2 is 4, so the nearest point is d * 5 = (0, 10, 0). The distance squared, 0.25, is
// within 0.81 for a radius of 0.9, which is a hit.
bool c_game_state::ray_hits_sphere(int x, int y, const NiPoint3& centre, float radius)
{
    const NiPoint3 origin = camera_position();
    const NiPoint3 d = m_camera.screen_to_direction(x, y);
    const NiPoint3 to = centre - origin;
    const float along = to.x * d.x + to.y * d.y + to.z * d.z;
    // A negative product means that the centre lies behind the camera; without this test the
    // line's backward half would hit as well.
    if (along < 0.0f)
        return false;
    const float length2 = d.x * d.x + d.y * d.y + d.z * d.z;
    // Keeps a zero direction out of the division below.
    if (length2 <= 0.0f)
        return false;
    const NiPoint3 nearest = origin + d * (along / length2);
    const NiPoint3 off = centre - nearest;
    return off.x * off.x + off.y * off.y + off.z * off.z <= radius * radius;
}

bool c_game_state::ray_hits_ball(int x, int y)
{
    return ray_hits_sphere(x, y, m_match.ball().get_position_at(m_clock.get_game_time()), kBallPickRadius);
}

bool c_game_state::ray_hits_player(c_fb_player& player, int x, int y)
{
    // Only a footballer the last picture had in view can be pointed at.
    const c_game_player* shown = shown_player(player);
    if (shown && !shown->is_in_view())
        return false;
    // The player's position is taken as the feet: raising the centre by 0.9 with a radius of 0.9
    // makes the sphere reach from there up to 1.8.
    NiPoint3 centre = player.get_position_at(m_clock.get_game_time());
    centre.z += kPlayerCentreHeight;
    return ray_hits_sphere(x, y, centre, kPlayerRadius);
}

c_game_player* c_game_state::shown_player(c_fb_player& player)
{
    // The loop has no bound of its own and relies on get_player giving null past the last index.
    // That null is also the answer for a footballer without a figure, so callers test for it.
    for (int i = 0;; ++i)
    {
        c_game_player* shown = m_scene.get_player(i);
        if (!shown || shown->get_core() == player.get_gfx_node())
            return shown;
    }
}

void c_game_state::set_assist_circle(c_fb_player& player, float inner, float outer)
{
    if (c_game_player* shown = shown_player(player))
        shown->set_assist_circle(inner, outer);
}

c_xni_texture* c_game_state::pointer_texture(const char* file_name)
{
    const xni_services* services = c_m3d_state::get_services();
    c_xni_texture_pool* pool = services ? services->texture_pool : nullptr;
    // Null when there is no pool or the name is null or empty, and otherwise the pool's answer.
    // has_pointer_image and set_pointer_image both ask here, so they agree on which pictures
    // exist.
    return pool && file_name && *file_name ? pool->get_texture(file_name) : nullptr;
}

bool c_game_state::has_pointer_image(const char* file_name)
{
    return pointer_texture(file_name) != nullptr;
}

void c_game_state::set_pointer_image(const char* file_name, float hot_x, float hot_y)
{
    if (c_xni_texture* texture = pointer_texture(file_name))
        if (m_application)
            m_application->get_mouse().set_texture(texture, hot_x, hot_y);
}

void c_game_state::set_default_pointer()
{
    if (m_application)
        m_application->get_mouse().set_default_pointer();
}

void c_game_state::show_pointer(bool on)
{
    if (!m_application)
        return;
    if (on)
        m_application->get_mouse().show();
    else
        m_application->get_mouse().hide();
}

bool c_game_state::get_action_position(int action_id, float& x, float& y)
{
    CAppRCPtr<c_game_input_action> action = m_input.get_action(action_id);
    if (!action)
        return false;
    // This is the position stored by the last input update and not the latest mouse move, so it
    // belongs to the same frame as the action's state. For an unknown id x and y stay untouched.
    action->get_screen_position(x, y);
    return true;
}

game_camera_decal* c_game_state::get_ground_decal(int index)
{
    // 3 is the index of the scene decal that init wraps. The result is null if the scene had no
    // such decal, and again once release has dropped the wrapper.
    return index == 3 ? m_free_target.get() : nullptr;
}
