// c_game_timer: a periodic timer of the game clock, advanced with real time by the clock's
// update. It fires in the one update in which it passed its time.
#pragma once

#include "libs/match_engine/objects/CAppRC.h"

class c_game_timer : public CAppRC
{
public:
    c_game_timer();

    int init(int id);
    // 0 for an interval above 0, else 10000 with a log line.
    int set_interval(float interval);
    void on_clock_start();
    void on_clock_stop();
    // The first update of a running timer anchors it at now.
    int update(float now);

    bool is_fired() const { return m_fired != 0; }
    bool is_running() const { return m_running != 0; }
    int get_id() const { return m_id; }
    float get_interval() const { return m_interval; }
    float get_next_time() const { return m_next_time; }

private:
    int m_id;
    float m_interval;
    float m_next_time; // -1: not yet anchored
    unsigned char m_fired;
    unsigned char m_running;
};
