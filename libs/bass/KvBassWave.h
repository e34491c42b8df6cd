// KvBassWave: the PCM WAV reader of the sound layer ("RIFF"/"WAVE" with "fmt " and
// "data" chunks, 8- or 16-bit, one or two channels). Every size is checked against the
// bytes that remain.
#pragma once

#include <cstddef>
#include <cstdint>

struct KvBassPcmFormat
{
    std::uint32_t rate = 0;
    std::uint32_t channels = 0;
    std::uint32_t bits = 0;

    std::uint32_t frame_bytes() const { return channels * bits / 8; }
    std::uint32_t bytes_per_second() const { return rate * frame_bytes(); }
};

struct KvBassWaveData
{
    KvBassPcmFormat format;
    const unsigned char* data = nullptr; // inside the read buffer
    std::uint32_t length = 0;            // bytes, cut to whole frames
};

// False for anything but such a file.
bool KvBassReadWave(const unsigned char* bytes, std::size_t size, KvBassWaveData& wave);
