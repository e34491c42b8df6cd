/*
 * Passes the match's sound calls on to a sound manager that may be absent, in which case starts
 * and lengths answer -1 and the other calls do nothing. Adding a sample records its file name
 * under the manager's index, and both ways of playing go through one helper that looks the name up
 * for the listener.
 */
#include "libs/client/match_app/state/game_sound_output.h"

#include "libs/client/sound_manager/c_sound_manager.h"

int game_sound_output::add_sample(const char* file_name)
{
    const int index = m_manager && file_name ? m_manager->add_sample(QNVString(file_name)) : -1;
    if (index >= 0)
        m_files[index] = file_name;
    return index;
}

int game_sound_output::started(int index, int channel)
{
    const auto file = m_files.find(index);
    // A failed start (negative channel) or an index not added here is not reported; the channel
    // still goes back unchanged.
    if (channel >= 0 && m_listener && file != m_files.end())
        m_listener(file->second.c_str());
    return channel;
}

float game_sound_output::sample_length(int index)
{
    c_bs_sample* sample = m_manager ? m_manager->get_sample(index) : nullptr;
    if (!sample)
        return -1.0f;
    const KvBassSampleInfo& info = sample->info();
    const double bytes_per_second = double(info.rate) * double(info.channels) * double(info.bits / 8);
    // At 44100 samples a second, 2 channels and 16 bits, a second takes 176400 bytes, so a length
    // of 352800 gives 2.0. The test avoids dividing by zero when a format field is 0.
    return bytes_per_second > 0.0 ? float(double(info.length) / bytes_per_second) : -1.0f;
}

int game_sound_output::play(int index)
{
    return started(index, m_manager ? m_manager->play(index) : -1);
}

int game_sound_output::play_with_volume(int index, float volume_percent, bool loop)
{
    // The cast drops the fraction: 62.7 percent is passed as 62.
    return started(index, m_manager ? m_manager->play_with_volume(index, int(volume_percent), loop) : -1);
}

void game_sound_output::set_channel_volume(int index, int channel, float volume_percent)
{
    if (m_manager)
        m_manager->set_channel_volume(index, channel, int(volume_percent));
}

void game_sound_output::stop_channel(int index, int channel)
{
    if (m_manager)
        m_manager->stop_channel(index, channel);
}

void game_sound_output::stop_sample(int index)
{
    if (m_manager)
        m_manager->stop_sample(index);
}
