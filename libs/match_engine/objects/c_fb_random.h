// c_fb_random: the match's pseudo-random numbers. Its owner seeds it explicitly, so a seed
// gives the same draws on every machine; nothing in the match draws from anywhere else.
#pragma once

#include <cstdint>

class c_fb_random
{
public:
    explicit c_fb_random(uint32_t seed = 0) { set_seed(seed); }

    void set_seed(uint32_t seed) { m_state = seed; }
    uint64_t get_state() const { return m_state; }
    // Back to a state get_state gave.
    void set_state(uint64_t state) { m_state = state; }

    // The next draw, 0 to 0x7FFFFFFF.
    int next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>(m_state >> 33);
    }

    // A draw reduced to 0..n-1; 0 for n below 1.
    int next_below(int n) { return n > 0 ? next() % n : 0; }

private:
    uint64_t m_state;
};
