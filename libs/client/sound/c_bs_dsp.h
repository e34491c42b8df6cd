// c_bs_dsp: a DSP slot of a channel. Nothing installs one; releasing an installed slot
// removes it from its channel.
#pragma once

#include "libs/foundation/log/c_xni_debug.h"
#include "libs/bass/KvBass.h"

class c_bs_channel;

class c_bs_dsp : public c_xni_debug
{
public:
    c_bs_dsp();
    ~c_bs_dsp();
    c_bs_dsp(const c_bs_dsp&) = delete;
    c_bs_dsp& operator=(const c_bs_dsp&) = delete;

    void set_channel(c_bs_channel* channel) { m_channel = channel; }
    // 10000 when the slot's channel is not attached, else 0.
    int release();

    // The slot's level factor (0.002 when made).
    float factor() const { return m_factor; }

private:
    KvBassHandle m_handle;
    c_bs_channel* m_channel;
    float* m_buffers[2];
    int m_counters[3];
    float m_factor;
};
