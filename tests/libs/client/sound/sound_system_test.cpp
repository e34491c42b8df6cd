/*
 * Exercises the sound classes on a silent back end, where time moves only when a test advances the
 * clock. A c_bs_main has to be started before a c_bs_sample can load, and playing the sample puts
 * a c_bs_channel into its slot, whose handle leads to the voice in the back end. The tests compare
 * the object's own values with that voice and read bass.ini and the logs for what the start
 * decided. SilentSound is declared first in each test, so it outlives the objects that use the
 * layer.
 */
#include "libs/client/sound/c_bs_channel.h"
#include "libs/client/sound/c_bs_main.h"
#include "libs/client/sound/c_bs_sample.h"
#include "tests/libs/client/sound/sound_test_support.h"

#include "libs/foundation/tables/QNVIniFile.h"

#include <doctest/doctest.h>

TEST_CASE("sound start writes bass.ini with its device keys")
{
    SilentSound sound({"Speakers", "Headset"});
    // Any address will do as the window: the test only compares the pointer that reaches the back
    // end.
    int window = 7;
    c_bs_main main;
    REQUIRE(main.init_default(&window) == 0);
    CHECK(main.is_initialized());
    CHECK(sound.backend.opened_device() == -1);
    CHECK(sound.backend.window() == &window);
    CHECK(main.device_count() == 2);
    CHECK(main.device_description(1) == std::string("Headset"));
    // No volume in the file: the layer's volume is left alone.
    CHECK(main.master_volume() == -1);
    CHECK(sound.backend.master_volume() == -1);
    CHECK((main.device_flags() & kBassInit3D) == 0);

    // The fallback "!" is not a value the start writes, so a missing key fails the comparison
    // instead of passing as a default.
    QNVIniFile ini;
    REQUIRE(ini.LoadFromFile("bass.ini"));
    CHECK(ini.ReadString("device", "3dcaps", "!") == "0");
    CHECK(ini.ReadString("device", "volume", "!") == "-1");
    CHECK(ini.ReadString("device", "Speakers", "!") == "0");
    CHECK(ini.ReadString("device", "Headset", "!") == "0");
    CHECK_FALSE(ini.KeyExists("init", "mp3"));

    CHECK(LogHolds("xni_debug.txt", "Init Bass version 0.515"));
    CHECK(LogHolds("xni_debug.txt", "1: <Headset>"));
    CHECK(LogHolds("xni_debug.txt", "Selecting device : -1"));
    CHECK(LogHolds("xni_debug.txt", "Sound system init ok"));
    CHECK(LogHolds("xni_debug.txt", "Hardware device : No"));
    CHECK_FALSE(LogHolds("xni_debug.txt", "setting the master volume"));

    main.release();
    CHECK_FALSE(main.is_initialized());
    CHECK(LogHolds("xni_debug.txt", "Releasing Sound Driver"));
    // A second start reads the file it wrote.
    CHECK(main.init(nullptr, 1, 44100, 0) == 0);
}

TEST_CASE("sound device override, range and ini switches")
{
    SilentSound sound({"A", "B", "C", "D"});
    {
        std::ofstream ini("bass.ini");
        ini << "[device]\nC=1\n3dcaps=1\nvolume=70\n";
    }
    c_bs_main main;
    // The entry C=1 ends the device list at C: A, B and C make a count of 3, and D gets no line in
    // the file. Index 3 is thus refused; the logged upper end is the count, itself excluded.
    CHECK(main.init(nullptr, 3, 44100, 0) == 10000);
    CHECK(main.device_count() == 3);
    CHECK_FALSE(main.is_initialized());
    CHECK(LogHolds("xni_error.txt", "illegal sound device selected 3 [-2..3]"));
    CHECK(LogHolds("xni_debug.txt", "2: <C> OVERRIDE"));
    CHECK_FALSE(LogHolds("bass.ini", "D="));

    struct Case
    {
        int device;
        int result;
    };
    // With three devices the accepted indexes run from -2 to 2; -3 and 4 lie outside on either
    // side.
    const Case cases[] = {{-3, 10000}, {-2, 0}, {-1, 0}, {2, 0}, {4, 10000}};
    for (const Case& c : cases)
    {
        CAPTURE(c.device);
        CHECK(main.init(nullptr, c.device, 44100, 0) == c.result);
        CHECK(main.is_initialized() == (c.result == 0));
        // Released after refused starts as well, so each case begins with the sound system off.
        main.release();
    }

    // This start takes both settings from the file: 3dcaps=1 sets the 3D flag and volume=70 goes
    // to the layer.
    REQUIRE(main.init(nullptr, -1, 44100, 0) == 0);
    CHECK((main.device_flags() & kBassInit3D) != 0);
    CHECK(sound.backend.master_volume() == 70);
    // A volume of -1 means "leave it alone" and succeeds without a change, while 101 is above the
    // range and is refused. The volume stays 70 both times.
    CHECK(main.set_master_volume(-1) == 0);
    CHECK(sound.backend.master_volume() == 70);
    CHECK(main.set_master_volume(101) == 10000);
    CHECK(main.master_volume() == 70);
}

TEST_CASE("sound without devices stays off")
{
    SilentSound sound(std::vector<std::string>{});
    c_bs_main main;
    // With an empty device list even the default device is refused.
    CHECK(main.init_default(nullptr) == 10000);
    CHECK_FALSE(main.is_initialized());
    CHECK(LogHolds("xni_error.txt", "no sound devices present"));
}

TEST_CASE("sound sample refuses to replay while audible")
{
    SilentSound sound;
    c_bs_main main;
    REQUIRE(main.init_default(nullptr) == 0);
    WriteSoundFile("data/menus/sounds/btn_click.wav", ShortClick());
    c_bs_sample sample;
    REQUIRE(sample.load("data/menus/sounds/btn_click.wav", nullptr, ".") == 0);
    // The length is in bytes: 100 ms at 8000 Hz are 800 samples of 2 bytes each, which makes 1600.
    CHECK(sample.info().length == 1600);
    CHECK(sample.channels().get_count() == 1);
    // Before the first play the slot is free: its access is logged and hands out the idle spare.
    CHECK_FALSE(sample.channels().is_used(0));
    CHECK(&sample.channels()[0] == &sample.channels().get_spare());
    CHECK(LogHolds("xni_error.txt",
                   "array element not registered c_xni_ascii_decal* c_bs_sample.m_channels[0]"));

    CHECK(sample.play(80, -30, 0) == 0);
    c_bs_channel* channel = &sample.channels()[0];
    REQUIRE(channel);
    CHECK(channel->volume() == 80);
    CHECK(channel->pan() == -30);
    // The voice is the back end's own record, so these checks show that volume and pan reached the
    // layer and not only the channel object.
    const KvBassVoice* voice = sound.backend.voice(channel->handle());
    REQUIRE(voice);
    CHECK(voice->volume == 80);
    CHECK(voice->pan == -30);
    CHECK_FALSE(voice->loop);

    // Half of the 0.1 s sound has passed, so it is still audible: a second play is refused with
    // -1, but its channel can still change volume.
    sound.clock.advance(0.05);
    CHECK(sample.play(80, 0, 0) == -1);
    CHECK(channel->set_volume(25) == 0);
    CHECK(sound.backend.voice(channel->handle())->volume == 25);

    // 0.05 and 0.06 s add up to 0.11 s, past the end of the 0.1 s sound. The next play first frees
    // the finished channel and then takes the slot again.
    sound.clock.advance(0.06);
    CHECK(channel->is_active() == 0);
    CHECK(sample.play_with_volume(60, 0) == 0);
    CHECK(LogHolds("xni_debug.txt", "Freed 1 channels"));
    // The slot was filled anew by that play, so the channel has to be fetched again.
    channel = &sample.channels()[0];
    // The pan left unchanged is the sample's own (centre).
    CHECK(channel->pan() == 0);
    CHECK(channel->volume() == 60);

    CHECK(sample.stop() == 0);
    CHECK(channel->is_active() == 0);
    // Unloading lets go of the channel that still held its slot.
    CHECK(channel->is_initialized());
    sample.unload();
    CHECK_FALSE(channel->is_initialized());
    // An unloaded sample answers 0 as well, so 0 alone does not prove that anything is heard.
    CHECK(sample.play(50, 0, 0) == 0);
}

TEST_CASE("sound looping sample stays active until stopped")
{
    SilentSound sound;
    c_bs_main main;
    REQUIRE(main.init_default(nullptr) == 0);
    WriteSoundFile("loop.wav", ShortClick());
    c_bs_sample sample;
    REQUIRE(sample.load("loop.wav", nullptr, ".") == 0);
    REQUIRE(sample.play(50, 0, 1) == 0);
    c_bs_channel* channel = &sample.channels()[0];
    KvBassChannelInfo info;
    REQUIRE(BASS_ChannelGetInfo(channel->handle(), &info));
    CHECK((info.flags & kBassLoop) != 0);
    // The sound lasts 0.1 s, so after 30 s only the loop can keep it active, and replaying is
    // still refused.
    sound.clock.advance(30.0);
    CHECK(channel->is_active() != 0);
    CHECK(sample.play(50, 0, 1) == -1);
    // Success is nonzero here, unlike the sample's own stop, which answers 0.
    CHECK(channel->stop() != 0);
    CHECK(channel->is_active() == 0);
    CHECK(sample.play(50, 0, 0) == 0);
}

TEST_CASE("sound sample load failures")
{
    SilentSound sound;
    c_bs_main main;
    REQUIRE(main.init_default(nullptr) == 0);
    c_bs_sample sample;
    // The two failures have different codes: 1000 when the file cannot be opened, 10000 when it
    // opens but holds no sound the layer can read.
    CHECK(sample.load("missing.wav", nullptr, ".") == 1000);
    CHECK(LogHolds("xni_error.txt", "error could not open sound file <missing.wav>"));
    WriteSoundFile("noise.wav", std::vector<unsigned char>(64, 'x'));
    CHECK(sample.load("noise.wav", nullptr, ".") == 10000);
    CHECK(LogHolds("xni_error.txt", "could not load mp3 (2) <noise.wav>"));
    CHECK_FALSE(sample.is_initialized());
    // After a failed load the sample stays usable as a silent one: play and stop answer 0.
    CHECK(sample.play(50, 0, 0) == 0);
    CHECK(sample.stop() == 0);

    // Unattached channels answer 0 without asking the layer.
    c_bs_channel channel;
    CHECK(channel.set_volume(40) == 0);
    CHECK(channel.is_active() == 0);
    CHECK(channel.stop() == 0);
    // The code is still that of the failed load; a layer call made by the channel in between could
    // have replaced it.
    CHECK(BASS_ErrorGetCode() == kBassErrorFormat);
}
