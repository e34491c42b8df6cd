// c_fb_ball: the match ball. Everything about it lives on five timelines: its trajectory
// segments, pending ball commands, due sounds, its holder and an effect number. Both clients
// write the same commands at the same match times and so compute the same ball; each frame
// the ball runs what has become due and keeps itself glued to its holder.
#pragma once

#include "libs/match_engine/ball/fb_ball_match.h"
#include "libs/match_engine/ball/fb_ball_write_undo.h"
#include "libs/match_engine/ball/kf_ball_records.h"
#include "libs/match_engine/timeline/c_game_var.h"

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/foundation/log/c_xni_debug.h"

#include <functional>
#include <utility>
#include <vector>

struct fb_ball_settings;
class fb_sound_output;

// Sound numbers of the ball; numbers outside 0..FB_BALL_SOUND_TABLE-1 play nothing.
enum
{
    FB_BALL_SOUND_NONE = 0,
    FB_BALL_SOUND_BOUNCE = 1,
    FB_BALL_SOUND_BOUNDARY = 2,
    FB_BALL_SOUND_POST = 3,
    FB_BALL_SOUND_NET = 4,
    FB_BALL_SOUND_PASS1 = 5,
    FB_BALL_SOUND_PASS3 = 6,
    FB_BALL_SOUND_SHOT2 = 7,
    FB_BALL_SOUND_SHOT3 = 8,
    FB_BALL_SOUND_HEADER = 9,
    FB_BALL_SOUND_SILENT = 12,
    FB_BALL_SOUND_TABLE = 12,
};

// Owner values besides player ids.
const int FB_BALL_FREE = -1;
const int FB_BALL_KICKED = -2;

class c_fb_ball
{
public:
    c_fb_ball();
    virtual ~c_fb_ball();
    c_fb_ball(const c_fb_ball&) = delete;
    c_fb_ball& operator=(const c_fb_ball&) = delete;

    // Lifecycle.
    virtual int init(fb_ball_match* match, fb_ball_view* view);
    virtual void release();
    virtual int update(float t);
    virtual int on_start(float t);
    virtual int on_stop(float t);
    virtual int handle_commands(float t);
    bool is_initialized() const { return debug.is_initialized(); }

    // Reads section "Ball" of FieldDb.ini into the ball settings of the match's context.
    int load_settings();
    // The ball settings of the match's context; wants the match the ball was initialised with.
    const fb_ball_settings& settings() const;

    // Queries.
    NiPoint3 get_position_at(float t);
    NiPoint3 get_velocity_at(float t);
    // Runs the commands due by t of the player holding the ball at t, so that the ball read
    // at t is where his commands take him.
    void run_holder_commands_due_by(float t);
    int get_owner_at(float t);
    int get_owner_span_at(float t, float& start, float& end);
    int get_last_owner_before(float t) const;
    // Whether the player holds the ball at some time from `from` to `until`.
    bool held_by_within(int player_id, float from, float until) const;
    int get_last_kicker_before(float t) const;
    float get_last_kick_time_before(float t) const;
    // When the launcher's last launch written before t starts, -1 for none. Read from the
    // launches themselves, so it does not depend on which of his commands ran since.
    float get_launch_time_before(int launcher_id, float t) const;

    // Commands.
    int add_command_set_position(float t, const NiPoint3& position);
    int add_command_launch_from(float t, int launcher_id, const NiPoint3& start_position,
                                const NiPoint3& start_velocity, float hold_time, const NiPoint3& effect,
                                int sound, bool send, float command_start = -1.0f);
    // Deletes the launches of the player not yet run here whose command (by its start) he no
    // longer has: that command wrote them ahead when it ran here, and a command for an earlier
    // time arriving after it deleted it, while the other client deleted it before it ran.
    void drop_launches_without_command(int launcher_id, const std::function<bool(float)>& has_command_at);
    int set_owner(float t, int player_id, bool send);
    // A kick holding the ball for hold_time from t (a curled kick): nobody's until then.
    void hold_kicked(float t, float hold_time);
    int add_command_set_player(float t, int player_id, bool send);
    // Whether a command written for exactly t gives the ball to a player.
    bool places_holder_at(float t);
    // A blend from the ball's place at t; held by a player then, from where it joined him.
    int blend_from_current(float t, float end_time, const NiPoint3& to);
    // A receiver's blend names him and his command's start (see drop_blends_without_command).
    int add_command_blend(float t, const NiPoint3& from, float end_time, const NiPoint3& to,
                          int receiver_id = -1, float command_start = -1.0f);
    // Takes back the blends of the receiver whose command (by its start) he no longer has: the
    // command that wrote it ran here before a command for an earlier time (a steal's result on
    // him) arrived and deleted it, while the other client deleted it before it ran.
    void drop_blends_without_command(int receiver_id, const std::function<bool(float)>& has_command_at);
    // Takes back a blend written for exactly t, with what it wrote over the trajectory and the
    // owners (a receive that ran again and no longer takes the ball: it had met a free ball,
    // and an owner for before it arrived since). The commands after it run again.
    void drop_blend_at(float t);
    int add_sound(float t, int sound);
    // Deletes the commands and sounds from t, and what a blend or an owner's command from t
    // or later wrote over the trajectory and the owners, whether or not it already ran here.
    int cancel_from(float t);

    // Trajectory.
    int compute_flight(float t0, int launcher_id, const NiPoint3& start_position,
                       const NiPoint3& start_velocity, const NiPoint3& effect);
    bool check_collision(const NiPoint3& p, const NiPoint3& v, const NiPoint3& a, float& dt, int& flags);
    int set_position_segment(float t, const NiPoint3& position, int mode);
    int attach_to_player(float t, int player_id, float duration);
    // A command of the player over [from, until) was written after the ball joined him within
    // it, after its start: where it joins him is read again, with his commands due by then run,
    // as the client that had the command first read it.
    void reread_joins_of(int player_id, float from, float until);
    // The ball is nobody's (just kicked) over [t, t + duration), in one record that lasts so
    // long: the pickup test leaves it alone meanwhile (an instant owner record protects
    // nothing once it has passed). For a ball on its way into the keeper's hands.
    int keep_from_players(float t, float duration);
    int add_blend_segment(float t, const NiPoint3& from, float end_time, const NiPoint3& to);
    int set_effect_state(float t, int number);

    c_game_var& positions() { return m_kfv_position; }
    c_game_var& commands() { return m_kfv_command; }
    c_game_var& sounds() { return m_kfv_sound; }
    c_game_var& owners() { return m_kfv_player_guid; }
    c_game_var& effect_states() { return m_kfv_effect_state; }
    int sample_index(int sound) const;

    c_xni_debug debug;

private:
    int do_handle_command(kf_ball_cmd_base_t* command);
    // Adds a command record that leaves the later ones as they are.
    int add_command_record(kf_ball_cmd_base_t* command);
    // After a deletion: the command left last runs to its own end again.
    void extend_last_command();
    // Removes the owner records of the first launch a cancel from t deletes, and what follows.
    void drop_owners_of_cancelled_launch(float t);
    // The kicked and free records after t that launches written ahead left (start and owner).
    std::vector<std::pair<float, int>> launch_owners_after(float t);
    // Removes the kicked record a launch at that time wrote and the free record after it.
    void drop_launch_owners(float launched);
    // Removes the owner record of that player starting exactly at t, keeping the others.
    void drop_owner_record(float t, int player_id);
    // What a frame at t does to the trajectory (its segment there) besides showing it: the ball
    // joins the owner it has at t (in flight only when asked), or a held segment whose owner has
    // gone is dropped.
    void follow_owner_at(float t, kf_ball_nipoint3_base_t& segment, bool in_flight);
    // Drops the held segment at t with what follows it when the ball has no owner at t.
    void drop_held_without_owner(float t);
    int handle_command_in_order(kf_ball_cmd_base_t* command);
    // The position segment of that kind starting exactly at s (what a command just wrote), or none.
    kf_ball_nipoint3_base_t* segment_starting_at(float s, int kind);
    void play_due_sounds(float t);
    // One owner record from t; a duration of 0 makes it an instant (see make_instant).
    int write_owner(float t, int player_id, float duration);
    kf_ball_nipoint3_base_t* segment_at(float t);
    NiPoint3 position_or_centre(float t);
    void clear_timelines();

    float m_spare;
    float m_last_sound_time;
    float m_last_command_time;
    fb_ball_view* m_view;
    fb_ball_match* m_match;
    c_game_var m_kfv_position;
    c_game_var m_kfv_command;
    c_game_var m_kfv_sound;
    c_game_var m_kfv_player_guid;
    c_game_var m_kfv_effect_state;
    int m_samples[FB_BALL_SOUND_TABLE];
    fb_sound_output* m_sound;
    fb_ball_write_undo m_write_undo;
};
