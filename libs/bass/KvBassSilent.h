// KvBassSilent: the back end without output. It keeps each voice's time (length / bytes
// per second at the voice's rate), so a channel is active while its sound would last and a
// looping one until it is stopped. Its clock can be driven by hand (tests).
#pragma once

#include "libs/bass/KvBassBackend.h"

#include <map>
#include <string>
#include <vector>

class KvBassClock
{
public:
    virtual ~KvBassClock() {}
    virtual double seconds() const = 0;
};

// The steady clock of the run-time library.
class KvBassSteadyClock : public KvBassClock
{
public:
    double seconds() const override;
};

class KvBassManualClock : public KvBassClock
{
public:
    double seconds() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now = 0.0;
};

class KvBassSilentBackend : public KvBassBackend
{
public:
    // The device names it reports (none: no device); the clock is not owned (null: steady).
    explicit KvBassSilentBackend(std::vector<std::string> devices = {"Silent"},
                                 const KvBassClock* clock = nullptr);

    const char* device_description(unsigned index) override;
    bool open(int device, KvBassDword frequency, void* window) override;
    void close() override;
    bool start() override;
    bool stop() override;
    void describe(KvBassInfo& info) override;
    void set_master_volume(int volume) override { m_master_volume = volume; }
    bool play(KvBassHandle channel, const KvBassVoice& voice) override;
    void update(KvBassHandle channel, const KvBassVoice& voice) override;
    void halt(KvBassHandle channel) override;
    bool is_playing(KvBassHandle channel) override;

    // What reached the output, for tests: the voice of a playing channel (null when it
    // plays no longer), the master volume (-1 until set), the device opened, the window.
    const KvBassVoice* voice(KvBassHandle channel);
    int master_volume() const { return m_master_volume; }
    int opened_device() const { return m_device; }
    void* window() const { return m_window; }

private:
    struct Playing
    {
        KvBassVoice voice;
        double started = 0.0;
    };

    double now() const { return m_clock->seconds(); }

    std::vector<std::string> m_devices;
    KvBassSteadyClock m_steady;
    const KvBassClock* m_clock;
    std::map<KvBassHandle, Playing> m_playing;
    int m_master_volume = -1;
    int m_device = -3;
    void* m_window = nullptr;
    bool m_open = false;
};
