// c_bs_channel: one playing channel of the sound layer with its last known frequency,
// volume and pan, and four DSP slots.
#pragma once

#include "libs/client/sound/c_bs_dsp.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/bass/KvBass.h"

class c_bs_channel : public c_xni_debug
{
public:
    static const int dsp_slots = 4;

    c_bs_channel();
    ~c_bs_channel();
    c_bs_channel(const c_bs_channel&) = delete;
    c_bs_channel& operator=(const c_bs_channel&) = delete;

    void attach(KvBassHandle handle);
    // The layer's answer (non-zero when stopped); 0 when nothing is attached.
    int stop();
    int set_volume(int volume);
    int read_attributes();
    // The layer's activity code (0 stopped); 0 when nothing is attached.
    int is_active();
    void release();

    KvBassHandle handle() const { return m_handle; }
    int frequency() const { return m_frequency; }
    int volume() const { return m_volume; }
    int pan() const { return m_pan; }

private:
    KvBassHandle m_handle;
    int m_frequency;
    int m_volume;
    int m_pan;
    c_bs_dsp m_dsp[dsp_slots];
};
