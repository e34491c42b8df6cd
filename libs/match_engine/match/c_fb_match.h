// c_fb_match: the root of one match. It owns the field, the two sides, the ball and the period
// timer, keeps the match's own timelines (state, commands, play period), plans the match script
// from the commands both clients apply at the same times, and runs the handler of the state
// valid at each frame's match time. The application is reached through narrow faces
// (fb_match_outside.h), so a match runs headless under a test.
#pragma once

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/crowd/c_fb_crowd.h"
#include "libs/match_engine/field/c_fb_field.h"
#include "libs/match_engine/match/fb_match_outside.h"
#include "libs/match_engine/match/fb_match_state_table.h"
#include "libs/match_engine/objects/fb_match_states.h"
#include "libs/match_engine/match/kf_cr_cmd.h"
#include "libs/match_engine/objects/c_fb_random.h"
#include "libs/match_engine/period/c_fb_match_periods.h"
#include "libs/match_engine/period/c_fb_match_timer.h"
#include "libs/match_engine/player/c_fb_team.h"
#include "libs/match_engine/timeline/c_game_var.h"

#include "libs/foundation/log/c_xni_debug.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class c_fb_card;
class c_fb_player_card;
class c_game_clock;
class c_game_statistics;
class fb_match_context;
class fb_keeper_ai;
class fb_match_cards;
class QNVIniFile;

// Everything a match is initialised with; pointers are not owned. Required: the data source,
// the client's match context (the one its footballers and clock were initialised with), the
// clock (the game state's), an initialised network, the scene's footballers, all initialised,
// and an initialised camera.
struct fb_match_setup
{
    fb_data_source source;
    fb_match_context* context = nullptr;
    c_game_clock* clock = nullptr;
    fb_match_user* user = nullptr;
    fb_match_camera* camera = nullptr;
    fb_match_network* network = nullptr;
    fb_player_network* player_network = nullptr;
    fb_match_application* application = nullptr;
    fb_sound_output* sound = nullptr;
    fb_player_actions* actions = nullptr;
    fb_ball_view* ball_view = nullptr;
    // 28 consecutive footballers: 14 of team 0, then 14 of team 1.
    c_game_player_core* footballers = nullptr;
    // The match's move, coach and medic cards; none: no card is found.
    const fb_match_cards* cards = nullptr;
    // The match statistics the duels count into and weigh fouls by; none: nothing is counted.
    c_game_statistics* statistics = nullptr;
    // The ball's texture from the dated texture schedule (none: the ball keeps its own).
    std::function<bool(std::string& path)> ball_texture;
    uint32_t seed = 0;
};

class c_fb_match : public c_xni_debug, public fb_team_match, public fb_ball_match, public c_fb_match_periods
{
public:
    c_fb_match();
    ~c_fb_match() override;
    c_fb_match(const c_fb_match&) = delete;
    c_fb_match& operator=(const c_fb_match&) = delete;

    // Life cycle.
    int init(const fb_match_setup& setup);
    int reset();
    int start(float t);
    int update(float t);
    int stop();
    void release(bool force);
    // Reads section "Match" of the FieldDb.ini file into the durations and flags.
    void apply_settings(const QNVIniFile& ini);

    // Queries.
    c_fb_team* get_opponent_team(int index);
    int get_state_start_at(float t);
    int set_state(float start, float duration, int state_id);
    float get_state_duration(int state_id) const;
    float get_half_duration() { return get_period_duration() * 0.5f; }
    float get_period_elapsed_at(float t) { return m_timer.get_elapsed(t, 1); }
    float get_time_left_at(float t) { return m_timer.get_time_left(t); }
    bool is_running_between(float t1, float t2) { return m_timer.is_running_between(t1, t2); }
    float get_set_piece_time_left(float t) const;
    void set_play_period(float t, int value);
    void next_play_period(float t);
    int get_current_state() const { return m_current_state; }
    int get_period_kind() const { return m_period_kind; }
    int get_turn_team() const { return m_turn_team; }
    bool is_running() const { return m_running != 0; }
    float get_last_step() const;

    // Match commands (sent to the other client when send is set).
    int add_command_goal(float t, int team, int scorer_id, int score, int other_score, bool send);
    int add_command_off_field(float t, int team, const NiPoint3& position, bool send);
    int add_command_offence(float t, int player_id, const NiPoint3& position, int offence_type, bool send);
    int add_command_end_game(float t, int reason, bool send);
    int add_command_end_match(float t, int first, int second, bool send);
    int add_command_play(float t, bool send);
    int add_command_end_period(float t);
    int add_command_corner(float t, int team, const NiPoint3& position, bool send);
    int add_command_goal_kick(float t, int team, const NiPoint3& position, bool send);
    int add_command_keeper_has_ball(float t, int team, const NiPoint3& position, bool send);
    int add_command_penalty(float t, int team, bool send);
    int add_command_penalty_shot_taken(float t, int team, bool send);
    void set_turn_team(float t, int team, bool send);
    // True when t lies within END_PERIOD, END_MATCH or FINISHED: the whistle has gone, and a
    // rule outcome decided for then (a keeper's catch of a shot in flight, a goal, a restart)
    // would reopen the period or change the result. Its writer writes and sends nothing.
    bool after_whistle(float t);

    // Match script.
    int process_command_at(float t);
    int start_script(float t);
    int schedule_half_end(float t);
    void schedule_end_match(float t);
    // True when the shoot-out ends at t (and END_MATCH is planned), false when it goes on.
    bool penalty_next(float t, int team_index);
    bool decides_locally(float t);
    bool ball_entered_goal(float t, int team_index);

    // Duels around the ball. Only the deciding client draws and writes; the other receives the
    // records (send cleared) and both apply them when they fall due.
    int add_command_conflict_resolved(float t, int type, int card_id, int acting_id, int other_id,
                                      const NiPoint3& point_a, const NiPoint3& point_b, int outcome,
                                      uint32_t extra, bool send);
    int apply_conflict_result(float t);
    // A command of that player for start arrived: an effect read from him at or after start (a
    // failed steal's fall from where his command ends, a knock-out's push along his facing) is
    // written again from what he holds now.
    void move_effects_read_after(c_fb_player& player, float start);
    void detect_ball_contact(float t);
    void resolve_conflicts(float t);
    // The client whose side holds the ball, else last held it, else the one of team 0.
    bool decides_duels(float t);
    // A draw weighted by a - b: succeeds 3 to 97 times in 100.
    bool duel_draw(float a, float b);
    // The chance in percent (truncated) of a duel with that difference; the cap 0.47 keeps it
    // within 3-97.
    static int duel_chance(float difference);
    // The base of an attack card in a tackle duel.
    static float tackle_base(int card_id);
    // Attack cards only: a foul by the offender is drawn and written as an offence command.
    void decide_offence(float t, const c_fb_card& card, const NiPoint3& position, c_fb_player& offender,
                        c_fb_player& other);
    // A played kick card meets the first player of the team whose interception card wins its
    // duel against the kicker.
    bool card_duel(float t, c_fb_player& kicker, int team, c_fb_player*& interceptor);
    void freeze_field_players(float t, float duration);
    static bool is_vorm_card_type(int type);
    void apply_card_to_player(float t, const c_fb_card& card, c_fb_player* acting, c_fb_player& target);
    void apply_card_to_team(float t, const c_fb_card& card, c_fb_player* acting, c_fb_team& team,
                            int position_class);
    // A shot on the keeper: the save draw by the shooter's and the keeper's skills, and where
    // and when the ball meets the keeper or ends his dive past him. The shot is the shooter's
    // last kick; goal is the index of the goal the keeper defends.
    bool keeper_save_draw(float t, c_fb_player& keeper, c_fb_player& shooter, int command);
    static int keeper_save_chance(float difference);
    void plan_keeper_intercept(c_fb_player& shooter, c_fb_player& keeper, int goal, NiPoint3& point,
                               float& time);
    void plan_keeper_miss(c_fb_player& shooter, c_fb_player& keeper, int goal, NiPoint3& point, float& time);
    // The keeper's answer to the shooter's last kick: 0 no conflict, 1 caught, 2 missed, 3
    // deflected, with the keeper's point and time, the deflection target and the card that
    // acted (left as it is unless a card decided).
    int resolve_shot_on_keeper(float t, c_fb_player& shooter, c_fb_player& keeper, NiPoint3& point,
                               float& time, NiPoint3& deflection, int& card_id, int command);
    // Receives run here since t read the ball before a blend from t told late: they run again.
    void turn_receives_again_after(float t);
    // What both clients play from a shot record: the keeper's states and the ball. A catch
    // starts from where the deciding client had the keeper (the record's second point).
    void keeper_catch_outcome(float t, c_fb_player& shooter, c_fb_player& keeper, NiPoint3 point, float time,
                              const NiPoint3& keeper_at);
    void keeper_dive_outcome(float t, c_fb_player& shooter, c_fb_player& keeper, NiPoint3 point, float time);
    void keeper_deflect_outcome(float t, c_fb_player& shooter, c_fb_player& keeper, NiPoint3 point,
                                float time, const NiPoint3& deflection);
    c_game_var& conflict_timeline() { return m_kfv_conflict; }
    // The id of the owned player card behind a player, else the player id.
    int squad_player_id(int player_id);
    // The distance within which a player reaches the ball in a duel.
    float match_reach = 1.0f;
    // The factor of the attack changes of move cards 81-85.
    float card_factor = 1.0f;

    // Shared steps of the state handlers.
    void cancel_future(float t);
    // Prepares the states that began after the previous frame and are over by t.
    void prepare_passed_states(float previous, float t);
    void remove_sent_off_players();
    // Runs every player's commands due before t that this client's frames have not run yet.
    void run_players_commands_before(float t);
    // A state's entry at t: every player's action cut there (or a stand written) and his
    // conditions cleared, the cards' conditions after t restored; the state's own on him, taken
    // out again if a state from before t takes its place.
    void interrupt_players(float t);
    void halt_players(float t, int state);
    // The cards' conditions after t restored, then every player's state entry ended.
    void finish_state_entry(float t);
    bool check_goal(float t);
    int get_ball_out_kind(float t);
    bool handle_ball_out(float t);
    c_fb_player* find_corner_taker(int team, int corner_code, const NiPoint3& p);
    // The penalty spot a corner of that corner area is played towards.
    NiPoint3 corner_target(int corner_code);
    // The centre of the goal line the event team attacks with a free kick at s.
    NiPoint3 free_kick_goal(float s);
    c_fb_player* find_penalty_taker(int team);
    // The wall size of a free kick at that distance from the goal.
    static int wall_size(float distance);

    // Members the handlers and tests read.
    c_game_var& state_timeline() { return m_kfv_state; }
    c_game_var& command_timeline() { return m_kfv_command; }
    c_game_var& play_period_timeline() { return m_kfv_play_period; }
    c_fb_match_timer& timer() { return m_timer; }
    c_fb_ball& ball() { return m_ball; }
    c_fb_crowd& crowd() { return m_crowd; }
    int event_team = -1;
    int event_player = -1;
    NiPoint3 event_position;
    int event_extra = -1;
    float set_piece_window = 0.0f;
    float set_piece_start = 0.0f;
    float pending_trim = -1.0f;
    // The restarts whose preparation trims the history a second before their start (the state
    // hash leaves out the same history, whether or not a client has trimmed it yet).
    static bool trims_history(int state);
    bool finals = false;
    bool sudden_death = false;
    bool competition = false;
    int script_changed = 0;

    // fb_team_match and fb_ball_match
    fb_match_context& context() override { return *m_setup.context; }

    // fb_team_match
    c_fb_field* get_field() override { return &m_field; }
    c_fb_ball* get_ball() override { return &m_ball; }
    fb_player_network* network() override { return m_setup.player_network; }
    c_fb_random& random() override { return m_random; }
    float get_period_duration() override;
    float current_time() override { return m_now; }
    // The start of the first state after t whose preparation already ran here and deleted the
    // player commands after it; -1 without one.
    float prepared_cut_after(float t) override;
    float cutting_state_after(float t) override;
    // Whether the command's script begins a state that cuts the commands at its own start.
    bool stops_play_at_start(const kf_cmd_t& command);
    // Whether a stop that cuts the commands begins before t and is not yet prepared here (its
    // state to come, or only its command written): what was written for after its start goes
    // with its preparation.
    bool stop_to_prepare_before(float t);
    // Notes the history before a restart for trimming at the frame's end, if the restart
    // trims it.
    void trim_before_restart(const kf_state_t& k);
    // Whether a state starting at t was prepared here and deleted the player commands after it.
    bool prepared_cut_at(float t);
    // Whether a state whose preparation deletes the player commands after its start begins at
    // t, prepared here yet or not.
    bool cutting_state_starts_at(float t);
    // A received command starting at s is written with no state known here at s: the travelling
    // commands of the player's it deletes from after a state's opening are noted, as its sender
    // may have written it in the preparation of a state at s not yet prepared here, and kept
    // them through it (keep_travelling_commands puts them back then).
    void note_travelling_deleted_by(c_fb_player& p, float s);
    // The start of the state that voids a command travelling between the clients for t: a
    // state prepared here, whose preparation deleted the commands after its start, with t
    // within its opening; -1 without one.
    float voiding_state_start(float t) override;
    int get_state_at(float t) override;
    bool keeper_watches_at(float t) override; // by the state table
    int get_period_kind_at(float) override { return m_period_kind; }
    c_fb_team* get_team(int index) override;
    c_fb_player* get_player(int player_id) override;
    int local_user_team() override;
    fb_player_actions* actions() override { return m_setup.actions; }
    std::unique_ptr<fb_player_ai> make_ai(int kind, c_fb_player& player) override;
    const c_fb_card* get_card(int card_id) override;
    void substituted(int team_index, int outgoing_id, int incoming_id, float t) override;
    void apply_team_card(c_fb_team& team, const kf_cmd_t& command, bool own) override;
    void form_lifted(int player_id, int form) override;
    void special_shot(bool on) override;
    void mark_card_target(const void* card, c_fb_player& target, float inner, float outer) override
    {
        if (m_setup.user)
            m_setup.user->mark_card_target(card, target, inner, outer);
    }
    void unmark_card(const void* card) override
    {
        if (m_setup.user)
            m_setup.user->unmark_card(card);
    }
    float last_clock_step() override { return get_last_step(); }

    // fb_ball_match
    const fb_data_source& data_source() const override { return m_setup.source; }
    c_fb_field& field() override { return m_field; }
    fb_sound_output* sound() override { return m_setup.sound; }
    const fb_ball_holder* find_player(int player_id) const override;
    bool is_local_team_player(int player_id) const override;
    void run_again_after_ball_joined(float t) override;
    bool local_controls_team0() const override;
    bool send_ball_owner(int player_id, float t) override;
    bool find_ball_texture(std::string& path) override { return m_setup.ball_texture && m_setup.ball_texture(path); }

    // c_fb_match_periods
    int get_play_period_at(float t) override;
    float get_match_duration() const override { return m_match_duration; }
    float get_extra_time_duration() const override { return m_extra_time; }

private:
    // The first command due by t that has not run, after the last one that has.
    kf_cmd_t* first_command_due_by(float t);
    // Plays the script of a match command; t is the frame's time.
    void run_command(const kf_cmd_t& record, float t);
    class holder;
    class crowd_link;
    // The keeper AI of a player, none without one.
    static fb_keeper_ai* keeper_ai_of(c_fb_player* player);
    void set_keeper_state(c_fb_player* keeper, float t, int state, float duration);
    void crowd_state(const kf_state_t& k);
    // Counts a move card played on a player of a side (the foul chances weigh it).
    void card_played(c_fb_player& player, int card_id, float t) override;
    // Tells the application of a team card written for a side.
    void team_card_played(c_fb_team& team, int card_id, int first_id, int second_id, float t) override;
    int run_handler(int state, kf_state_t* record, float t, bool entering);
    // Notes the player's travelling commands that a state's preparation at s keeps;
    // restore_kept_commands puts them back after the preparation, as if they had arrived
    // after it.
    void keep_travelling_commands(c_fb_player& p, float s);
    void restore_kept_commands();
    void user_action(int on);
    void camera(int behaviour);
    void user_camera();
    void whistle(int n);
    void clear_script_from(float t);
    void run_clock(float s, float x) { m_timer.set_enabled(s, x, 1); }
    void stop_clock(float t, float x) { m_timer.set_disabled(t, x); }
    int add_match_command(float t, int id, const int* words, const char* line);
    fb_match_network* send_to(bool send) const { return send ? m_setup.network : nullptr; }

    // Duel steps.
    bool can_take_ball(float t, c_fb_player* player, float distance);
    void try_automatic_steal(float t, c_fb_player* m, c_fb_player* k, float dm);
    bool kick_in_early_phase(float t, c_fb_player* kicker);
    c_fb_player* find_target(c_fb_player& player, int target_id);
    // False when the player's action has nothing to resolve or the target is out of reach.
    bool resolve_player(float t, c_fb_player& player);
    void resolve_group_card(float t, c_fb_player& player, const c_fb_card& card);
    void resolve_tackle(float t, c_fb_player& player, c_fb_player& target, int command, int card_id,
                        const c_fb_card* card);
    void resolve_keeper_steal(float t, c_fb_player& player, c_fb_player* target, const c_fb_card* card);
    void apply_conflict(float t, const kf_cr_cmd_t& k);
    // The last effects applied here that read the acting player at t, which a command of his
    // still travelling may change: a failed steal's fall on him (push 0), from where his command
    // at t ends; a knock-out's push of the target, along his facing.
    struct effect_read
    {
        int acting_id;
        int target_id;
        float t;
        float start;
        float end;
        float facing;
        NiPoint3 from;
        NiPoint3 to;
        float push;
        // A fall's length as its card gives it: the end less the start may round apart.
        float length;
    };
    void note_effect_read(const effect_read& effect);
    // Where a fall from fall leaves the player, along the course of his command at s.
    static void fall_place(c_fb_player& acting, float s, float fall, NiPoint3& at, float& facing);
    void apply_card_conflict(float t, const kf_cr_cmd_t& k, c_fb_player* acting, c_fb_player* other,
                             const c_fb_card* card);
    void apply_shot_conflict(float t, const kf_cr_cmd_t& k, c_fb_player* shooter, c_fb_player* keeper);
    // A kick just launched by the player meets the other side's keeper.
    void resolve_kick(float t, c_fb_player& player, int command);

    // Scripts.
    void script_play(float t);
    void script_goal(float t);
    void script_off_field(float t, int restart_state);
    void script_offence(float t, int id);
    void script_goal_kick(float t);
    void script_keeper_has_ball(float t);
    void script_penalty(float t);
    void script_shot_taken(float t);

    // Handlers (the state table's, each given the state it runs for).
    friend const fb_match_state_row* fb_match_state(int id);
    static const fb_match_state_row k_state_rows[];
    int handle_state_connecting(kf_state_t& k, float t, bool entering, int state);
    int handle_state_enter_field(kf_state_t& k, float t, bool entering, int state);
    int handle_state_kick_off(kf_state_t& k, float t, bool entering, int state);
    int handle_state_play(kf_state_t& k, float t, bool entering, int state);
    int handle_state_end_period(kf_state_t& k, float t, bool entering, int state);
    int handle_state_end_match(kf_state_t& k, float t, bool entering, int state);
    // What follows the end of the match: extra time, the shoot-out or the end of the game.
    void plan_after_match(kf_state_t& k, int play_period);
    int handle_state_finished(kf_state_t& k, float t, bool entering, int state);
    int handle_state_goal(kf_state_t& k, float t, bool entering, int state);
    int handle_state_off_field(kf_state_t& k, float t, bool entering, int state);
    int handle_state_keeper_catches_ball(kf_state_t& k, float t, bool entering, int state);
    int handle_state_offence(kf_state_t& k, float t, bool entering, int state);
    int handle_state_draw_card(kf_state_t& k, float t, bool entering, int state);
    int handle_state_set_piece(kf_state_t& k, float t, bool entering, int state);
    int handle_state_penalty_intro(kf_state_t& k, float t, bool entering, int state);
    int handle_state_penalty_take_shot(kf_state_t& k, float t, bool entering, int state);
    int handle_state_penalty_await_shot(kf_state_t& k, float t, bool entering, int state);
    int handle_state_penalty_show_action(kf_state_t& k, float t, bool entering, int state);

    // Set-piece steps.
    c_fb_player* prepare_set_piece(kf_state_t& k, int state);
    int drive_set_piece(kf_state_t& k, float t, int state);
    void place_free_kick_wall(float s, const NiPoint3& p, const NiPoint3& w, float facing);

    fb_match_setup m_setup;
    c_game_var m_kfv_state;
    c_game_var m_kfv_command;
    c_game_var m_kfv_conflict;
    c_game_var m_kfv_play_period;
    int m_current_state;
    int m_period_kind;
    int m_turn_team;
    float m_extra_time;
    float m_match_duration;
    float m_durations[MATCH_STATE_COUNT];
    int m_running;
    int m_whistles[3];
    int m_penalty_rotation;
    float m_now;
    c_fb_field m_field;
    c_fb_team m_teams[2];
    c_fb_ball m_ball;
    c_fb_match_timer m_timer;
    c_fb_crowd m_crowd;
    std::unique_ptr<crowd_link> m_crowd_link;
    c_fb_random m_random;
    // The generator's state at the end of init, where every match's reset puts it back.
    uint64_t m_start_random = 0;
    std::map<int, std::unique_ptr<holder>> m_holders;
    // Travelling commands kept by a preparation (player id and record), put back after it.
    std::vector<std::pair<int, kf_cmd_t>> m_kept_commands;
    // Travelling commands a received command deleted (note_travelling_deleted_by), by the
    // received command's start.
    struct deleted_travelling
    {
        int player_id;
        float deleted_at;
        kf_cmd_t command;
    };
    std::vector<deleted_travelling> m_deleted_travelling;
    std::vector<effect_read> m_effects_read;
};
