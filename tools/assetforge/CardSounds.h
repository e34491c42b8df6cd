// The match HUD's four card sounds, made in code: short runs of tones, one shape each, so a
// bonus, an attack move, a defence move and an assist are told apart by ear.
#pragma once

#include <vector>

// The WAV bytes of card sound i (0..3, in the HUD's order: bonus, attack, defence, assist);
// empty for any other number.
std::vector<unsigned char> CardSoundWave(int i);
