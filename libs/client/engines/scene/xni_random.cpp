/*
 * Steps a linear congruential state and maps its draws to integer or float ranges.
 */
#include "libs/client/engines/scene/xni_random.h"

// The classic linear congruential step; 15 bits of each state.
int xni_random::next_draw()
{
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
}

int xni_random::next_int(int low, int high)
{
    // The 64-bit type keeps the widest int range from overflowing. An empty range returns low
    // without using up a draw.
    const long long range = static_cast<long long>(high) - low + 1;
    if (range <= 0)
        return low;
    // With seed 1 the first state is 2745024 and the draw 41, so next_int(0, 9) gives 0 + 41 % 10
    // = 1.
    return static_cast<int>(low + next_draw() % range);
}

float xni_random::next_float(float low, float high)
{
    const int k = next_int(0, 10000);
    return low + static_cast<float>(k) * (high - low) * 0.0001f;
}
