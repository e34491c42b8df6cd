/*
 * Releases a DSP slot: detaches it from its channel, zeroes the counters and frees the buffers it
 * owns.
 */
#include "libs/client/sound/c_bs_dsp.h"

#include "libs/client/sound/c_bs_channel.h"

#include "libs/foundation/system/QNVResult.h"

c_bs_dsp::c_bs_dsp()
    : m_handle(0)
    , m_channel(nullptr)
    , m_buffers()
    , m_counters()
    , m_factor(0.002f)
{
    name = "c_bs_dsp";
}

c_bs_dsp::~c_bs_dsp()
{
    release();
}

int c_bs_dsp::release()
{
    if (!is_initialized())
        return 0;
    // Cleared first, so a second call, such as the one from the destructor, returns at once.
    state = 0;
    int result = 0;
    if (m_channel && m_channel->is_initialized())
        BASS_ChannelRemoveDSP(m_channel->handle(), m_handle);
    else
        result = kFailure;
    for (int& counter : m_counters)
        counter = 0;
    // The buffers are freed even when the channel is already gone and the result reports failure.
    for (float*& buffer : m_buffers)
    {
        delete[] buffer;
        buffer = nullptr;
    }
    return result;
}
