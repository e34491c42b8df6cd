/*
 * Builds WAV files in memory by appending little-endian fields to a byte vector. The tone maker
 * computes its samples frame by frame and passes them to the file builder, which puts the header
 * in front.
 */
#include "libs/bass/KvBassWaveWriter.h"

#include <cstdint>

namespace
{
void Put32(std::vector<unsigned char>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void Put16(std::vector<unsigned char>& out, std::uint32_t value)
{
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void PutTag(std::vector<unsigned char>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// One period's shape for a phase 0..1: two parabolic half waves, peak 1.
double ParabolicSine(double phase)
{
    double x = phase < 0.5 ? phase * 2.0 : (phase - 0.5) * 2.0; // 0..1 within the half
    double half = 4.0 * x * (1.0 - x);
    return phase < 0.5 ? half : -half;
}
}

std::vector<unsigned char> KvBassWaveFile(const KvBassPcmFormat& format,
                                          const std::vector<unsigned char>& pcm)
{
    std::vector<unsigned char> out;
    std::uint32_t data = std::uint32_t(pcm.size());
    PutTag(out, "RIFF");
    // The 36 is the bytes after this field without the samples: 4 for the WAVE tag, 24 for the
    // format chunk, 8 for the data chunk's header. Three PCM bytes give 40, with the pad byte
    // counted here but not in the data chunk's own size.
    Put32(out, 36 + data + (data & 1));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, format.channels);
    Put32(out, format.rate);
    Put32(out, format.bytes_per_second());
    Put16(out, format.frame_bytes());
    Put16(out, format.bits);
    PutTag(out, "data");
    Put32(out, data);
    out.insert(out.end(), pcm.begin(), pcm.end());
    if (data & 1)
        out.push_back(0);
    return out;
}

std::vector<unsigned char> KvBassToneWave(unsigned rate, unsigned milliseconds, double frequency,
                                          double amplitude, bool fadeOut)
{
    KvBassPcmFormat format;
    format.rate = rate;
    format.channels = 1;
    format.bits = 16;
    // Multiplied in 64 bits, since 44100 Hz times 100000 ms exceeds 32 bits.
    unsigned frames = unsigned((unsigned long long)rate * milliseconds / 1000);
    unsigned fadeFrom = fadeOut ? frames - frames / 4 : frames;
    std::vector<unsigned char> pcm;
    pcm.reserve(frames * 2u);
    double phase = 0.0;
    double step = rate ? frequency / rate : 0.0;
    for (unsigned i = 0; i < frames; ++i)
    {
        double gain = amplitude;
        // With 1000 frames the fade starts at 750, gain is halved at 875 and the last frame keeps
        // 1/250. Without a fade, fadeFrom equals frames, so this division is not reached.
        if (i >= fadeFrom)
            gain *= double(frames - i) / double(frames - fadeFrom);
        int value = int(ParabolicSine(phase) * gain * 32767.0);
        Put16(pcm, std::uint16_t(std::int16_t(value)));
        phase += step;
        // Dropping the whole part keeps the phase within the 0..1 that ParabolicSine expects.
        phase -= int(phase);
    }
    return KvBassWaveFile(format, pcm);
}
