// c_game_clock: turns real time into match time. While synchronising it sends its game time
// every half second of real time and slows itself by its smoothed lead over the time last
// received from the other client; half that lead is the command lead time of local commands,
// which it sets in its match context. It also advances its timers with real time and counts
// frames per second.
#pragma once

#include "libs/match_engine/clock/c_game_timer.h"
#include "libs/match_engine/objects/CAppRC.h"

#include "libs/foundation/log/c_xni_debug.h"

#include <vector>

class c_clock_sample_link;
class fb_match_context;

class c_game_clock : public c_xni_debug
{
public:
    c_game_clock();
    virtual ~c_game_clock();
    c_game_clock(const c_game_clock&) = delete;
    c_game_clock& operator=(const c_game_clock&) = delete;

    // Real time in seconds; the engine clock unless a derived clock supplies another source.
    virtual float current_real_time();

    // The context's command lead time and lateness are the clock's from here on.
    int init(fb_match_context& context, c_clock_sample_link* link);
    int update();
    int start();
    int stop();
    void restart(float game_time);
    int release();
    void set_max_step_rate(float rate);
    float set_clock_speed(float speed);
    void set_clock_speed_range(float min_speed, float max_speed);
    void set_remote_time(float sequence, float remote_game_time);
    CAppRCPtr<c_game_timer> create_timer(float interval);
    CAppRCPtr<c_game_timer> create_timer_fps(int fps);
    void count_fps(float now);

    float get_game_time() const { return m_game_time; }
    float get_last_step() const { return m_last_step; }
    float get_delta() const { return m_delta; }
    float get_speed() const { return m_speed; }
    float get_min_speed() const { return m_min_speed; }
    float get_max_speed() const { return m_max_speed; }
    float get_max_step() const { return m_max_step; }
    float get_smoothed_offset() const { return m_smoothed_offset; }
    float get_command_lead_time() const { return m_command_lead_time; }
    float get_remote_game_time() const { return m_remote_game_time; }
    float get_remote_sequence() const { return m_remote_sequence; }
    int get_send_sequence() const { return m_send_sequence; }
    int get_fps() const { return m_fps; }
    bool is_paused() const { return m_paused != 0; }
    bool is_synchronising() const { return m_synchronising != 0; }
    void set_synchronising(bool on) { m_synchronising = on ? 1 : 0; }
    void set_paused(bool on) { m_paused = on ? 1 : 0; }
    int timer_count() const { return static_cast<int>(m_timers.size()); }

private:
    float m_last_real_time;
    float m_delta;
    float m_start_real_time;
    float m_game_time;
    float m_last_step;
    float m_max_step;
    float m_speed;
    float m_min_speed;
    float m_max_speed;
    int m_paused;
    unsigned char m_synchronising;
    c_clock_sample_link* m_link;
    fb_match_context* m_context;
    std::vector<CAppRCPtr<c_game_timer>> m_timers;
    short m_frames;
    short m_fps;
    float m_fps_time;
    int m_send_sequence;
    float m_last_half_second;
    float m_remote_sequence;
    float m_remote_game_time;
    float m_smoothed_offset;
    float m_command_lead_time;
};
