// The wrapper layer's random numbers for what is only shown (effects, menu models): one
// process-wide generator of integers 0..32767 that its owner seeds. Nothing the two clients
// of a match must agree on may draw from it.
#pragma once

void xni_random_seed(unsigned int seed);
// low + |r| mod (high - low + 1) for the next draw r; callers keep high >= low.
int xni_random_int(int low, int high);
// low + k * (high - low) * 0.0001 with k = xni_random_int(0, 10000): [low, high] in steps of a
// ten-thousandth of the range.
float xni_random_float(float low, float high);
