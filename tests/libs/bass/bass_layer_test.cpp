/*
 * Checks the BASS_ calls on a back end that makes no sound and whose time moves only when a test
 * advances its clock, so playback lengths are tested without waiting. A playback test builds the
 * fixture, calls init(), loads a generated wave as a sample, takes a channel from it and plays
 * that. The BASS_ calls take no layer object: they share one global state, which the fixture
 * attaches to its back end and detaches again, so two fixtures must not be alive at once. The
 * remaining cases feed damaged waves to the loader and read back the tone generator's output.
 */
#include "libs/bass/KvBass.h"
#include "libs/bass/KvBassSilent.h"
#include "libs/bass/KvBassWave.h"
#include "libs/bass/KvBassWaveWriter.h"

#include <doctest/doctest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// The layer on a silent back end with a hand-driven clock, freed again at the end.
struct SilentLayer
{
    // Declared before the back end, which is handed its address: members are destroyed in reverse
    // order, so the clock outlives its user.
    KvBassManualClock clock;
    KvBassSilentBackend backend;

    explicit SilentLayer(std::vector<std::string> devices = {"Silent"})
        : backend(std::move(devices), &clock)
    {
        KvBassUseBackend(&backend);
    }
    ~SilentLayer()
    {
        // Freed while the back end is still attached. Both members are destroyed only after this
        // body, so the layer is detached before its back end goes.
        BASS_Free();
        KvBassUseBackend(nullptr);
    }
    bool init() { return BASS_Init(-1, 44100, 0, nullptr, nullptr) && BASS_Start(); }
};

// 100 ms at 8000 Hz, mono 16-bit: 1600 bytes.
std::vector<unsigned char> ShortTone()
{
    // 800 frames of two bytes. The returned vector is longer than those 1600 bytes, as the WAV
    // header stands in front of them.
    return KvBassToneWave(8000, 100, 1000.0, 0.5, false);
}

// The leading 1 marks the pointer as a wave in memory. With max at its default of 1 the sample has
// a single channel, so a test can run out of channels at once.
KvBassHandle LoadSample(const std::vector<unsigned char>& wave, KvBassDword max = 1,
                        KvBassDword flags = kBassOverrideLongest | kBassVoiceManaged)
{
    return BASS_SampleLoad(1, wave.data(), 0, KvBassDword(wave.size()), max, flags);
}
}

TEST_CASE("bass devices and initialisation")
{
    SilentLayer layer({"One", "Two"});
    // The high word holds the version, 2.3 here; the low word is left unchecked.
    CHECK((BASS_GetVersion() >> 16) == 0x0203);
    CHECK(BASS_GetDeviceDescription(0) == std::string("One"));
    CHECK(BASS_GetDeviceDescription(1) == std::string("Two"));
    CHECK(BASS_GetDeviceDescription(2) == nullptr);

    // Two devices make 0 and 1 the valid indexes, so 2 is the first past the end. Of the negative
    // values, -1 and -2 are accepted elsewhere in these tests and -3 is not.
    CHECK_FALSE(BASS_Init(2, 44100, 0, nullptr, nullptr));
    CHECK(BASS_ErrorGetCode() == kBassErrorDevice);
    CHECK_FALSE(BASS_Init(-3, 44100, 0, nullptr, nullptr));
    CHECK_FALSE(BASS_GetInfo(nullptr));
    // Both attempts above were refused, so the layer is still uninitialised, and that is the error
    // expected rather than one about the null pointer.
    CHECK(BASS_ErrorGetCode() == kBassErrorInit);

    // Only the address matters: it must reach the back end unchanged.
    int window = 0;
    REQUIRE(BASS_Init(-2, 44100, kBassInit3D, &window, nullptr));
    CHECK(layer.backend.window() == &window);
    CHECK_FALSE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    CHECK(BASS_ErrorGetCode() == kBassErrorAlready);
    KvBassInfo info;
    CHECK(BASS_GetInfo(&info));
    CHECK((info.flags & kBassInfoEmulated) != 0);
    CHECK(BASS_SetVolume(40));
    CHECK(layer.backend.master_volume() == 40);
    CHECK_FALSE(BASS_SetVolume(101));
    CHECK(BASS_Free());
    CHECK_FALSE(BASS_Free());
}

TEST_CASE("bass without devices refuses to start")
{
    // With no devices in the list, even -1, which init() relies on elsewhere, has nothing to open.
    SilentLayer layer(std::vector<std::string>{});
    CHECK(BASS_GetDeviceDescription(0) == nullptr);
    CHECK_FALSE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    CHECK(BASS_ErrorGetCode() == kBassErrorDevice);
}

TEST_CASE("bass sample playback keeps time")
{
    SilentLayer layer;
    REQUIRE(layer.init());
    std::vector<unsigned char> wave = ShortTone();
    KvBassHandle sample = LoadSample(wave);
    REQUIRE(sample != 0);
    KvBassSampleInfo info;
    REQUIRE(BASS_SampleGetInfo(sample, &info));
    CHECK(info.rate == 8000);
    CHECK(info.length == 1600);
    CHECK(info.max == 1);
    CHECK(info.channels == 1);
    CHECK(info.bits == 16);

    KvBassHandle channel = BASS_SampleGetChannel(sample, 0);
    REQUIRE(channel != 0);
    CHECK(BASS_ChannelIsActive(channel) == 0);
    CHECK(BASS_ChannelSetAttributes(channel, -1, 30, -40));
    REQUIRE(BASS_ChannelPlay(channel, 1));
    CHECK(BASS_ChannelIsActive(channel) == 1);
    // Looks behind the API: attributes set before the start must reach the back end's voice. The
    // frequency is the wave's own 8000 because -1 left it alone.
    const KvBassVoice* voice = layer.backend.voice(channel);
    REQUIRE(voice);
    CHECK(voice->volume == 30);
    CHECK(voice->pan == -40);
    CHECK(voice->frequency == 8000);

    // The one channel is busy: asked for a new one it refuses, otherwise the playing one
    // is taken over (the sample overrides its longest-playing channel).
    CHECK(BASS_SampleGetChannel(sample, 1) == 0);
    CHECK(BASS_ErrorGetCode() == kBassErrorNoChannel);

    // 800 frames at 8000 Hz last 100 ms, so the channel is active at 99 ms and over at 101 ms.
    layer.clock.advance(0.099);
    CHECK(BASS_ChannelIsActive(channel) == 1);
    layer.clock.advance(0.002);
    CHECK(BASS_ChannelIsActive(channel) == 0);

    // An idle channel comes back with the sample's defaults.
    CHECK(BASS_SampleGetChannel(sample, 0) == channel);
    // The starting values all differ from the expected ones, so a call that wrote nothing would be
    // noticed.
    KvBassDword frequency = 0, volume = 0;
    int pan = 1;
    CHECK(BASS_ChannelGetAttributes(channel, &frequency, &volume, &pan));
    CHECK(frequency == 8000);
    CHECK(volume == 100);
    CHECK(pan == 0);

    // Double the rate: half the time.
    CHECK(BASS_ChannelSetAttributes(channel, 16000, -1, -101));
    REQUIRE(BASS_ChannelPlay(channel, 1));
    // 800 frames at 16000 Hz take 50 ms, so 51 ms is just past the end.
    layer.clock.advance(0.051);
    CHECK(BASS_ChannelIsActive(channel) == 0);
}

TEST_CASE("bass looping channel plays until stopped")
{
    SilentLayer layer;
    REQUIRE(layer.init());
    std::vector<unsigned char> wave = ShortTone();
    KvBassHandle sample = LoadSample(wave);
    KvBassHandle channel = BASS_SampleGetChannel(sample, 0);
    KvBassChannelInfo info;
    REQUIRE(BASS_ChannelGetInfo(channel, &info));
    // Pins the structure's layout: the flags must stay its third KvBassDword.
    CHECK(reinterpret_cast<const KvBassDword*>(&info)[2] == info.flags);
    CHECK(BASS_ChannelSetFlags(channel, info.flags | kBassLoop));
    REQUIRE(BASS_ChannelPlay(channel, 1));
    // 600 times the wave's length.
    layer.clock.advance(60.0);
    CHECK(BASS_ChannelIsActive(channel) == 1);
    CHECK(BASS_ChannelStop(channel));
    CHECK(BASS_ChannelIsActive(channel) == 0);

    REQUIRE(BASS_ChannelPlay(channel, 1));
    CHECK(BASS_SampleStop(sample));
    CHECK(BASS_ChannelIsActive(channel) == 0);
    CHECK(BASS_SampleFree(sample));
    CHECK(BASS_ChannelIsActive(channel) == 0);
    // Freeing the sample also ends its channel's handle. The 0 above now means a failed call, not
    // an idle channel, and only the error code tells them apart.
    CHECK(BASS_ErrorGetCode() == kBassErrorHandle);
}

TEST_CASE("bass attributes out of range are refused")
{
    SilentLayer layer;
    REQUIRE(layer.init());
    std::vector<unsigned char> wave = ShortTone();
    KvBassHandle channel = BASS_SampleGetChannel(LoadSample(wave), 0);
    struct Case
    {
        int frequency, volume, pan;
        bool accepted;
    };
    // Volume runs from 0 to 100 and pan from -100 to 100. The value just below each range, -1 and
    // -101, means "leave as it is", and one step further is refused. A frequency of 0 is accepted,
    // but 50 is too low.
    const Case cases[] = {{-1, 0, -100, true},  {-1, 100, 100, true},  {-1, -1, -101, true},
                          {0, -1, -101, true},  {-1, 101, 0, false},   {-1, -2, 0, false},
                          {-1, 50, 101, false}, {-1, 50, -102, false}, {50, 50, 0, false}};
    for (const Case& c : cases)
    {
        CAPTURE(c.frequency);
        CAPTURE(c.volume);
        CAPTURE(c.pan);
        CHECK(bool(BASS_ChannelSetAttributes(channel, c.frequency, c.volume, c.pan)) == c.accepted);
    }
    CHECK_FALSE(BASS_ChannelSetAttributes(channel + 1000, -1, 50, 0));
}

TEST_CASE("bass refuses data that is no PCM WAV")
{
    SilentLayer layer;
    REQUIRE(layer.init());
    std::vector<unsigned char> wave = ShortTone();
    // The offsets follow the generated header: format tag at 20, bits per sample at 34, data chunk
    // from 36. A cut at 40 therefore keeps that chunk's name but loses its size, and 11 bytes are
    // one short of the RIFF header.
    std::vector<std::vector<unsigned char>> bad;
    bad.push_back(std::vector<unsigned char>(wave.begin(), wave.begin() + 40)); // data chunk cut
    bad.push_back(wave);
    bad.back()[20] = 3; // not PCM
    bad.push_back(wave);
    bad.back()[34] = 12; // 12-bit
    bad.push_back(wave);
    bad.back()[16] = 0xff; // "fmt " chunk larger than the file
    bad.push_back(std::vector<unsigned char>(wave.begin(), wave.begin() + 11));
    for (const auto& bytes : bad)
    {
        CHECK(LoadSample(bytes) == 0);
        CHECK(BASS_ErrorGetCode() == kBassErrorFormat);
    }
    CHECK(BASS_SampleLoad(0, wave.data(), 0, KvBassDword(wave.size()), 1, 0) == 0);
    // A sample needs at least one channel, so a maximum of 0 is refused even for a good wave.
    CHECK(LoadSample(wave, 0) == 0);
    // A larger RIFF size than the buffer holds is cut to the buffer.
    std::vector<unsigned char> odd = wave;
    odd[4] = 0xff;
    odd[5] = 0xff;
    CHECK(LoadSample(odd) != 0);
}

TEST_CASE("bass refuses a RIFF size near 4 GiB in every build")
{
    // Sizes whose sum with the header wraps in a 32-bit build: the walk must stay inside
    // the buffer and the claimed 1 MiB data chunk (16 bytes present) must be refused.
    SilentLayer layer;
    REQUIRE(layer.init());
    for (const char* name : {"regression-riff-size-wraps-32bit.wav", "regression-riff-size-wraps-32bit-data.wav"})
    {
        CAPTURE(name);
        std::ifstream file(std::string(KV_FUZZ_CORPUS "/wave/") + name, std::ios::binary);
        REQUIRE(file);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
        // Long enough for a RIFF header, so the refusal below cannot come merely from a file that
        // is too short.
        REQUIRE(bytes.size() >= 12);
        KvBassWaveData wave;
        CHECK_FALSE(KvBassReadWave(bytes.data(), bytes.size(), wave));
        CHECK(LoadSample(bytes) == 0);
        CHECK(BASS_ErrorGetCode() == kBassErrorFormat);
    }
}

TEST_CASE("bass tone generator writes a readable wave")
{
    std::vector<unsigned char> wave = KvBassToneWave(44100, 10, 1000.0, 1.0, true);
    KvBassWaveData data;
    REQUIRE(KvBassReadWave(wave.data(), wave.size(), data));
    CHECK(data.format.rate == 44100);
    // 10 ms at 44100 Hz are 441 frames of two bytes each.
    CHECK(data.length == 441 * 2);
    // Zero crossings upward: one per period, ten periods in 10 ms.
    const unsigned char* p = data.data;
    int rises = 0;
    for (unsigned i = 1; i < data.length / 2; ++i)
    {
        // Joins two little-endian bytes; the cast restores the sign, so FF FF gives 65535 and then
        // -1.
        int before = std::int16_t(p[2 * i - 2] | p[2 * i - 1] << 8);
        int now = std::int16_t(p[2 * i] | p[2 * i + 1] << 8);
        if (before < 0 && now >= 0)
            ++rises;
    }
    // A rise needs a sample before it, so one at the very start goes uncounted: ten periods may
    // give nine.
    CHECK(rises >= 9);
    CHECK(rises <= 10);
}
