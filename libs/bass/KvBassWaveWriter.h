// KvBassWaveWriter: makes PCM WAV files in memory: the game's short sound effects and the
// tests' fixtures.
#pragma once

#include "libs/bass/KvBassWave.h"

#include <vector>

// A whole file: header, "fmt " and "data" chunk with the given PCM bytes.
std::vector<unsigned char> KvBassWaveFile(const KvBassPcmFormat& format,
                                          const std::vector<unsigned char>& pcm);

// A mono 16-bit tone: the frequency in Hz, the amplitude 0..1 of full scale, a linear fade
// over the last quarter when asked. The wave is a parabolic sine (no run-time library
// trigonometry), so its dominant frequency is the one asked.
std::vector<unsigned char> KvBassToneWave(unsigned rate, unsigned milliseconds, double frequency,
                                          double amplitude, bool fadeOut);
