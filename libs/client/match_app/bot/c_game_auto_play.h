// c_game_auto_play: plays the local user's side by itself. Every frame it looks at the match,
// decides as a player would and acts only through the input a hand gives: clicks at window
// points and key presses sent into the window's input path, so that all it does travels through
// the user controls, the match and the network as a user's actions do. Every click or key press
// is followed by one idle frame. Its log names the states and the decisions.
#pragma once

#include "libs/client/match_app/bot/auto_play_markers.h"
#include "libs/client/match_app/bot/c_auto_play_log.h"
#include "libs/engine/core/math/NiPoint3.h"

#include <memory>
#include <random>
#include <string>

class c_xni_ascii_overlay;
class c_fb_ball;
class c_fb_goal;
class c_fb_match;
class c_fb_player;
class c_fb_team;
class c_game_user;
class game_auto_play_owner;

enum
{
    STATE_NONE = 0,
    STATE_THROW_IN_WAIT,
    STATE_THROW_IN_THROW,
    STATE_THROW_IN_DONE,
    STATE_PENALTY_WAIT,
    STATE_PENALTY_SHOOT,
    STATE_PENALTY_DONE,
    STATE_HAVE_BALL_THINK,
    STATE_HAVE_BALL_PASS,
    STATE_HAVE_BALL_PASS_WAIT,
    STATE_HAVE_BALL_RUN,
    STATE_HAVE_BALL_RUN_WAIT,
    STATE_HAVE_BALL_SHOOT,
    STATE_HAVE_BALL_SHOOT_WAIT,
    STATE_BALL_FREE_THINK,
    STATE_BALL_FREE_RUN,
    STATE_BALL_FREE_RUN_WAIT,
    STATE_BALL_FREE_WAIT,
    STATE_OTHER_HAVE_BALL_THINK,
    STATE_OTHER_HAVE_BALL_RUN,
    STATE_OTHER_HAVE_BALL_RUN_WAIT,
    STATE_OTHER_HAVE_BALL_WAIT,
};

// State values.
enum
{
    AP_VALUE_NORMAL = -100,
    AP_VALUE_PASS_FORCED = -99,
    AP_VALUE_NO_RUN = -98,
    AP_VALUE_NO_SHOT = -97,
};

// The card tables, one per purpose.
enum auto_play_cards
{
    CARDS_PROVOKE_FREE_KICK,
    CARDS_ASSISTED_ATTACK,
    CARDS_SHOOT_FROM_DISTANCE,
    CARDS_DEFENCE_FIRST,
    CARDS_DEFENCE_SECOND,
    CARDS_ENHANCE_INTERCEPT,
    CARDS_ENHANCE_SHOOTING,
    CARDS_CONTRA_THREAT,
    CARD_TABLES,
};

// The switches: the bot plays only while `on`; the log file and the extra decision lines; the
// on-screen text (its history in an overlay) and the debug markers; the seed of its draws when
// `seeded` (otherwise its owner's).
struct auto_play_switches
{
    bool on = false;
    bool log_file = false;
    bool verbose = false;
    bool text = false;
    bool markers = false;
    bool seeded = false;
    unsigned seed = 0;
};

// What one frame sees, built before any decision.
struct auto_play_snapshot
{
    c_game_user* user = nullptr;
    float now = 0.0f;
    float t = 0.0f;
    int situation = 0;
    float ahead = 1.0f;
    c_fb_match* match = nullptr;
    c_fb_ball* ball = nullptr;
    c_fb_team* team = nullptr;
    int holder_id = -1;
    NiPoint3 ball_at{0.0f, 0.0f, 0.0f};
    NiPoint3 ball_ahead{0.0f, 0.0f, 0.0f};
    NiPoint3 ball_velocity{0.0f, 0.0f, 0.0f};
    float ball_speed = 0.0f;
    c_fb_player* selected = nullptr;
    c_fb_player* own_holder = nullptr;
    int own_holder_index = -1;
    c_fb_team* other = nullptr;
    c_fb_player* other_holder = nullptr;
    int direction = 0;
    int other_direction = 1;
    c_fb_goal* own_goal = nullptr;
    c_fb_goal* other_goal = nullptr;
    float metres = 1.0f;
};

class c_game_auto_play
{
public:
    c_game_auto_play();
    ~c_game_auto_play();
    c_game_auto_play(const c_game_auto_play&) = delete;
    c_game_auto_play& operator=(const c_game_auto_play&) = delete;

    void set_owner(game_auto_play_owner* owner) { m_owner = owner; }
    void set_switches(const auto_play_switches& switches);
    const auto_play_switches& switches() const { return m_switches; }
    void seed(unsigned value) { m_random.seed(value); }
    c_auto_play_log& log_sink() { return m_log; }

    // One frame: nothing while the switch is off or without an owner.
    void update(float t, c_game_user& user);

    bool set_state(int state, bool reset_second_timer, int value);
    int state() const { return m_state; }
    int state_value() const { return m_state_value; }
    bool controlling() const { return m_controlling; }
    // Whether the bot is on and steering (not paused with G): its clicks are the user's input.
    bool steering() const { return m_switches.on && m_controlling; }
    static const char* state_name(int state);

    bool click(const NiPoint3& target, int x, int y, int button, const char* reason);
    // Clicks the pitch point when the camera shows it; false otherwise.
    bool click_at(const NiPoint3& target, int button, const char* reason);
    void press_key(int key, const char* reason);
    int select_player(int index, const char* reason);
    static std::string key_name(int key);

    float get_difficulty();
    // F1 + the slot of the player's first move card of the table that may be played now, or 0.
    int key_for_card(const auto_play_snapshot& s, c_fb_player* player, auto_play_cards table);
    void log(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    // The decisions (over a snapshot the frame built).
    float shoot_chance(const auto_play_snapshot& s, c_fb_player* holder, float* near_out = nullptr,
                       float* far_out = nullptr, float* in_view_out = nullptr, float* in_range_out = nullptr);
    c_fb_player* find_player_to_pass_to(const auto_play_snapshot& s, const NiPoint3& from, int passer_index,
                                        bool allow_far_from_goal, float minimum_distance);
    bool intercept_imminent_while_running(const auto_play_snapshot& s, c_fb_player* runner);
    bool shoot_at_goal(const auto_play_snapshot& s);
    bool usable(const auto_play_snapshot& s, c_fb_player* p, bool allow_confused = false) const;
    bool has_assist_partner(const auto_play_snapshot& s);
    const auto_play_snapshot& snapshot() const { return m_snapshot; }

    // The wait counters (an idle frame follows each click and key press).
    int click_wait() const { return m_click_wait; }
    int key_wait() const { return m_key_wait; }
    const NiPoint3& focus_point() const { return m_focus; }
    // The debug markers and the text overlay (none before the text is first shown).
    const auto_play_markers& markers() const { return m_markers; }
    bool markers_shown() const { return m_display_debug_markers; }
    int debug_text() const { return m_display_debug_text; }
    const c_xni_ascii_overlay* overlay() const { return m_overlay.get(); }
    // When the match is left: the overlay taken off the picture and dropped, the markers too.
    void drop_overlay();

private:
    struct gate
    {
        float last = -1.0f;
        bool good = true;
    };

    bool build_snapshot(float t, c_game_user& user);
    void debug_keys();
    bool key_pressed(int key);
    bool draw_gate(gate& g, float interval);
    float random01();
    float random_range(float a, float b);
    float distance_m(const NiPoint3& a, const NiPoint3& b) const;
    NiPoint3 goal_centre(const c_fb_goal& goal) const;
    bool clickable(const NiPoint3& point, int& x, int& y);
    bool press_card(const auto_play_snapshot& s, c_fb_player* player, auto_play_cards table, const char* reason);
    bool goal_in_view(const auto_play_snapshot& s);
    void set_focus();
    void mark_pointer(const auto_play_snapshot& s);
    void mark_goals_and_ball(const auto_play_snapshot& s);
    void show_text_overlay(float now);

    void handle_special_case(const auto_play_snapshot& s);
    void handle_throw_in(const auto_play_snapshot& s);
    bool goal_keeper_far_kick(const auto_play_snapshot& s);
    void handle_penalty(const auto_play_snapshot& s);
    void handle_have_ball(const auto_play_snapshot& s);
    bool shoot_from_distance(const auto_play_snapshot& s);
    bool assisted_attack_card(const auto_play_snapshot& s);
    bool suited_for_assisted_attack(const auto_play_snapshot& s);
    bool contra_threat_card(const auto_play_snapshot& s);
    void have_ball_pass(const auto_play_snapshot& s);
    void have_ball_run(const auto_play_snapshot& s);
    void handle_ball_free(const auto_play_snapshot& s);
    c_fb_player* find_interceptor(const auto_play_snapshot& s, const NiPoint3& from, const NiPoint3& to,
                                  float speed, gate& g, NiPoint3& point);
    void handle_other_have_ball(const auto_play_snapshot& s);
    void additional_defence(const auto_play_snapshot& s, c_fb_player* chosen);
    float state_seconds() const;
    float timer_seconds() const;

    game_auto_play_owner* m_owner;
    auto_play_switches m_switches;
    c_auto_play_log m_log;
    std::mt19937 m_random;
    auto_play_snapshot m_snapshot;

    int m_click_wait;
    int m_key_wait;
    int m_state;
    float m_state_start;
    float m_second_timer;
    int m_state_value;
    bool m_controlling;
    int m_display_debug_text;
    bool m_display_debug_markers;
    int m_held_keys; // bits of the debug keys held last frame

    float m_last_frame;
    float m_frame_seconds;
    float m_without_ball;
    float m_last_provoke;
    float m_additional_defence_time;
    NiPoint3 m_focus;
    NiPoint3 m_intercept_point;
    c_fb_player* m_interceptor;
    c_fb_player* m_threat;

    auto_play_markers m_markers;
    std::unique_ptr<c_xni_ascii_overlay> m_overlay;

    gate m_shot_gate, m_pass_gate, m_interceptor_gate, m_threat_gate, m_card_gate;
    bool m_threat_outcome;
    bool m_self_test_done;
};
