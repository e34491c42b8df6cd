/*
 * Wraps a handle of the BASS library and caches its attributes. Attaching releases the earlier
 * channel, takes the new handle and reads its frequency, volume and pan; releasing stops playback
 * and empties the DSP slots. With nothing attached the calls do nothing and answer 0, so 0 alone
 * does not prove that a channel was reached.
 */
#include "libs/client/sound/c_bs_channel.h"

#include "libs/foundation/system/QNVResult.h"

c_bs_channel::c_bs_channel()
    : m_handle(0)
    , m_frequency(0)
    , m_volume(0)
    , m_pan(0)
{
    name = "c_bs_channel";
    for (c_bs_dsp& dsp : m_dsp)
        dsp.set_channel(this);
}

c_bs_channel::~c_bs_channel()
{
    release();
}

void c_bs_channel::attach(KvBassHandle handle)
{
    release();
    m_handle = handle;
    debug_msg("Channel played is : %d\n", int(handle));
    // Must come before read_attributes, which returns at once on an uninitialised channel.
    state = 1;
    read_attributes();
}

int c_bs_channel::read_attributes()
{
    if (!is_initialized())
        return 0;
    KvBassDword frequency = 0;
    KvBassDword volume = 0;
    int pan = 0;
    if (!BASS_ChannelGetAttributes(m_handle, &frequency, &volume, &pan))
    {
        error_msg(" %s(%d) : error : could not retrieve channel (%d) attributes\n", __FILE__, __LINE__,
                  int(m_handle));
        return kFailure;
    }
    m_frequency = int(frequency);
    m_volume = int(volume);
    m_pan = pan;
    return 0;
}

int c_bs_channel::set_volume(int volume)
{
    if (!is_initialized())
        return 0;
    // In BASS, -1 for the frequency and -101 for the pan mean "leave as it is", so only the volume
    // changes.
    if (!BASS_ChannelSetAttributes(m_handle, -1, volume, -101))
    {
        error_msg(" %s(%d) : error : could not retrieve channel (%d) volume\n", __FILE__, __LINE__,
                  int(m_handle));
        return kFailure;
    }
    m_volume = volume;
    return 0;
}

int c_bs_channel::stop()
{
    if (!is_initialized())
        return 0;
    return BASS_ChannelStop(m_handle);
}

int c_bs_channel::is_active()
{
    if (!is_initialized())
        return 0;
    return int(BASS_ChannelIsActive(m_handle));
}

void c_bs_channel::release()
{
    if (!is_initialized())
        return;
    stop();
    // The slots go while state is still set: c_bs_dsp::release removes its DSP only from an
    // initialised channel.
    for (c_bs_dsp& dsp : m_dsp)
        dsp.release();
    state = 0;
}
