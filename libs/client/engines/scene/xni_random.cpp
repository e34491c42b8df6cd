#include "libs/client/engines/scene/xni_random.h"

namespace
{
unsigned int g_state = 1;

// The classic linear congruential step; 15 bits of each state.
int next_draw()
{
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}
} // namespace

void xni_random_seed(unsigned int seed)
{
    g_state = seed;
}

int xni_random_int(int low, int high)
{
    const long long range = static_cast<long long>(high) - low + 1;
    if (range <= 0)
        return low;
    return static_cast<int>(low + next_draw() % range);
}

float xni_random_float(float low, float high)
{
    const int k = xni_random_int(0, 10000);
    return low + static_cast<float>(k) * (high - low) * 0.0001f;
}
