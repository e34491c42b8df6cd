// c_fb_player_ai: moves a field player of the local side whom the user does not steer.
// During open play he runs to his formation spot for the sector the ball is heading to, and
// the side's player nearest to a loose, nearly still ball goes to fetch it. Decisions come
// every 0.4 s per player, players of odd and even ids on alternate 0.2 s ticks; they are
// ordinary run commands sent to the other client.
#pragma once

#include "libs/match_engine/ai/c_fb_player_ai_base.h"

class c_fb_player_ai : public c_fb_player_ai_base
{
public:
    c_fb_player_ai();

    int init() override;
    int release() override;
    int update(float t) override;
    int start_ai(float t) override;
    int stop_ai() override;

    float get_next_think() const { return m_next_think; }
    int get_last_sector() const { return m_last_sector; }
    int get_run_count() const { return m_run_count; }
    float get_last_run_time() const { return m_last_run_time; }

private:
    void forget_sector()
    {
        m_last_sector = -1;
        m_run_count = 0;
    }

    float m_lookahead_used;
    float m_last_run_time;
    float m_next_think;
    int m_last_sector;
    int m_parity;
    int m_run_count;
};
