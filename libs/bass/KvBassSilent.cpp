/*
 * Keeps a table of the voices started and the clock time each one began, and answers whether a
 * voice still sounds by comparing the bytes its rate would have used since then with its length.
 * Nothing runs in the background: an ended voice stays in the table until is_playing asks about
 * it, plays again, is halted or the back end closes.
 */
#include "libs/bass/KvBassSilent.h"

#include <chrono>
#include <utility>

double KvBassSteadyClock::seconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

KvBassSilentBackend::KvBassSilentBackend(std::vector<std::string> devices, const KvBassClock* clock)
    : m_devices(std::move(devices))
    , m_clock(clock ? clock : &m_steady)
{
}

const char* KvBassSilentBackend::device_description(unsigned index)
{
    return index < m_devices.size() ? m_devices[index].c_str() : nullptr;
}

bool KvBassSilentBackend::open(int device, KvBassDword, void* window)
{
    m_device = device;
    m_window = window;
    m_open = true;
    return true;
}

void KvBassSilentBackend::close()
{
    m_playing.clear();
    m_open = false;
}

bool KvBassSilentBackend::start()
{
    return m_open;
}

bool KvBassSilentBackend::stop()
{
    return m_open;
}

void KvBassSilentBackend::describe(KvBassInfo& info)
{
    info = KvBassInfo();
    info.flags = kBassInfoEmulated;
    info.min_rate = 1000;
    info.max_rate = 192000;
    info.interface_version = 0.0;
}

bool KvBassSilentBackend::play(KvBassHandle channel, const KvBassVoice& voice)
{
    if (!m_open)
        return false;
    Playing& playing = m_playing[channel];
    playing.voice = voice;
    playing.started = now();
    return true;
}

// Moves the start time so that the bytes already played stay the same at the new rate. With 16-bit
// mono going from 22050 to 44100 Hz after one second, 44100 bytes are played and the new rate is
// 88200 bytes per second, so the start becomes half a second ago.
void KvBassSilentBackend::update(KvBassHandle channel, const KvBassVoice& voice)
{
    auto found = m_playing.find(channel);
    if (found == m_playing.end())
        return;
    // Keep the time already played at the old rate: restart the count at the same point.
    double rate = double(found->second.voice.frequency) * found->second.voice.format.frame_bytes();
    double played = (now() - found->second.started) * rate;
    double newRate = double(voice.frequency) * voice.format.frame_bytes();
    found->second.voice = voice;
    found->second.started = newRate > 0.0 ? now() - played / newRate : now();
}

void KvBassSilentBackend::halt(KvBassHandle channel)
{
    m_playing.erase(channel);
}

bool KvBassSilentBackend::is_playing(KvBassHandle channel)
{
    auto found = m_playing.find(channel);
    if (found == m_playing.end())
        return false;
    const KvBassVoice& voice = found->second.voice;
    if (voice.loop)
        return true;
    double rate = double(voice.frequency) * voice.format.frame_bytes();
    if (rate <= 0.0 || (now() - found->second.started) * rate >= double(voice.length))
    {
        m_playing.erase(found);
        return false;
    }
    return true;
}

// is_playing runs first and drops an ended entry, so the lookup finds an existing one and inserts
// nothing.
const KvBassVoice* KvBassSilentBackend::voice(KvBassHandle channel)
{
    return is_playing(channel) ? &m_playing[channel].voice : nullptr;
}
