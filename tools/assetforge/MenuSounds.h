// The game's nine menu sounds, made in code: short tones, one pitch and length each.
#pragma once

#include <vector>

// The WAV bytes of menu sound i (0..8, in the sound manager's order).
std::vector<unsigned char> MenuSoundWave(int i);
