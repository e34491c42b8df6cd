// The sound layer's samples and channels; the output is the installed back end's.
#include "libs/bass/KvBass.h"

#include "libs/bass/KvBassBackend.h"
#include "libs/bass/KvBassSilent.h"

#include <map>
#include <vector>

namespace
{
// A loaded sound. It owns its wave data, and voices given to the back end point into that data, so
// its channels must be halted before it goes. The info holds the values a channel starts with.
struct Sample
{
    std::vector<unsigned char> data;
    KvBassPcmFormat format;
    KvBassSampleInfo info;
    std::vector<KvBassHandle> channels; // oldest first
};

// One playback of a sample. Its sample must stay in the layer's map as long as the channel exists,
// because the lookups by sample handle do not test for a missing one.
struct Channel
{
    KvBassHandle sample = 0;
    KvBassDword frequency = 0;
    int volume = 100;
    int pan = 0;
    KvBassDword flags = 0;
    unsigned long long started = 0; // play order, for overriding the longest-playing one
};

// The state shared by all calls. Samples exist only while open is set: loading demands it and
// BASS_Free drops them. A function that has found a sample or channel may therefore use open
// without testing it.
struct Layer
{
    KvBassBackend* installed = nullptr;
    KvBassBackend* open = nullptr; // the back end between BASS_Init and BASS_Free
    int error = kBassOk;
    std::map<KvBassHandle, Sample> samples;
    std::map<KvBassHandle, Channel> channels;
    // Samples and channels draw from this one counter, so a number does not name both a sample and
    // a channel until the counter wraps.
    KvBassHandle next = 1;
    unsigned long long plays = 0;
};

Layer& TheLayer()
{
    static Layer layer;
    return layer;
}

// The silent back end steps in when none is installed, so callers get a usable reference in either
// case.
KvBassBackend& ChosenBackend()
{
    static KvBassSilentBackend silent;
    Layer& layer = TheLayer();
    return layer.installed ? *layer.installed : silent;
}

// The 0 returned here also serves as the failure value of functions that return a handle, a count
// or a state.
KvBassBool Fail(int code)
{
    TheLayer().error = code;
    return 0;
}

KvBassBool Succeed()
{
    TheLayer().error = kBassOk;
    return 1;
}

KvBassHandle NewHandle()
{
    Layer& layer = TheLayer();
    KvBassHandle handle = layer.next++;
    // When the counter wraps, 0 is skipped, because callers read 0 as failure.
    if (layer.next == 0)
        layer.next = 1;
    return handle;
}

Sample* FindSample(KvBassHandle handle)
{
    Layer& layer = TheLayer();
    auto found = layer.samples.find(handle);
    return found == layer.samples.end() ? nullptr : &found->second;
}

// The pointer stays good while other channels are added, since map entries do not move; erasing
// this channel ends it.
Channel* FindChannel(KvBassHandle handle)
{
    Layer& layer = TheLayer();
    auto found = layer.channels.find(handle);
    return found == layer.channels.end() ? nullptr : &found->second;
}

KvBassVoice VoiceOf(const Channel& channel)
{
    const Sample& sample = TheLayer().samples[channel.sample];
    KvBassVoice voice;
    // Points into the sample's own data without a copy.
    voice.data = sample.data.data();
    voice.length = KvBassDword(sample.data.size());
    voice.format = sample.format;
    voice.frequency = channel.frequency;
    voice.volume = channel.volume;
    voice.pan = channel.pan;
    voice.loop = (channel.flags & kBassLoop) != 0;
    return voice;
}

// Puts a channel back to the sample's values, so attributes set for an earlier sound do not carry
// over to the next one.
void ResetChannel(Channel& channel, const Sample& sample)
{
    channel.frequency = sample.info.rate;
    channel.volume = int(sample.info.volume);
    channel.pan = sample.info.pan;
    channel.flags = sample.info.flags;
}

void FreeSampleChannels(Sample& sample)
{
    Layer& layer = TheLayer();
    for (KvBassHandle handle : sample.channels)
    {
        // Halted before the record goes, while the sample data behind the voice still exists. The
        // caller removes the sample itself.
        if (layer.open)
            layer.open->halt(handle);
        layer.channels.erase(handle);
    }
    sample.channels.clear();
}
}

bool KvBassUseBackend(KvBassBackend* backend)
{
    Layer& layer = TheLayer();
    // Refused while a back end is open, so the installed one cannot change in the middle of a
    // session. Null brings the silent one back.
    if (layer.open)
        return false;
    layer.installed = backend;
    return true;
}

KvBassDword BASS_GetVersion()
{
    return kBassVersion;
}

int BASS_ErrorGetCode()
{
    return TheLayer().error;
}

const char* BASS_GetDeviceDescription(KvBassDword device)
{
    const char* text = ChosenBackend().device_description(device);
    if (!text)
        Fail(kBassErrorDevice);
    else
        Succeed();
    return text;
}

KvBassBool BASS_Init(int device, KvBassDword frequency, KvBassDword, void* window, const void*)
{
    Layer& layer = TheLayer();
    if (layer.open)
        return Fail(kBassErrorAlready);
    KvBassBackend& backend = ChosenBackend();
    // Negative device numbers from kBassNoOutputDevice upward skip the first description test, but
    // a back end that describes no device 0 is refused for them too.
    if (device < kBassNoOutputDevice || (device >= 0 && !backend.device_description(KvBassDword(device))) ||
        !backend.device_description(0))
        return Fail(kBassErrorDevice);
    if (frequency < 1000 || frequency > 192000)
        return Fail(kBassErrorParameter);
    if (!backend.open(device, frequency, window))
        return Fail(kBassErrorDriver);
    // Set only after the back end has opened; a failed attempt leaves the layer closed, and
    // BASS_Init can be called again.
    layer.open = &backend;
    return Succeed();
}

KvBassBool BASS_GetInfo(KvBassInfo* info)
{
    Layer& layer = TheLayer();
    if (!layer.open)
        return Fail(kBassErrorInit);
    if (!info)
        return Fail(kBassErrorParameter);
    layer.open->describe(*info);
    return Succeed();
}

KvBassBool BASS_Start()
{
    Layer& layer = TheLayer();
    if (!layer.open)
        return Fail(kBassErrorInit);
    return layer.open->start() ? Succeed() : Fail(kBassErrorDriver);
}

KvBassBool BASS_Stop()
{
    Layer& layer = TheLayer();
    if (!layer.open)
        return Fail(kBassErrorInit);
    return layer.open->stop() ? Succeed() : Fail(kBassErrorDriver);
}

KvBassBool BASS_Free()
{
    Layer& layer = TheLayer();
    if (!layer.open)
        return Fail(kBassErrorInit);
    // Channels are halted while the back end is still open, then the samples go, then it closes.
    // The handle counter runs on, so handles from before do not at once name new sounds after the
    // next BASS_Init.
    for (auto& sample : layer.samples)
        FreeSampleChannels(sample.second);
    layer.samples.clear();
    layer.channels.clear();
    layer.open->close();
    layer.open = nullptr;
    return Succeed();
}

KvBassBool BASS_SetVolume(KvBassDword volume)
{
    Layer& layer = TheLayer();
    if (!layer.open)
        return Fail(kBassErrorInit);
    if (volume > 100)
        return Fail(kBassErrorParameter);
    layer.open->set_master_volume(int(volume));
    return Succeed();
}

KvBassHandle BASS_SampleLoad(KvBassBool mem, const void* data, KvBassDword offset, KvBassDword length,
                             KvBassDword max, KvBassDword flags)
{
    Layer& layer = TheLayer();
    if (!layer.open)
        return Fail(kBassErrorInit);
    if (!mem)
        return Fail(kBassErrorNotAvailable);
    if (!data || max < 1 || max > 65535)
        return Fail(kBassErrorParameter);
    KvBassWaveData wave;
    if (!KvBassReadWave(static_cast<const unsigned char*>(data) + offset, length, wave))
        return Fail(kBassErrorFormat);

    // A handle is taken only after the wave has been read, so a failed load leaves no entry
    // behind.
    KvBassHandle handle = NewHandle();
    Sample& sample = layer.samples[handle];
    // The wave data is copied, so the sample does not depend on the caller's memory after the
    // return.
    sample.data.assign(wave.data, wave.data + wave.length);
    sample.format = wave.format;
    sample.info = KvBassSampleInfo();
    sample.info.rate = wave.format.rate;
    sample.info.volume = 100;
    sample.info.pan = 0;
    sample.info.flags = flags;
    sample.info.length = wave.length;
    sample.info.max = max;
    sample.info.channels = wave.format.channels;
    sample.info.bits = wave.format.bits;
    Succeed();
    return handle;
}

KvBassBool BASS_SampleGetInfo(KvBassHandle handle, KvBassSampleInfo* info)
{
    Sample* sample = FindSample(handle);
    if (!sample)
        return Fail(kBassErrorHandle);
    if (!info)
        return Fail(kBassErrorParameter);
    *info = sample->info;
    return Succeed();
}

// Looks for a channel in three steps: an idle one, a new one while there are fewer than max, and
// last the longest-playing one if the sample's flags allow it. With onlyNew just the second step
// is open.
KvBassHandle BASS_SampleGetChannel(KvBassHandle handle, KvBassBool onlyNew)
{
    Layer& layer = TheLayer();
    Sample* sample = FindSample(handle);
    if (!sample)
        return Fail(kBassErrorHandle);
    if (!onlyNew)
    {
        for (KvBassHandle existing : sample->channels)
        {
            // A channel handed out but not yet played is idle too, so two calls without a play
            // between them can return the same handle.
            if (!layer.open->is_playing(existing))
            {
                ResetChannel(layer.channels[existing], *sample);
                Succeed();
                return existing;
            }
        }
    }
    if (sample->channels.size() < sample->info.max)
    {
        KvBassHandle channel = NewHandle();
        Channel& record = layer.channels[channel];
        record.sample = handle;
        ResetChannel(record, *sample);
        sample->channels.push_back(channel);
        Succeed();
        return channel;
    }
    if (onlyNew || !(sample->info.flags & kBassOverrideLongest))
        return Fail(kBassErrorNoChannel);
    KvBassHandle longest = sample->channels.front();
    // The lowest play number marks the longest-playing channel: with numbers 5 and 7, the one with
    // 5 is taken. Playing a channel again gives it a new number, so the order of creation does not
    // decide.
    for (KvBassHandle existing : sample->channels)
        if (layer.channels[existing].started < layer.channels[longest].started)
            longest = existing;
    // The handle stays the same, so whoever held it for the old sound now refers to the new one.
    layer.open->halt(longest);
    ResetChannel(layer.channels[longest], *sample);
    Succeed();
    return longest;
}

KvBassBool BASS_SampleStop(KvBassHandle handle)
{
    Sample* sample = FindSample(handle);
    if (!sample)
        return Fail(kBassErrorHandle);
    // Halts the sound but keeps the channels, which BASS_SampleGetChannel can then hand out again.
    for (KvBassHandle channel : sample->channels)
        TheLayer().open->halt(channel);
    return Succeed();
}

KvBassBool BASS_SampleFree(KvBassHandle handle)
{
    Sample* sample = FindSample(handle);
    if (!sample)
        return Fail(kBassErrorHandle);
    // Has to come before the erase, because the list of channels is part of the sample.
    FreeSampleChannels(*sample);
    TheLayer().samples.erase(handle);
    return Succeed();
}

KvBassBool BASS_ChannelSetAttributes(KvBassHandle handle, int frequency, int volume, int pan)
{
    Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(kBassErrorHandle);
    // All three values are tested before one is stored, so a refused call changes nothing. The
    // values -1, -1 and -101 mean leave as it is, and frequency 0 goes back to the sample's rate.
    // For example, 0, -1, 50 restores the rate, keeps the volume and sets pan to 50.
    if ((frequency != -1 && frequency != 0 && (frequency < 100 || frequency > 192000)) || volume < -1 ||
        volume > 100 || (pan != -101 && (pan < -100 || pan > 100)))
        return Fail(kBassErrorParameter);
    if (frequency == 0)
        channel->frequency = TheLayer().samples[channel->sample].info.rate;
    else if (frequency > 0)
        channel->frequency = KvBassDword(frequency);
    if (volume >= 0)
        channel->volume = volume;
    if (pan != -101)
        channel->pan = pan;
    TheLayer().open->update(handle, VoiceOf(*channel));
    return Succeed();
}

KvBassBool BASS_ChannelGetAttributes(KvBassHandle handle, KvBassDword* frequency, KvBassDword* volume,
                                     int* pan)
{
    Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(kBassErrorHandle);
    if (frequency)
        *frequency = channel->frequency;
    if (volume)
        *volume = KvBassDword(channel->volume);
    if (pan)
        *pan = channel->pan;
    return Succeed();
}

KvBassBool BASS_ChannelGetInfo(KvBassHandle handle, KvBassChannelInfo* info)
{
    Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(kBassErrorHandle);
    if (!info)
        return Fail(kBassErrorParameter);
    const Sample& sample = TheLayer().samples[channel->sample];
    // The channel's current frequency, which differs from the sample's rate once it has been set.
    info->rate = channel->frequency;
    info->channels = sample.format.channels;
    info->flags = channel->flags;
    info->bits = sample.format.bits;
    info->sample = channel->sample;
    return Succeed();
}

KvBassBool BASS_ChannelSetFlags(KvBassHandle handle, KvBassDword flags)
{
    Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(kBassErrorHandle);
    // Replaces the whole set: a caller that wants to keep looping has to pass that flag again.
    channel->flags = flags;
    TheLayer().open->update(handle, VoiceOf(*channel));
    return Succeed();
}

KvBassBool BASS_ChannelPlay(KvBassHandle handle, KvBassBool restart)
{
    Layer& layer = TheLayer();
    Channel* channel = FindChannel(handle);
    if (!channel)
        return Fail(kBassErrorHandle);
    // Without restart, a playing channel is left alone and keeps its play number, so its age for
    // overriding does not change.
    if (!restart && layer.open->is_playing(handle))
        return Succeed();
    if (!layer.open->play(handle, VoiceOf(*channel)))
        return Fail(kBassErrorDriver);
    // Numbered only after the back end has accepted the voice; a failed play does not make the
    // channel look younger.
    channel->started = ++layer.plays;
    return Succeed();
}

KvBassDword BASS_ChannelIsActive(KvBassHandle handle)
{
    // An unknown handle and an idle channel both give 0; the error code tells them apart.
    if (!FindChannel(handle))
        return Fail(kBassErrorHandle);
    Succeed();
    return TheLayer().open->is_playing(handle) ? 1 : 0;
}

KvBassBool BASS_ChannelStop(KvBassHandle handle)
{
    if (!FindChannel(handle))
        return Fail(kBassErrorHandle);
    TheLayer().open->halt(handle);
    return Succeed();
}

KvBassBool BASS_ChannelRemoveDSP(KvBassHandle, KvBassHandle)
{
    return Fail(kBassErrorHandle);
}

// Fails for every handle, since the handles given out here belong to samples and channels.
KvBassBool BASS_StreamFree(KvBassHandle)
{
    return Fail(kBassErrorHandle);
}
