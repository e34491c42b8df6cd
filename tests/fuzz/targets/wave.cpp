// Sound files: the layer's WAV reader, then a sample loaded from the same bytes, played on
// the silent back end and freed.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/bass/KvBass.h"
#include "libs/bass/KvBassWave.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    KvBassWaveData wave;
    const bool read = KvBassReadWave(aData, aSize, wave);
    KV_FUZZ_SEED_REACHED(read && wave.length > 0);
    if (read)
    {
        // Everything the reader answers lies inside the input.
        if (wave.data < aData || wave.length > aSize - size_t(wave.data - aData) ||
            wave.format.frame_bytes() == 0)
            __builtin_trap();
    }
    static bool started = BASS_Init(-1, 44100, 0, nullptr, nullptr) && BASS_Start();
    if (!started)
        return 0;
    KvBassHandle sample = BASS_SampleLoad(1, aData, 0, KvBassDword(aSize), 1, kBassOverrideLongest);
    KV_FUZZ_SEED_REACHED(sample != 0);
    if (sample)
    {
        KvBassHandle channel = BASS_SampleGetChannel(sample, 0);
        BASS_ChannelSetAttributes(channel, -1, 50, -20);
        BASS_ChannelPlay(channel, 1);
        BASS_ChannelIsActive(channel);
        BASS_SampleFree(sample);
    }
    return 0;
}
