// A headless match: a data folder with a short [Match] section, 28 stand-in footballers, a
// game clock on hand-driven real time, and fakes of the user, camera, network and application
// that record what the match asks of them.
#pragma once

#include "tests/libs/match_engine/match_test_support.h"

#include "libs/match_engine/clock/c_clock_sample_link.h"
#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/c_fb_animation_table.h"
#include "libs/match_engine/player/c_game_player_core.h"
#include "libs/match_engine/sim/fb_stepped_clock.h"
#include "libs/match_engine/stats/c_game_statistics.h"

#include <array>
#include <string>
#include <vector>

class fake_user : public fb_match_user
{
public:
    int get_team() const override { return team; }
    void set_action(int on) override { action = on; }
    void set_mode(int m) override { mode = m; }
    void show_mouse_pointer() override {}
    bool has_input_action(int id) const override { return id == 7 || (id >= 24 && id < 35); }
    bool trigger_input_action(int id, int flags) override
    {
        triggered.push_back(id * 100 + flags);
        return has_input_action(id);
    }
    int team = 0;
    int action = -1;
    int mode = -1;
    std::vector<int> triggered; // id x 100 + flags
};

class fake_camera : public fb_match_camera
{
public:
    void select_behaviour(int b) override { behaviour = b; }
    void select_user_behaviour() override { behaviour = CT_USER_DEFAULT; }
    void set_user_behaviour(int) override {}
    void select_behaviour_at(int b, const NiPoint3&, const NiPoint3&) override { behaviour = b; }
    void select_behaviour_looking(int b, const NiPoint3&, const NiPoint3&) override { behaviour = b; }
    void select_behaviour_with_points(int b, const NiPoint3&, const NiPoint3&, const NiPoint3&) override
    {
        behaviour = b;
    }
    void set_pitch(float, float, float, float) override {}
    int behaviour = -1;
};

// Records each send as "name t ..." text.
class fake_network : public fb_match_network
{
public:
    void send_goal(float t, int team, int scorer, int score, int other) override
    {
        add("goal", t, team, score, other);
        last_scorer = scorer;
    }
    void send_off_field(float t, int team, const NiPoint3&) override { add("off_field", t, team); }
    void send_offence(float t, int, const NiPoint3&, int type) override { add("offence", t, type); }
    void send_end_game(float t, int reason) override { add("end_game", t, reason); }
    void send_end_match(float t, int a, int b) override { add("end_match", t, a, b); }
    void send_play(float t) override { add("play", t); }
    void send_corner(float t, int team, const NiPoint3&) override { add("corner", t, team); }
    void send_goal_kick(float t, int team, const NiPoint3&) override { add("goal_kick", t, team); }
    void send_keeper_has_ball(float t, int team, const NiPoint3&) override
    {
        add("keeper_has_ball", t, team);
    }
    void send_penalty(float t, int team) override { add("penalty", t, team); }
    void send_penalty_shot_taken(float t, int team) override { add("shot_taken", t, team); }
    void send_turn_team(float t, int team) override { add("turn_team", t, team); }
    void send_ball_owner(float, int) override {}
    // "conflict t type card acting other outcome".
    void send_conflict_resolved(float t, int type, int card, int acting, int other, const NiPoint3&,
                                const NiPoint3&, int outcome, uint32_t) override
    {
        sent.push_back("conflict " + std::to_string(t) + " " + std::to_string(type) + " " +
                       std::to_string(card) + " " + std::to_string(acting) + " " + std::to_string(other) +
                       " " + std::to_string(outcome));
    }
    void send_form(int player_id, int form) override { add("form", 0.0f, player_id, form); }
    void send_clock_start(float t, int) override { clock_starts.push_back(t); }
    void clear_clock_start() override {}
    // The sends of that name.
    int count(const std::string& name) const;
    std::vector<std::string> sent;
    std::vector<float> clock_starts;
    int last_scorer = -1;

private:
    void add(const char* name, float t, int a = -99, int b = -99, int c = -99);
};

// The players' sends; the local user owns the players of his side.
class fake_player_network : public fb_player_network
{
public:
    bool has_local_user() const override { return true; }
    bool owns_player(int player_id) const override;
    void send_command(const fb_player_command_message&) override { ++sent; }
    void send_targeted_command(const fb_player_command_message&) override { ++sent; }
    void send_card_command(const fb_player_card_message&) override { ++sent; }
    void send_info_command(const fb_player_card_message&) override { ++sent; }
    void send_team_card_command(const fb_team_card_message&) override { ++sent; }
    c_fb_match* match = nullptr;
    const fb_match_user* user = nullptr;
    int sent = 0;
};

class fake_application : public fb_match_application
{
public:
    void switch_state(int id) override { switched.push_back(id); }
    // Each team card shown: card id, team index, first and second player id.
    void team_card_played(int card_id, int team_index, int first_id, int second_id, float) override
    {
        team_cards.push_back({card_id, team_index, first_id, second_id});
    }
    std::vector<int> switched;
    std::vector<std::array<int, 4>> team_cards;
};

using manual_match_clock = fb_stepped_clock;

class quiet_link : public c_clock_sample_link
{
public:
    bool is_link_initialized() const override { return true; }
    void send_clock_sample(float, float) override {}
};

class headless_match
{
public:
    // The [Match] section's extra lines (after short durations and a 40 s match).
    // With networks given, the match sends through them in place of the recording fakes.
    // Without init_now the match waits for init() (a network given must be up first).
    explicit headless_match(int user_team = 0, const std::string& match_lines = "",
                            fb_match_network* network = nullptr, fb_player_network* player_network = nullptr,
                            bool init_now = true);
    ~headless_match();
    // Initialises and resets the match.
    void init();

    // One frame of real time step: the clock advances, the match updates; the state at the
    // frame is appended to states when it differs from the last one.
    void frame(float step = 0.05f);
    // Frames until the game time reaches t.
    void run_until(float t, float step = 0.05f);
    float now() const { return clock.get_game_time(); }
    // Begins the match as the game state and the clock-start exchange do.
    void begin();

    // First: the footballers, clock and match use it until they are destroyed.
    fb_match_context context;
    match_data_folder data;
    c_fb_animation_table animations;
    c_game_player_core footballers[28];
    fake_user user;
    fake_camera camera;
    fake_network net;
    fake_player_network player_net;
    fake_application app;
    quiet_link link;
    manual_match_clock clock;
    c_game_statistics stats;
    c_fb_match match;
    std::vector<int> states;
    fb_match_setup setup;
};
