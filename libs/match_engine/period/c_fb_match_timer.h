// c_fb_match_timer: the playing time of the match periods. The match script registers each
// period and switches the timer on while the ball is in play; both live on timelines, so the
// answers hold for any t on both clients.
#pragma once

#include "libs/match_engine/timeline/c_game_var.h"

#include "libs/foundation/log/c_xni_debug.h"

#include <vector>

class c_fb_match_periods;

class c_fb_match_timer : public c_xni_debug
{
public:
    struct period_t
    {
        float start;
        float length;
    };

    c_fb_match_timer();

    int init(fb_match_context& context, c_fb_match_periods* match);
    void release();
    void clear(float t);
    void clear_from(float t);
    int add_period(float start, float length);
    void set_enabled(float start, float length, int value);
    void set_disabled(float start, float length);

    int period_at(float t);
    int has_period_at(float t);
    float get_elapsed(float t, int value);
    float get_time_left(float t);
    bool is_running_between(float t1, float t2);
    float get_match_clock(float t);

    int period_count() const { return static_cast<int>(m_periods.size()); }
    c_game_var& enabled_var() { return m_kfv_enabled; }
    c_game_var& period_var() { return m_kfv_period; }

private:
    bool is_registered(int period) const;

    std::vector<period_t> m_periods;
    c_game_var m_kfv_enabled;
    c_game_var m_kfv_period;
    c_fb_match_periods* m_match;
};
