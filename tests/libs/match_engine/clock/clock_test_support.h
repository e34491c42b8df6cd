// A game clock on a hand-driven real time, and a link that records or forwards its samples.
#pragma once

#include "libs/match_engine/clock/c_clock_sample_link.h"
#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/match_engine/timeline/fb_match_context.h"

#include <vector>

class manual_clock : public c_game_clock
{
public:
    float real_time = 0.0f;
    float current_real_time() override { return real_time; }
};

struct clock_sample
{
    float sequence;
    float game_time;
};

class recording_link : public c_clock_sample_link
{
public:
    bool up = true;
    std::vector<clock_sample> sent;
    bool is_link_initialized() const override { return up; }
    void send_clock_sample(float sequence, float game_time) override
    {
        sent.push_back({sequence, game_time});
    }
};
