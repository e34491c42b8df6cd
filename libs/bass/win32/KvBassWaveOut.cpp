/*
 * Mixes voices in software and plays them through the Windows wave output. The caller's thread
 * edits a table of voices, while a mixer thread waits for finished buffers, fills them from that
 * table and queues them again. One lock guards the table and the master volume. The mixer thread
 * lives from open to close, which joins it before the device and its buffers go away.
 */
#include "libs/bass/win32/KvBassWaveOut.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Four buffers of 1024 frames hold about 93 ms at 44100 Hz, so a change is heard only after the
// buffers already queued.
const int kBuffers = 4;
const int kFramesPerBuffer = 1024; // about 23 ms at 44100 Hz

struct Mixing
{
    KvBassVoice voice;
    // Fractional, because a voice's rate may differ from the output's.
    double position = 0.0; // in the voice's frames
};

// One frame of a voice as left and right values of full 16-bit scale.
void ReadFrame(const KvBassVoice& voice, std::uint32_t frame, int& left, int& right)
{
    const unsigned char* p = voice.data + std::size_t(frame) * voice.format.frame_bytes();
    auto value = [&](int index)
    {
        // 8-bit samples are unsigned with silence at 128: 128 becomes 0, 255 becomes 32512 and 0
        // becomes -32768.
        if (voice.format.bits == 8)
            return (int(p[index]) - 128) << 8;
        return int(std::int16_t(std::uint16_t(p[2 * index] | p[2 * index + 1] << 8)));
    };
    left = value(0);
    right = voice.format.channels == 2 ? value(1) : left;
}
}

struct KvBassWaveOutBackend::Output
{
    std::vector<std::string> devices;
    std::mutex lock;
    std::map<KvBassHandle, Mixing> voices;
    int master = 100;
    HWAVEOUT wave = nullptr;
    HANDLE ready = nullptr;
    WAVEHDR headers[kBuffers];
    std::vector<std::int16_t> memory[kBuffers];
    std::thread mixer;
    std::atomic<bool> quit{false};
    DWORD rate = 44100;

    void mix(std::int16_t* out, int frames);
    void run();
};

// Adds the voices up in int, so that loud sums pass the 16-bit range unharmed and are clamped once
// at the end. The lock is held throughout, so a halt that has returned guarantees the mixer no
// longer reads that voice's data.
void KvBassWaveOutBackend::Output::mix(std::int16_t* out, int frames)
{
    std::vector<int> sum(std::size_t(frames) * 2, 0);
    std::lock_guard<std::mutex> guard(lock);
    for (auto it = voices.begin(); it != voices.end();)
    {
        Mixing& m = it->second;
        const KvBassVoice& v = m.voice;
        std::uint32_t length = v.format.frame_bytes() ? v.length / v.format.frame_bytes() : 0;
        // A 22050 Hz voice on a 44100 Hz output steps by 0.5, so each of its frames is used twice;
        // there is no interpolation.
        double step = double(v.frequency) / double(rate);
        int gain = v.volume * master; // 0..10000
        // Pan only lowers the opposite side. Volume 50 and master 100 give 5000; pan 50 then makes
        // left 2500 and leaves right at 5000, a quarter and a half of full scale.
        int leftGain = v.pan > 0 ? gain * (100 - v.pan) / 100 : gain;
        int rightGain = v.pan < 0 ? gain * (100 + v.pan) / 100 : gain;
        bool ended = length == 0;
        for (int i = 0; i < frames && !ended; ++i)
        {
            std::uint32_t frame = std::uint32_t(m.position);
            if (frame >= length)
            {
                if (!v.loop)
                {
                    ended = true;
                    break;
                }
                // Takes off whole lengths at once and keeps the fraction, so a step longer than
                // the sample also wraps: position 250.5 in 100 frames becomes 50.5.
                m.position -= double(length) * std::uint32_t(m.position / length);
                frame = std::uint32_t(m.position);
            }
            int left = 0, right = 0;
            ReadFrame(v, frame, left, right);
            sum[std::size_t(i) * 2] += left * leftGain / 10000;
            sum[std::size_t(i) * 2 + 1] += right * rightGain / 10000;
            m.position += step;
        }
        if (ended)
            it = voices.erase(it);
        else
            ++it;
    }
    for (std::size_t i = 0; i < sum.size(); ++i)
        out[i] = std::int16_t(std::max(-32768, std::min(32767, sum[i])));
}

void KvBassWaveOutBackend::Output::run()
{
    for (;;)
    {
        // The event resets itself and several buffers may finish under one signal, so every header
        // is checked after each wake-up.
        WaitForSingleObject(ready, 50);
        if (quit)
            return;
        for (WAVEHDR& header : headers)
        {
            if (!(header.dwFlags & WHDR_DONE))
                continue;
            mix(reinterpret_cast<std::int16_t*>(header.lpData), kFramesPerBuffer);
            // Cleared before queuing so the buffer is not taken for finished again; the prepared
            // flag must stay set for waveOutWrite.
            header.dwFlags &= ~DWORD(WHDR_DONE);
            waveOutWrite(wave, &header, sizeof(WAVEHDR));
        }
    }
}

KvBassWaveOutBackend::KvBassWaveOutBackend()
    : m_output(new Output)
{
    UINT count = waveOutGetNumDevs();
    for (UINT i = 0; i < count; ++i)
    {
        WAVEOUTCAPSA caps;
        if (waveOutGetDevCapsA(i, &caps, sizeof(caps)) == MMSYSERR_NOERROR)
            m_output->devices.push_back(caps.szPname);
    }
}

KvBassWaveOutBackend::~KvBassWaveOutBackend()
{
    close();
}

const char* KvBassWaveOutBackend::device_description(unsigned index)
{
    return index < m_output->devices.size() ? m_output->devices[index].c_str() : nullptr;
}

bool KvBassWaveOutBackend::open(int device, KvBassDword frequency, void*)
{
    Output& o = *m_output;
    if (o.wave)
        return false;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = frequency;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = frequency * 4;
    o.ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!o.ready)
        return false;
    UINT id = device >= 0 ? UINT(device) : WAVE_MAPPER;
    if (waveOutOpen(&o.wave, id, &format, DWORD_PTR(o.ready), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR)
    {
        o.wave = nullptr;
        CloseHandle(o.ready);
        o.ready = nullptr;
        return false;
    }
    // Output waits for BASS_Start; the buffers are queued silent and refilled as they finish.
    waveOutPause(o.wave);
    // Set before the thread starts, because the mixer reads the rate without the lock on the
    // strength of that order.
    o.rate = frequency;
    o.quit = false;
    for (int i = 0; i < kBuffers; ++i)
    {
        o.memory[i].assign(std::size_t(kFramesPerBuffer) * 2, 0);
        WAVEHDR& header = o.headers[i];
        header = WAVEHDR();
        header.lpData = reinterpret_cast<LPSTR>(o.memory[i].data());
        header.dwBufferLength = DWORD(kFramesPerBuffer * 4);
        waveOutPrepareHeader(o.wave, &header, sizeof(WAVEHDR));
        // While the output is paused these buffers do not finish, so the mixer refills nothing and
        // voices keep their positions.
        waveOutWrite(o.wave, &header, sizeof(WAVEHDR));
    }
    o.mixer = std::thread([&o] { o.run(); });
    return true;
}

void KvBassWaveOutBackend::close()
{
    Output& o = *m_output;
    if (!o.wave)
        return;
    // The order matters: the mixer is woken and joined first so it cannot queue a buffer again,
    // the reset then returns the queued buffers, and only after that can they be unprepared and
    // the device closed. The event goes last because the device signals it.
    o.quit = true;
    SetEvent(o.ready);
    if (o.mixer.joinable())
        o.mixer.join();
    waveOutReset(o.wave);
    for (WAVEHDR& header : o.headers)
        waveOutUnprepareHeader(o.wave, &header, sizeof(WAVEHDR));
    waveOutClose(o.wave);
    o.wave = nullptr;
    CloseHandle(o.ready);
    o.ready = nullptr;
    std::lock_guard<std::mutex> guard(o.lock);
    o.voices.clear();
}

bool KvBassWaveOutBackend::start()
{
    return m_output->wave && waveOutRestart(m_output->wave) == MMSYSERR_NOERROR;
}

bool KvBassWaveOutBackend::stop()
{
    return m_output->wave && waveOutPause(m_output->wave) == MMSYSERR_NOERROR;
}

void KvBassWaveOutBackend::describe(KvBassInfo& info)
{
    info = KvBassInfo();
    info.flags = kBassInfoEmulated; // mixed in software
    info.min_rate = 1000;
    info.max_rate = 192000;
    info.interface_version = 0.0;
}

void KvBassWaveOutBackend::set_master_volume(int volume)
{
    std::lock_guard<std::mutex> guard(m_output->lock);
    m_output->master = volume;
}

bool KvBassWaveOutBackend::play(KvBassHandle channel, const KvBassVoice& voice)
{
    if (!m_output->wave)
        return false;
    std::lock_guard<std::mutex> guard(m_output->lock);
    // A channel already in the table is overwritten and starts again from frame 0.
    Mixing& m = m_output->voices[channel];
    m.voice = voice;
    m.position = 0.0;
    return true;
}

void KvBassWaveOutBackend::update(KvBassHandle channel, const KvBassVoice& voice)
{
    std::lock_guard<std::mutex> guard(m_output->lock);
    auto found = m_output->voices.find(channel);
    if (found != m_output->voices.end())
        found->second.voice = voice;
}

void KvBassWaveOutBackend::halt(KvBassHandle channel)
{
    std::lock_guard<std::mutex> guard(m_output->lock);
    m_output->voices.erase(channel);
}

bool KvBassWaveOutBackend::is_playing(KvBassHandle channel)
{
    std::lock_guard<std::mutex> guard(m_output->lock);
    // The mixer removes a voice once it reads past the end, so this can turn false while the last
    // queued buffers still sound.
    return m_output->voices.count(channel) != 0;
}
