// What the game clock needs of the in-match network: whether it is up, and the sender of
// the clock sample (sequence number and game time) every half second.
#pragma once

class c_clock_sample_link
{
public:
    virtual ~c_clock_sample_link() {}
    virtual bool is_link_initialized() const = 0;
    virtual void send_clock_sample(float sequence, float game_time) = 0;
};
