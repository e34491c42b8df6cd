// KvBassWaveOut: the Windows back end of the sound layer. It mixes every playing voice
// (rate, volume, pan, loop; the master volume on top) into 16-bit stereo on its own thread
// and plays the mix through the system's wave output. Without an output device it reports
// no device, so the layer refuses to start.
#pragma once

#include "libs/bass/KvBassBackend.h"

#include <memory>

class KvBassWaveOutBackend : public KvBassBackend
{
public:
    KvBassWaveOutBackend();
    ~KvBassWaveOutBackend() override;
    KvBassWaveOutBackend(const KvBassWaveOutBackend&) = delete;
    KvBassWaveOutBackend& operator=(const KvBassWaveOutBackend&) = delete;

    const char* device_description(unsigned index) override;
    bool open(int device, KvBassDword frequency, void* window) override;
    void close() override;
    bool start() override;
    bool stop() override;
    void describe(KvBassInfo& info) override;
    void set_master_volume(int volume) override;
    bool play(KvBassHandle channel, const KvBassVoice& voice) override;
    void update(KvBassHandle channel, const KvBassVoice& voice) override;
    void halt(KvBassHandle channel) override;
    bool is_playing(KvBassHandle channel) override;

private:
    struct Output;
    std::unique_ptr<Output> m_output;
};
