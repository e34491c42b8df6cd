// Two sides of 14 footballers inside a stand-in match with a match context of its own: a real
// field and ball, a recording network that owns the local side's players, a seeded generator,
// and action machines that move the footballers as the field-player machine will (linear runs,
// eased tackles).
#pragma once

#include "tests/libs/match_engine/match_test_support.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/field/c_fb_field.h"
#include "libs/match_engine/match/fb_match_state_table.h"
#include "libs/match_engine/objects/c_fb_random.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/fb_player_actions.h"
#include "libs/match_engine/player/c_fb_team.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class team_network : public fb_player_network
{
public:
    bool has_local_user() const override { return local_team >= 0; }
    bool owns_player(int player_id) const override;
    void send_command(const fb_player_command_message& m) override { plain.push_back(m); }
    void send_targeted_command(const fb_player_command_message& m) override { targeted.push_back(m); }
    void send_card_command(const fb_player_card_message& m) override { cards.push_back(m); }
    void send_info_command(const fb_player_card_message& m) override { infos.push_back(m); }
    void send_team_card_command(const fb_team_card_message& m) override { team_cards.push_back(m); }

    c_fb_team* teams[2] = {nullptr, nullptr};
    int local_team = 0;
    std::vector<fb_player_command_message> plain;
    std::vector<fb_player_command_message> targeted;
    std::vector<fb_team_card_message> team_cards;
    std::vector<fb_player_card_message> cards;
    std::vector<fb_player_card_message> infos;
};

struct applied_command
{
    int player_id;
    int command;
    float t;
    bool keeper;
};

// Writes what the action machines will write for stands, runs, kicks and tackles, and marks
// the command executed.
class stand_in_actions : public fb_player_actions
{
public:
    int apply_field_command(c_fb_player& player, float t, kf_cmd_t& k) override
    {
        return apply(player, t, k, false);
    }
    int apply_keeper_command(c_fb_player& player, float t, kf_cmd_t& k) override
    {
        return apply(player, t, k, true);
    }
    std::vector<applied_command> applied;

private:
    int apply(c_fb_player& player, float t, kf_cmd_t& k, bool keeper);
};

class recording_ai : public fb_player_ai
{
public:
    explicit recording_ai(int kind)
        : kind(kind)
    {
    }
    void on_start(float) override { ++starts; }
    void on_stop() override {}
    int run_update(float) override
    {
        ++updates;
        return 0;
    }
    void set_incoming_ball(float kick_time, const NiPoint3&, const NiPoint3&, const NiPoint3&) override
    {
        incoming_kick_time = kick_time;
    }
    void notify_kick(int command, float, float, const NiPoint3&, const NiPoint3&, int player_id) override
    {
        kicks.push_back(command * 1000 + player_id);
    }
    int kind;
    int starts = 0;
    int updates = 0;
    float incoming_kick_time = -1.0f;
    std::vector<int> kicks; // command x 1000 + kicker id
};

class team_match : public fb_team_match, public fb_ball_match
{
public:
    team_match();
    ~team_match() override;

    // fb_team_match and fb_ball_match
    fb_match_context& context() override { return match_context; }

    // fb_team_match
    c_fb_field* get_field() override { return &pitch; }
    c_fb_ball* get_ball() override { return &match_ball; }
    fb_player_network* network() override { return &net; }
    c_fb_random& random() override { return generator; }
    float get_period_duration() override { return 45.0f; }
    float current_time() override { return now; }
    int get_state_at(float) override { return 5; }
    bool keeper_watches_at(float t) override { return fb_match_state_has(get_state_at(t), FB_STATE_KEEPER_WATCHES); }
    int get_period_kind_at(float) override { return 1; }
    c_fb_team* get_team(int index) override { return index == 0 || index == 1 ? &teams[index] : nullptr; }
    c_fb_player* get_player(int player_id) override;
    int local_user_team() override { return net.local_team; }
    float prepared_cut_after(float t) override { return prepared_cut > t ? prepared_cut : -1.0f; }
    fb_player_actions* actions() override { return &machines; }
    std::unique_ptr<fb_player_ai> make_ai(int kind, c_fb_player& player) override;
    const c_fb_card* get_card(int card_id) override;
    void substituted(int team_index, int outgoing_id, int incoming_id, float t) override;
    void apply_team_card(c_fb_team& team, const kf_cmd_t& command, bool own) override;
    void team_card_played(c_fb_team& team, int card_id, int first_id, int second_id, float t) override;
    void form_lifted(int player_id, int form) override { forms.push_back({player_id, form}); }
    void special_shot(bool on) override { special_shots.push_back(on); }

    // fb_ball_match
    const fb_data_source& data_source() const override { return data.source(); }
    c_fb_field& field() override { return pitch; }
    fb_sound_output* sound() override { return nullptr; }
    const fb_ball_holder* find_player(int player_id) const override;
    bool is_local_team_player(int player_id) const override { return net.owns_player(player_id); }
    bool local_controls_team0() const override { return net.local_team == 0; }
    bool send_ball_owner(int player_id, float t) override;
    void run_again_after_ball_joined(float t) override
    {
        for (c_fb_team& team : teams)
            team.run_again_after_ball_joined(t);
    }

    // Both sides initialised, in order, and started at 0.
    void set_up();
    // Stands every field player of a side at a point of its own (x = slot, y = 10 / -10).
    void place_players(int team_index);
    // set_up, then both sides' field players placed.
    void set_up_placed()
    {
        set_up();
        place_players(0);
        place_players(1);
    }
    // Runs a frame of both sides at t.
    void frame(float t);

    // First: the timelines below use it until they are destroyed.
    fb_match_context match_context;
    match_data_folder data;
    c_fb_field pitch;
    c_fb_ball match_ball;
    team_network net;
    c_fb_random generator{12345};
    // The start of a state prepared here that deleted the commands after it; -1 for none.
    float prepared_cut = -1.0f;
    stand_in_actions machines;
    c_fb_animation_table animations;
    c_game_player_core footballers[28];
    c_fb_team teams[2];
    float now = 0.0f;
    std::map<int, recording_ai*> ais; // by player id
    std::map<int, c_fb_card*> cards;
    std::vector<std::string> events;
    // The team cards the match was told to show, as "team <index> card <id> <first> <second> at <t>".
    std::vector<std::string> shown;
    // The forms reported (player id, form) and the special-shot switches, in order.
    std::vector<std::pair<int, int>> forms;
    std::vector<bool> special_shots;

private:
    class holder;
    std::map<int, holder*> m_holders;
};

// The animation lengths of the stand-in footballers.
const float k_kick_length = 0.9f;
const float k_sliding_length = 1.2f;
