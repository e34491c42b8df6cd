// Sound files: the layer's WAV reader, then a sample loaded from the same bytes, played on
// the silent back end and freed; then the same bytes as the client's sound file found by name
// (scrambled, under a base folder), loaded and played by the sound system's sample.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/bass/KvBass.h"
#include "libs/bass/KvBassWave.h"
#include "libs/client/sound/c_bs_sample.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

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

    static const FuzzScratchFile sFile("sound.wav");
    {
        QNVXORFileStream file;
        KV_FUZZ_CHECK(file.OpenWrite(sFile.Path().c_str()));
        if (aSize > 0)
            KV_FUZZ_CHECK(file.Write(aData, static_cast<int>(aSize)));
    }
    const std::filesystem::path path(sFile.Path());
    c_bs_sample named;
    const int loaded =
        named.load(path.filename().string().c_str(), nullptr, path.parent_path().string().c_str());
    KV_FUZZ_CHECK(loaded == 0 || loaded == 10000);
    KV_FUZZ_CHECK((loaded == 0) == (sample != 0));
    if (loaded == 0)
    {
        named.play(80, 0, 0);
        named.play_with_volume(50, 1);
        named.stop();
    }
    return 0;
}
