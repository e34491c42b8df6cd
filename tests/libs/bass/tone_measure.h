// Measures recorded 16-bit stereo PCM (little-endian, left then right): where the sound is,
// its level and its power at a frequency (Goertzel).
#pragma once

#include "libs/engine/core/math/NiMath.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// One channel of the interleaved stereo bytes: 0 left, 1 right.
inline std::vector<double> PcmChannel(const std::string& bytes, int channel)
{
    std::vector<double> values;
    for (std::size_t at = std::size_t(channel) * 2; at + 1 < bytes.size(); at += 4)
        values.push_back(
            std::int16_t(std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8)));
    return values;
}

// The frames from the first to the last one louder than the threshold; empty when none is.
struct PcmSpan
{
    std::size_t from = 0;
    std::size_t to = 0; // one past the last
    std::size_t size() const { return to - from; }
};

inline PcmSpan SoundingSpan(const std::vector<double>& values, double threshold)
{
    PcmSpan span;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (std::fabs(values[i]) > threshold)
        {
            if (span.size() == 0)
                span.from = i;
            span.to = i + 1;
        }
    return span;
}

// The values with every run of at least `run` exact zeros taken out: the silence an output
// starved of processor time inserts (a tone's own zero crossings are a sample or two long).
inline std::vector<double> WithoutDropouts(const std::vector<double>& values, std::size_t run = 32)
{
    std::vector<double> kept;
    std::size_t zeros = 0;
    for (std::size_t i = 0; i <= values.size(); ++i)
    {
        if (i < values.size() && values[i] == 0.0)
        {
            ++zeros;
            continue;
        }
        if (zeros > 0 && zeros < run)
            kept.insert(kept.end(), zeros, 0.0);
        zeros = 0;
        if (i < values.size())
            kept.push_back(values[i]);
    }
    return kept;
}

inline double Rms(const std::vector<double>& values, PcmSpan span)
{
    double sum = 0.0;
    for (std::size_t i = span.from; i < span.to; ++i)
        sum += values[i] * values[i];
    return span.size() ? std::sqrt(sum / double(span.size())) : 0.0;
}

// The signal's power at the frequency over the span, per frame squared.
inline double PowerAt(const std::vector<double>& values, PcmSpan span, double frequency, double rate)
{
    const double coefficient = 2.0 * NiCos(float(kTwoPi * frequency / rate));
    double previous = 0.0, older = 0.0;
    for (std::size_t i = span.from; i < span.to; ++i)
    {
        double current = values[i] + coefficient * previous - older;
        older = previous;
        previous = current;
    }
    double power = previous * previous + older * older - coefficient * previous * older;
    return span.size() ? power / (double(span.size()) * double(span.size())) : 0.0;
}
