// c_game_state: the application state of a match (11001). It owns every in-match part: the
// headless match with its footballers, cards and action machines, the game clock, the in-match
// network over the lobby connection, the local user and the opponent, the input actions, the
// match camera, scene and renderer, and the GUI with the quit dialog. Entered when the lobby
// starts a match, it sets both sides up from the two club records, runs one match frame per
// application frame in a fixed order, routes the window's input, and returns to the menus when
// the match ends.
#pragma once

#include "libs/client/match_app/bot/c_game_auto_play.h"
#include "libs/client/match_app/bot/game_auto_play_owner.h"
#include "libs/client/match_app/gui/c_game_gui.h"
#include "libs/client/match_app/gui/game_gui_owner.h"
#include "libs/client/match_app/hud/game_hud_owner.h"
#include "libs/client/match_app/input/c_game_input_manager.h"
#include "libs/client/match_app/state/game_frame_phases.h"
#include "libs/client/match_app/state/game_effect_hold.h"
#include "libs/client/match_app/state/game_frame_stats.h"
#include "libs/client/match_app/state/game_match_hashes.h"
#include "libs/client/match_app/state/game_match_rules.h"
#include "libs/client/match_app/state/game_match_watchdog.h"
#include "libs/client/match_app/state/game_shirt_table.h"
#include "libs/client/match_app/state/game_sound_output.h"
#include "libs/client/match_app/state/game_view_hold.h"
#include "libs/client/match_app/user/c_game_user.h"
#include "libs/client/match_app/user/game_user_owner.h"
#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/client/match_view/camera/game_camera_owner.h"
#include "libs/client/match_view/scene/c_game_renderer.h"
#include "libs/client/match_view/scene/c_game_scene.h"
#include "libs/client/states/c_m3d_state.h"
#include "libs/match_engine/actions/c_fb_action_machines.h"
#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/objects/c_fb_random.h"
#include "libs/match_engine/player/c_fb_cardlist.h"
#include "libs/match_engine/protocol/c_game_network.h"
#include "libs/match_engine/protocol/c_game_network_match_receiver.h"
#include "libs/match_engine/protocol/c_game_opponent.h"
#include "libs/match_engine/protocol/c_message_client_transport.h"
#include "libs/match_engine/stats/c_game_statistics.h"
#include "libs/match_engine/timeline/fb_match_context.h"

#include <cstdint>
#include <memory>

class c_account_data;
class c_m3d_app;
class c_m3d_mouse;
class c_network_client_lobby;
class c_xni_texture;
class game_test_feed;
class NiNode;
class NiRenderer;

class c_game_state : public c_m3d_state,
                     public game_user_owner,
                     public fb_opponent_owner,
                     public fb_match_application,
                     public game_camera_owner,
                     public game_gui_owner,
                     public game_hud_owner,
                     public game_auto_play_owner
{
public:
    c_game_state();
    ~c_game_state();

    // Once at start-up; 0, or 10000 with the failing part logged and everything released.
    int init(c_m3d_app* app, c_m3d_mouse* mouse, void* lobby_client, NiNode* scene, NiRenderer* renderer, int width,
             int height);
    bool release(bool force);

    int query(int) override { return 1; }
    int enter() override;
    int leave() override;
    int update() override;
    void on_close() override;
    void on_mouse_move(int x, int y) override;
    void on_double_click(int x, int y, int button) override;
    int on_button_down(int x, int y, int button) override;
    void on_button_up(int x, int y, int button) override;
    void on_wheel(int delta) override;
    int on_key_down(int key) override;
    void on_key_up(int key) override;
    void on_char(int character) override;
    void request_state_change(int id) override;

    // Set by the menus before the switch.
    void set_lobby_kind(int kind) { m_lobby_kind = static_cast<int16_t>(kind); }
    void set_match_text(const QNVString& text) { m_match_text = text; }
    // The test switch's match: the feed stands in for the lobby and the other client (none:
    // the lobby's match).
    void set_test_feed(game_test_feed* feed) { m_test_feed = feed; }
    // The test switch's held picture at that match time (negative: none).
    void set_view_hold(float seconds) { m_view_hold.set_time(seconds); }
    void set_effect_hold(bool on) { m_effect_hold.set_on(on); }
    // The auto-play bot's switches (off unless the command line turns them on).
    void set_auto_play(const auto_play_switches& switches, unsigned seed);
    c_game_auto_play& auto_play() { return m_bot; }

    void load_shirt_table();
    const game_shirt_table& shirt_table() const { return m_shirts; }

    c_fb_match& match() { return m_match; }
    c_game_network& network() { return m_network; }
    c_game_user& user() { return m_user; }
    c_game_opponent& opponent() { return m_opponent; }
    c_game_clock& clock() { return m_clock; }
    c_game_gui& gui() { return m_gui; }
    c_game_scene& scene() { return m_scene; }
    c_game_camera& camera() { return m_camera; }
    game_camera_match_link& camera_link() { return m_camera_link; }
    // Where the match frames' time went (network, engine, presentation, GUI), summed since
    // the last clear.
    game_frame_phases& frame_phases() { return m_phases; }

    // game_user_owner
    bool camera_ready() const override { return m_camera.is_initialized(); }
    bool network_ready() const override { return m_network.is_initialized(); }
    bool gui_ready() const override { return m_gui.is_initialized(); }
    c_fb_match* user_match() override { return &m_match; }
    c_game_input_manager* input() override { return &m_input; }
    c_game_ground_decal* ground_decal(int index) override { return m_scene.get_gnd_decal(index); }
    int keyboard_language() const override;
    bool input_locked() const override { return m_gui.input_locked(); }
    float game_time() const override { return m_clock.get_game_time(); }
    NiPoint3 screen_to_pitch(int x, int y, bool clamp) override { return m_camera.screen_to_pitch(x, y, clamp); }
    NiPoint3 screen_to_direction(int x, int y) override { return m_camera.screen_to_direction(x, y); }
    NiPoint3 camera_position() override;
    void next_user_camera() override { m_camera.select_next_user_behaviour(); }
    bool ray_hits_ball(int x, int y) override;
    bool ray_hits_player(c_fb_player& player, int x, int y) override;
    void set_assist_circle(c_fb_player& player, float inner, float outer) override;
    bool has_pointer_image(const char* file_name) override;
    void set_pointer_image(const char* file_name, float hot_x, float hot_y) override;
    void set_default_pointer() override;
    void show_pointer(bool on) override;
    void print_screen(int x, int y, const char* text) override { m_gui.print_screen(x, y, "%s", text); }

    // fb_opponent_owner
    c_fb_match* opponent_match() override { return &m_match; }

    // fb_match_application
    void switch_state(int state_id) override;
    void team_card_played(int card_id, int team_index, int first_id, int second_id, float) override
    {
        m_gui.hud().on_team_card(card_id, team_index, first_id, second_id);
    }

    // game_camera_owner
    c_fb_match* get_match() override { return &m_match; }
    c_game_clock* get_clock() override { return &m_clock; }
    fb_data_source get_data_source() override;
    c_fb_player* get_selected_player(float t) override { return m_user.get_selected_player(t); }
    bool get_action_position(int action_id, float& x, float& y) override;
    game_camera_decal* get_ground_decal(int index) override;
    const xni_services* get_services() override { return c_m3d_state::get_services(); }

    // game_gui_owner
    c_settings_manager* gui_settings() override;
    c_sound_manager* gui_sounds() override;
    void quit_answered(int mode, int result) override;

    // game_hud_owner
    c_settings_manager* hud_settings() override { return gui_settings(); }
    c_sound_manager* hud_sounds() override { return gui_sounds(); }
    c_fb_match* hud_match() override { return &m_match; }
    bool hud_clock_ready() const override { return m_clock.is_initialized(); }
    float hud_time() const override { return m_clock.get_game_time(); }
    float hud_last_step() const override { return m_clock.get_last_step(); }
    c_game_statistics* hud_statistics() override { return &m_statistics; }
    c_game_input_manager* hud_input() override { return &m_input; }
    int hud_user_team() const override { return m_user.get_team(); }
    c_fb_player* hud_selected_player(float t) override { return m_user.get_selected_player(t); }
    void hud_select_player(float t, int player_id) override { m_user.select_player(t, player_id); }
    void hud_reset_cursor() override;
    void hud_aim_cursor(const char* first_frame, int frames, float rate) override;
    void hud_clear_action_decal() override { m_user.clear_run_destination(); }
    // The camera offers no world-to-screen mapping yet: no marker is placed.
    bool hud_project(const NiPoint3& point, int& x, int& y) override
    {
        return m_camera.pitch_to_screen(point, x, y) == 1;
    }
    bool hud_ask_quit() override { return m_gui.open_quit(GAME_QUIT_ASK); }
    bool hud_bot_plays() const override { return m_bot.switches().on && m_bot.controlling(); }

    // game_auto_play_owner: the bot's clicks and keys take the window's own path.
    float bot_engine_seconds() override;
    bool bot_world_to_screen(const NiPoint3& point, int& x, int& y) override { return hud_project(point, x, y); }
    void bot_mouse_move(int x, int y) override;
    void bot_button_down(int button, int x, int y) override;
    void bot_button_up(int button, int x, int y) override;
    void bot_key_down(int key) override;
    void bot_key_up(int key) override;
    bool bot_key_held(int key) override;
    bool bot_accepts_input() override { return !m_gui.input_locked(); }
    bool bot_can_play_card(float t, int card_id, c_fb_player* player) override;
    bool bot_assist_circle(c_fb_player& player) override;
    // The footballer on screen of a match player, or none.
    c_game_player* shown_player(c_fb_player& player);
    bool bot_player_under(int x, int y) override;
    void bot_overlay(NiScreenTexture* texture, bool shown) override;

private:
    class camera_decal;
    class gui_layer;

    int fail(int line, const char* text);
    void reset_for_game();
    void show_match_scene(bool on);
    void play_transition(bool intro, float duration);
    bool ray_hits_sphere(int x, int y, const NiPoint3& centre, float radius);
    c_xni_texture* pointer_texture(const char* file_name);
    void watch_link();
    // The default pointer, shown when it is not.
    void show_quit_pointer();
    void watch_frame(float t);

    // First: the footballers, clock and match use it until they are destroyed.
    fb_match_context m_context;
    c_m3d_app* m_application;
    c_game_renderer m_renderer;
    c_game_gui m_gui;
    c_game_scene m_scene;
    c_game_camera m_camera;
    game_camera_match_link m_camera_link;
    c_game_clock m_clock;
    c_game_network m_network;
    c_game_user m_user;
    c_game_opponent m_opponent;
    fb_match_cards m_cards;
    c_fb_action_machines m_actions;
    c_game_statistics m_statistics;
    game_sound_output m_sound;
    c_fb_match m_match;
    c_game_network_match_receiver m_receiver;
    c_game_input_manager m_input;
    game_frame_rate_watch m_frame_rate;
    game_match_hashes m_hashes;
    int16_t m_lobby_kind;
    QNVString m_match_text;
    c_network_client_lobby* m_lobby;
    std::unique_ptr<c_message_client_transport> m_transport;
    game_shirt_table m_shirts;
    std::unique_ptr<camera_decal> m_free_target;
    std::unique_ptr<gui_layer> m_gui_layer;
    int m_last_link_state;
    bool m_ended;
    game_test_feed* m_test_feed = nullptr;
    game_view_hold m_view_hold;
    game_effect_hold m_effect_hold;
    // The transitions' patterns.
    c_fb_random m_transition_random{0x2545f491u};
    c_game_auto_play m_bot;
    game_frame_phases m_phases;
    game_frame_stats m_frame_stats;
    // Last: its thread reads the frame's marks until it is stopped.
    game_match_watchdog m_watchdog;
};
