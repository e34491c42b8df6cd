// What the period timer asks of its match: the play period valid at t and the durations of
// regular and extra time, for the match clock across periods.
#pragma once

class c_fb_match_periods
{
public:
    virtual ~c_fb_match_periods() {}
    virtual int get_play_period_at(float t) = 0;
    virtual float get_match_duration() const = 0;
    virtual float get_extra_time_duration() const = 0;
};
