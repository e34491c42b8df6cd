// KvBassBackend: what the sound layer needs of an output. The layer owns samples and
// channels; a back end sounds (or times) the voices the layer hands it.
#pragma once

#include "libs/bass/KvBass.h"
#include "libs/bass/KvBassWave.h"

// One channel as the back end sees it. The data stays valid until the layer halts the
// channel (it does so before it frees a sample).
struct KvBassVoice
{
    const unsigned char* data = nullptr;
    KvBassDword length = 0; // bytes, whole frames
    KvBassPcmFormat format;
    KvBassDword frequency = 0; // playback rate
    int volume = 100;          // 0..100
    int pan = 0;               // -100..100
    bool loop = false;
};

class KvBassBackend
{
public:
    virtual ~KvBassBackend() {}

    virtual const char* device_description(unsigned index) = 0;
    virtual bool open(int device, KvBassDword frequency, void* window) = 0;
    virtual void close() = 0;
    virtual bool start() = 0;
    virtual bool stop() = 0;
    virtual void describe(KvBassInfo& info) = 0;
    virtual void set_master_volume(int volume) = 0;

    // Starts the voice from its beginning.
    virtual bool play(KvBassHandle channel, const KvBassVoice& voice) = 0;
    // New attributes or loop flag of a voice that may be playing (its position stays).
    virtual void update(KvBassHandle channel, const KvBassVoice& voice) = 0;
    virtual void halt(KvBassHandle channel) = 0;
    virtual bool is_playing(KvBassHandle channel) = 0;
};

// Installs the back end the next BASS_Init opens (not owned); null restores the default,
// a silent back end with one device "Silent" on the steady clock. Refused while the layer
// is initialised.
bool KvBassUseBackend(KvBassBackend* backend);
