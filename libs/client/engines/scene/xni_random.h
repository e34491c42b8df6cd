// The wrapper layer's random numbers for what is only shown (effects, menu models): a
// generator of integers 0..32767 that its owner holds and seeds. Nothing the two clients of a
// match must agree on may draw from it.
#pragma once

class xni_random
{
public:
    explicit xni_random(unsigned int seed = 1)
        : m_state(seed)
    {
    }

    void seed(unsigned int seed) { m_state = seed; }
    // low + |r| mod (high - low + 1) for the next draw r; callers keep high >= low.
    int next_int(int low, int high);
    // low + k * (high - low) * 0.0001 with k = next_int(0, 10000): [low, high] in steps of a
    // ten-thousandth of the range.
    float next_float(float low, float high);

private:
    int next_draw();

    unsigned int m_state;
};
