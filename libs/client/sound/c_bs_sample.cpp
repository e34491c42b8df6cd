/*
 * Loads one sound file into memory, hands it to the sound layer and plays it on a single channel.
 * load must succeed before play or stop has any effect, and it unloads the previous sound first.
 * The one-slot array m_channels tells whether the channel is still busy: play takes the slot, and
 * a later play gives it back once the channel has stopped.
 */
#include "libs/client/sound/c_bs_sample.h"

#include "libs/foundation/pack/QNVOpenFile.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/system/QNVResult.h"

#include <memory>

c_bs_sample::c_bs_sample()
    : m_handle(0)
    , m_info()
{
    name = "c_bs_sample";
    m_channels.set_names("c_bs_sample.m_channels", "c_xni_ascii_decal*");
}

c_bs_sample::~c_bs_sample()
{
    unload();
}

// The old sample goes before the new file is opened, so a file that cannot be opened or that the
// layer refuses leaves the object empty.
int c_bs_sample::load(const QNVString& file_name, QNVPackFile* pack, const QNVString& base_folder)
{
    QNVMemoryStream memory;
    unload();
    std::unique_ptr<QNVStream> file(QNVOpenFile(file_name, pack, base_folder, true));
    if (!file)
    {
        error_msg(" %s(%d) : error could not open sound file <%s>\n", __FILE__, __LINE__, file_name.c_str());
        return 1000;
    }
    memory.CopyFrom(file.get());
    memory.Seek(0);
    // The first 1 says that the data lies in memory; the second is the channel limit and matches
    // the single slot allocated below.
    m_handle = BASS_SampleLoad(1, memory.Buffer(), 0, KvBassDword(memory.Size()), 1,
                               kBassOverrideLongest | kBassVoiceManaged);
    if (!m_handle)
    {
        error_msg(" %s(%d) : error : could not load mp3 (%d) <%s>\n", __FILE__, __LINE__, BASS_ErrorGetCode(),
                  file_name.c_str());
        return kFailure;
    }
    m_file_name = file_name;
    m_channels.alloc(1, false);
    // Set before the info query, so a sample whose query fails still counts as loaded and unload
    // frees its handle.
    state = 1;
    if (!BASS_SampleGetInfo(m_handle, &m_info))
    {
        error_msg(" %s(%d) : error : failed to get sample <%s> info\n", __FILE__, __LINE__,
                  file_name.c_str());
        return kFailure;
    }
    return 0;
}

int c_bs_sample::play(int volume, int pan, int loop)
{
    if (!is_initialized())
        return 0;
    // Nothing reports the end of a sound, so finished channels are collected here; without this
    // the only slot would stay taken after the first play.
    int freed = 0;
    for (int i = 0; i < m_channels.get_count(); ++i)
    {
        if (m_channels.is_used(i) && m_channels[i].is_active() == 0)
        {
            m_channels[i].release();
            m_channels.free(i);
            ++freed;
        }
    }
    debug_msg("Freed %d channels\n", freed);

    int slot = m_channels.get_free();
    debug_msg("Sample channel inits #%d\n", slot);
    if (slot < 0)
        return -1;

    // Keeps the source line of the first step that failed, so the single error message below can
    // name it; 0 means that all went well.
    int line = 0;
    KvBassHandle channel = BASS_SampleGetChannel(m_handle, 0);
    if (!channel)
        line = __LINE__;
    else if (!BASS_ChannelSetAttributes(channel, -1, volume, pan))
        line = __LINE__;
    else if (loop)
    {
        KvBassChannelInfo info;
        if (!BASS_ChannelGetInfo(channel, &info))
            line = __LINE__;
        else if (!BASS_ChannelSetFlags(channel, info.flags | kBassLoop))
            line = __LINE__;
    }
    if (!line && !BASS_ChannelPlay(channel, 1))
        line = __LINE__;
    if (line)
    {
        error_msg(" %s(%d) : error : could not play <%s>\n", __FILE__, line, m_file_name.c_str());
        return kFailure; // the slot stays taken until the next play finds its channel stopped
    }
    m_channels[slot].attach(channel);
    return slot;
}

int c_bs_sample::play_with_volume(int volume, int loop)
{
    // A pan of -101 lies outside BASS's range of -100 to 100 and leaves the channel's pan as it
    // is.
    return play(volume, -101, loop);
}

// The slot is not given back here; the next play finds the channel stopped and frees it.
int c_bs_sample::stop()
{
    if (!is_initialized())
        return 0;
    if (!BASS_SampleStop(m_handle))
    {
        error_msg(" %s(%d) : error : stopping sample\n", __FILE__, __LINE__);
        return kFailure;
    }
    return 0;
}

void c_bs_sample::unload()
{
    if (!is_initialized())
        return;
    state = 0;
    // The array keeps its elements past its release: the channels still in use let go of
    // their layer channels and DSPs here, before the sample that owns them is freed.
    for (int i = 0; i < m_channels.get_count(); ++i)
        if (m_channels.is_used(i))
            m_channels[i].release();
    m_channels.release();
    if (m_handle)
    {
        BASS_SampleFree(m_handle);
        m_handle = 0;
    }
}
