// A game clock whose real time its owner sets before each update: a headless client's clock
// stepped by a simulator or a test instead of the system clock.
#pragma once

#include "libs/match_engine/clock/c_game_clock.h"

class fb_stepped_clock : public c_game_clock
{
public:
    float real_time = 0.0f;
    float current_real_time() override { return real_time; }
};
