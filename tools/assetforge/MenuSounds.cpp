#include "tools/assetforge/MenuSounds.h"

#include "libs/bass/KvBassWaveWriter.h"

namespace
{
struct Tone
{
    double frequency;
    unsigned milliseconds;
    double amplitude;
};

// Clicks are short and high; the round and game signals longer and lower.
const Tone kTones[9] = {
    {1800.0, 40, 0.6},  // button click
    {2400.0, 25, 0.3},  // button hover
    {3000.0, 20, 0.4},  // key click
    {660.0, 300, 0.5},  // new round
    {880.0, 350, 0.5},  // round start
    {440.0, 600, 0.5},  // finished
    {1320.0, 150, 0.4}, // friend message
    {990.0, 450, 0.5},  // game start
    {1560.0, 250, 0.5}, // upgrade
};
}

std::vector<unsigned char> MenuSoundWave(int i)
{
    if (i < 0 || i >= 9)
        return std::vector<unsigned char>();
    return KvBassToneWave(22050, kTones[i].milliseconds, kTones[i].frequency, kTones[i].amplitude, true);
}
