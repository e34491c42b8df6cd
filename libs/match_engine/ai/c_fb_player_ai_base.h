// c_fb_player_ai_base: what the field-player and the keeper AI share: the player they steer,
// his match, the running switch the player's start and stop turn, and the last kick of the
// other side that the player announced.
#pragma once

#include "libs/match_engine/player/fb_player_ai.h"

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/foundation/log/c_xni_debug.h"

class c_fb_player;
class fb_team_match;

class c_fb_player_ai_base : public fb_player_ai, public c_xni_debug
{
public:
    explicit c_fb_player_ai_base(int kind);
    ~c_fb_player_ai_base() override {}
    c_fb_player_ai_base(const c_fb_player_ai_base&) = delete;
    c_fb_player_ai_base& operator=(const c_fb_player_ai_base&) = delete;

    // Keeps the player and his match and initialises the AI; 10000 when either is missing.
    int attach(c_fb_player* player);
    virtual int init() { return 0; }
    virtual int release() { return 0; }
    virtual int update(float t)
    {
        (void)t;
        return 0;
    }
    virtual int start_ai(float t)
    {
        (void)t;
        return 0;
    }
    virtual int stop_ai() { return 0; }
    virtual int on_opponent_kick(int command, float start, float end, const NiPoint3& from,
                                 const NiPoint3& to, int player_id);

    // fb_player_ai: the player's start and stop switch the AI on and off; while off it
    // neither decides nor hears of kicks.
    void on_start(float t) override;
    void on_stop() override;
    int run_update(float t) override { return m_running ? update(t) : 0; }
    void set_incoming_ball(float kick_time, const NiPoint3& from, const NiPoint3& velocity,
                           const NiPoint3& extra) override;
    void notify_kick(int command, float start, float end, const NiPoint3& from, const NiPoint3& to,
                     int player_id) override;

    int get_kind() const { return m_kind; }
    bool is_ai_running() const { return m_running != 0; }
    c_fb_player* get_player() const { return m_player; }
    fb_team_match* get_match() const { return m_match; }

protected:
    int m_kind;
    unsigned char m_running;
    c_fb_player* m_player;  // not owned
    fb_team_match* m_match; // not owned
    NiPoint3 m_ball_from;
    NiPoint3 m_ball_velocity;
    NiPoint3 m_ball_extra;
    float m_ball_time;
};
