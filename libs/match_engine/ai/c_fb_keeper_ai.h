// c_fb_keeper_ai: steers a side's keeper (slot 0) on the client that controls his side. It is
// a state machine whose states lie on a timeline of their own, so both clients pass through
// the same states at the same match times: a new state record runs its entry action once
// (moves, stance, catches, dives, steals, all sent as keeper commands), and while the keeper
// is not busy the current state's watch rule picks the next state from the ball, the shot
// and the attackers. Distances and speeds come from section "KeeperAI" of FieldDb.ini.
#pragma once

#include "libs/match_engine/ai/c_fb_player_ai_base.h"
#include "libs/match_engine/objects/fb_data_source.h"
#include "libs/match_engine/player/fb_keeper_ai.h"
#include "libs/match_engine/timeline/c_game_var.h"

class QNVIniFile;

// Keeper states.
enum
{
    KEEPER_HOLD = -1,
    KEEPER_TO_GOAL = 0,
    KEEPER_STANCE = 1,
    KEEPER_HAS_BALL = 2,
    KEEPER_POSITIONING = 3,
    KEEPER_BACK_TO_GOAL = 4,
    KEEPER_COME_OUT = 5,
    KEEPER_STEAL = 6,
    KEEPER_STEP_OUT = 7,
    KEEPER_IDLE = 8,
    KEEPER_CATCH = 9,
    KEEPER_DIVE = 10,
    KEEPER_DIVE_SHORT = 11,
    KEEPER_STAND = 12,
    KEEPER_UNUSED_13 = 13,
    KEEPER_COME_OUT_AGAIN = 14,
    KEEPER_UNUSED_15 = 15,
    KEEPER_ON_GOAL_LINE = 16,
    KEEPER_TO_TARGET = 17,
};

const int k_keeper_actions = 10;

struct fb_keeper_settings
{
    float lead[k_keeper_actions];
    float length[k_keeper_actions];
    float move_distance_alert = 3.25f;
    float look_distance_alert = 50.0f;
    float keeper_steal_range = 6.0f;
    float keeper_out_range = 5.0f;
    float keeper_speed = 5.0f;
    float look_move_out_alert = 20.0f;
    float goal_line_offset = 0.0f;

    fb_keeper_settings();
    // Takes section "KeeperAI"; a missing key keeps its value.
    void apply(const QNVIniFile& ini);
};

class c_fb_keeper_ai : public c_fb_player_ai_base, public fb_keeper_ai
{
public:
    explicit c_fb_keeper_ai(const fb_data_source& source);

    int init() override;
    int release() override;
    int update(float t) override;
    int start_ai(float t) override;
    int stop_ai() override;
    int on_opponent_kick(int command, float t, float end, const NiPoint3& from, const NiPoint3& to,
                         int player_id) override;
    fb_keeper_ai* as_keeper() override { return this; }

    // Reads "FieldDb.ini"; 10000 and the defaults when it cannot be loaded.
    int load_settings();
    const fb_keeper_settings& settings() const { return m_settings; }

    // fb_keeper_ai
    int set_state(float t, int state, float duration) override;
    int get_state_at(float t) override;
    int reset_after(float t) override;
    bool is_running() const override { return m_running != 0; }
    float get_action_lead(int i) const override;
    float get_action_length(int i) const override;
    float get_keeper_speed() const override { return m_settings.keeper_speed; }
    float get_look_distance_alert() const override { return m_settings.look_distance_alert; }
    float get_reach(float t) override;
    bool will_enter_goal(const c_fb_goal& goal, NiPoint3& crossing) override;
    int disturb(float t, float duration, float radius) override;
    void set_intercept_point(const NiPoint3& point) override { m_intercept = point; }
    void set_target_point(const NiPoint3& point) override { m_target = point; }
    void set_stored_facing(float facing) override { m_facing = facing; }
    void set_catch_kind(int kind) override { m_catch_kind = kind; }

    float get_disturbance_at(float t) const;
    bool can_reach(float t, float until, const NiPoint3& from, const NiPoint3& to);
    // 1 when the keeper stays on his way to the goal, else 0 (also when the attack is not one).
    int react_to_attacker(float t, float end, const NiPoint3& from, const NiPoint3& to, int attacker_id,
                          bool run);

    int get_current_state() const { return m_current_state; }
    int get_catch_kind() const { return m_catch_kind; }
    int get_shooter() const { return m_shooter; }
    const NiPoint3& get_intercept_point() const { return m_intercept; }
    const NiPoint3& get_target_point() const { return m_target; }
    c_game_var& state_timeline() { return m_kfv_state; }

private:
    // Entry actions and watch rules.
    void enter_state(int state, float t, float end);
    void watch_state(int state, float t);
    void enter_positioning(float t, float end);
    void enter_back_to_goal(float t, float end);
    void enter_come_out(float t);
    void enter_catch(float t);
    void watch_ball(float t);
    float free_time(float t);
    void stand_still(float t);

    // Geometry and the side.
    float goal_line_at(float t);
    const c_fb_goal* defended_goal_at(float t);
    NiPoint3 goal_target_at(float t);
    int by_side(const NiPoint3& point, float t, int first, int second);
    bool own_player(int player_id);
    bool team_mate_holds_ball(float t);
    float ball_distance_at(float t);
    int match_state_at(float t);
    bool shoot_out_at(float t);
    void face_ball(float t);
    void record_shot(const NiPoint3& now, const NiPoint3& then, float start, float end, int shooter);
    int keeper_command(int id, float start, float end, float facing, const NiPoint3& from,
                       const NiPoint3& to);

    fb_data_source m_source;
    fb_keeper_settings m_settings;
    c_game_var m_kfv_state;
    int m_current_state;
    NiPoint3 m_intercept;
    NiPoint3 m_ball_now;
    NiPoint3 m_ball_then;
    int m_shooter;
    int m_catch_kind;
    kf_float_t m_disturbance;
    float m_shot_start;
    float m_shot_end;
    NiPoint3 m_target;
    float m_facing;
};
