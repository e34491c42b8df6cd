// KvBass: the game's sound layer. Samples are loaded from memory (PCM WAV), played on
// channels with frequency, volume, pan and a loop flag, and mixed by a back end
// (KvBassBackend.h): the silent one keeps time only, the Windows one plays through the
// wave output. All calls come from one thread; the back end may mix on its own.
// Every call sets the error code BASS_ErrorGetCode answers (kBassOk on success).
#pragma once

#include <cstdint>

typedef std::uint32_t KvBassDword;
typedef int KvBassBool;           // 0 false, 1 true
typedef KvBassDword KvBassHandle; // samples and channels; 0 is no handle

// The version: high 16 bits major/minor (2.3), low 16 bits the layer's own revision.
const KvBassDword kBassVersion = 0x02030000u;

// BASS_Init flags.
const KvBassDword kBassInit3D = 4;
// Sample and channel flags.
const KvBassDword kBassLoop = 4;
const KvBassDword kBassVoiceManaged = 0x40;
const KvBassDword kBassOverrideLongest = 0x20000;
// KvBassInfo flags.
const KvBassDword kBassInfoEmulated = 0x20;

// Device numbers besides 0..n-1.
const int kBassDefaultDevice = -1;
const int kBassNoOutputDevice = -2; // accepted; the back end keeps time without output

// Error codes (ours).
enum KvBassError
{
    kBassOk = 0,
    kBassErrorHandle = 1,    // no such sample or channel
    kBassErrorFormat = 2,    // data the layer cannot read
    kBassErrorInit = 3,      // not initialised
    kBassErrorAlready = 4,   // initialised already
    kBassErrorDevice = 5,    // no such device
    kBassErrorDriver = 6,    // the back end could not open or start its output
    kBassErrorParameter = 7, // a value out of its range
    kBassErrorNoChannel = 8, // every channel of the sample is busy
    kBassErrorNotAvailable = 9
};

// Output information.
struct KvBassInfo
{
    KvBassDword flags;           // kBassInfoEmulated: no hardware mixing
    KvBassDword hardware_memory; // hardware memory, bytes
    KvBassDword hardware_free;
    KvBassDword free_slots; // free hardware sample slots
    KvBassDword free_3d_slots;
    KvBassDword min_rate; // sample rates the output takes
    KvBassDword max_rate;
    KvBassBool eax;
    double interface_version; // version of the system's sound interface
};

// A loaded sample.
struct KvBassSampleInfo
{
    KvBassDword rate;   // sample rate
    KvBassDword volume; // default volume 0..100
    int pan;            // default pan -100..100
    KvBassDword flags;
    KvBassDword length; // PCM data, bytes
    KvBassDword max;    // simultaneous playbacks
    KvBassDword channels;
    KvBassDword bits; // bits per sample (8 or 16)
};

// A channel; the flags are its third word.
struct KvBassChannelInfo
{
    KvBassDword rate;
    KvBassDword channels;
    KvBassDword flags;
    KvBassDword bits;
    KvBassHandle sample;
};

KvBassDword BASS_GetVersion();
int BASS_ErrorGetCode();

// The back end's devices from 0; null after the last one.
const char* BASS_GetDeviceDescription(KvBassDword device);
// device -2..n-1 (-1 the default); the window is passed to the back end unchanged; the
// class identifier is unused.
KvBassBool BASS_Init(int device, KvBassDword frequency, KvBassDword flags, void* window, const void* classId);
KvBassBool BASS_GetInfo(KvBassInfo* info);
KvBassBool BASS_Start();
KvBassBool BASS_Stop();
// Frees every sample and channel and closes the output.
KvBassBool BASS_Free();
// Master volume 0..100.
KvBassBool BASS_SetVolume(KvBassDword volume);

// Only memory is read (mem true): the data is copied. max 1..65535 channels; flags as above.
KvBassHandle BASS_SampleLoad(KvBassBool mem, const void* data, KvBassDword offset, KvBassDword length,
                             KvBassDword max, KvBassDword flags);
KvBassBool BASS_SampleGetInfo(KvBassHandle sample, KvBassSampleInfo* info);
// A channel of the sample: an idle one, a new one while fewer than max exist, else (with
// kBassOverrideLongest and onlyNew false) the one playing longest; 0 when none.
KvBassHandle BASS_SampleGetChannel(KvBassHandle sample, KvBassBool onlyNew);
KvBassBool BASS_SampleStop(KvBassHandle sample);
KvBassBool BASS_SampleFree(KvBassHandle sample);

// frequency -1 unchanged (0: the sample's), volume -1 unchanged or 0..100, pan -101
// unchanged or -100..100.
KvBassBool BASS_ChannelSetAttributes(KvBassHandle channel, int frequency, int volume, int pan);
KvBassBool BASS_ChannelGetAttributes(KvBassHandle channel, KvBassDword* frequency, KvBassDword* volume,
                                     int* pan);
KvBassBool BASS_ChannelGetInfo(KvBassHandle channel, KvBassChannelInfo* info);
KvBassBool BASS_ChannelSetFlags(KvBassHandle channel, KvBassDword flags);
KvBassBool BASS_ChannelPlay(KvBassHandle channel, KvBassBool restart);
// 1 while playing, 0 when stopped or ended.
KvBassDword BASS_ChannelIsActive(KvBassHandle channel);
KvBassBool BASS_ChannelStop(KvBassHandle channel);
// No DSP and no stream can be made through this layer: both answer false (handle error).
KvBassBool BASS_ChannelRemoveDSP(KvBassHandle channel, KvBassHandle dsp);
KvBassBool BASS_StreamFree(KvBassHandle stream);
