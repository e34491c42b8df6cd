/*
 * Drives c_sound_manager through start, playing, switching and release on the silent back end,
 * with the menu sounds served from a resource pack. The registry is redirected first, then the
 * back end and the pack are set up, and the manager comes last, so it is destroyed while the
 * others still stand. Its init reads the sound switch from m3d_app.ini, so a test writes that file
 * beforehand. What a play did is read from the sample's first channel or from the back end's
 * voice.
 */
#include "libs/client/sound_manager/c_sound_manager.h"
#include "tests/libs/client/sound_manager/private_current_user.h"
#include "tests/libs/client/sound/sound_test_support.h"

#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/pack/QNVPackWriter.h"
#include "tools/assetforge/MenuSounds.h"

#include <doctest/doctest.h>

#include <filesystem>

namespace
{
// The nine menu sounds of the sound forge, in a resource pack the engine's
// file access opens (closed again at the end).
struct MenuSoundPack
{
    // Stores each wave under the manager's own name for that number, so the sample numbers and the
    // forge's numbers must agree. The pack has to be open before init, which loads the sounds from
    // it.
    MenuSoundPack()
    {
        QNVPackWriter writer;
        for (int i = 0; i < c_sound_manager::menu_sound_count; ++i)
        {
            std::vector<unsigned char> wave = MenuSoundWave(i);
            writer.AddData(c_sound_manager::menu_sounds[i], wave.data(), int(wave.size()));
        }
        REQUIRE(writer.Write("sounds.dat", true));
        REQUIRE(NiFile::OpenPack("sounds.dat", ".", nullptr));
    }
    // The open pack is held by NiFile and not by this object, so it has to be closed here before
    // another test opens its own.
    ~MenuSoundPack() { NiFile::ClosePack(); }
};

// Replaces the whole file. The value is text, so a test can also write something that is not a
// number, and the file is closed on return, ready for init.
void WriteSoundSwitch(const char* value)
{
    std::ofstream ini("m3d_app.ini");
    ini << "[Sound]\non=" << value << "\n";
}

// Asks is_used first, because reading a free slot logs an error and hands out the idle spare. The
// answer -1 keeps "no channel" apart from a channel playing at volume 0.
int ChannelVolume(c_sound_manager& manager, int number)
{
    T_ARRAY<c_bs_channel>& channels = manager.get_sample(number)->channels();
    return channels.is_used(0) ? channels[0].volume() : -1;
}
}

TEST_CASE("sound manager loads the menu sounds and plays a click")
{
    PrivateCurrentUser registry;
    SilentSound sound;
    MenuSoundPack pack;
    c_sound_manager manager;
    REQUIRE(manager.init() == 0);
    CHECK(manager.sound_on());
    CHECK(std::filesystem::exists("bass.ini"));
    REQUIRE(manager.sample_count() == 9);
    for (int i = 0; i < 9; ++i)
    {
        CAPTURE(i);
        CHECK(manager.get_sample(i)->is_initialized());
    }

    CHECK(manager.play(0) == 0);
    // The refusal counts per sample: sample 0 is still audible, while sample 1 can start beside
    // it.
    CHECK(manager.play(0) == -1);
    CHECK(manager.play(1) == 0);
    sound.clock.advance(0.2);
    CHECK(manager.play(0) == 0);
    // A plain play uses the effects volume as it stands, here the default of 50.
    CHECK(ChannelVolume(manager, 0) == 50);

    // The nine samples have the numbers 0 to 8, so 9 and -1 are out of range.
    CHECK(manager.play(9) == -1);
    CHECK(manager.play(-1) == -1);
    CHECK(manager.get_sample(9) == nullptr);
    // Names are compared without regard to case, so this finds sample 0 and adds no second entry.
    CHECK(manager.add_sample("DATA/MENUS/SOUNDS/BTN_CLICK.WAV") == 0);
    CHECK(manager.sample_count() == 9);

    // A missing file still gets its number; it plays nothing.
    CHECK(manager.add_sample("data/game/sounds/missing.wav") == 9);
    CHECK(manager.play(9) == 0);
    CHECK_FALSE(manager.get_sample(9)->is_initialized());

    CHECK(manager.release(0) == 1);
    CHECK_FALSE(manager.sound_system().is_initialized());
    CHECK(manager.sample_count() == 0);
    // Nothing is left to release, so the answer is 0, whereas release(1) answers 1 even now.
    CHECK(manager.release(0) == 0);
    CHECK(manager.release(1) == 1);
}

TEST_CASE("sound manager volumes, pan and channels")
{
    PrivateCurrentUser registry;
    SilentSound sound;
    MenuSoundPack pack;
    c_sound_manager manager;
    REQUIRE(manager.init() == 0);

    struct Case
    {
        int effects, percent, volume;
    };
    // The percentage scales the effects volume and the fraction is dropped: 35 * 50 / 100 = 17.5
    // gives 17.
    const Case cases[] = {{80, 50, 40}, {35, 50, 17}, {50, 100, 50}, {100, 0, 0}};
    for (const Case& c : cases)
    {
        CAPTURE(c.effects);
        CAPTURE(c.percent);
        manager.set_effects_volume(c.effects);
        REQUIRE(manager.play_with_volume(3, c.percent, false) == 0);
        CHECK(ChannelVolume(manager, 3) == c.volume);
        // Without the stop, the next round's play would be refused because the sample is still
        // audible.
        manager.stop_sample(3);
    }

    manager.set_effects_volume(60);
    REQUIRE(manager.play_with_pan(4, 50, true, 70) == 0);
    c_bs_channel* channel = &manager.get_sample(4)->channels()[0];
    const KvBassVoice* voice = sound.backend.voice(channel->handle());
    REQUIRE(voice);
    // 50 percent of the effects volume 60 is 30.
    CHECK(voice->volume == 30);
    CHECK(voice->pan == 70);
    CHECK(voice->loop);
    // A channel volume is set as given: 90 is not scaled by the effects volume of 60.
    CHECK(manager.set_channel_volume(4, 0, 90) == 0);
    CHECK(sound.backend.voice(channel->handle())->volume == 90);
    CHECK(manager.set_channel_volume(4, 1, 10) == 0);
    sound.clock.advance(10.0);
    CHECK(channel->is_active() != 0);
    manager.stop_channel(4, 0);
    CHECK(channel->is_active() == 0);

    // With effects off nothing is reachable; the switch itself still changes.
    manager.set_effects_on(false);
    for (int i = -1; i <= 9; ++i)
        CHECK(manager.get_sample(i) == nullptr);
    CHECK(manager.play(0) == -1);
    CHECK(manager.stop_sample(0) == 0);
    manager.set_effects_on(true);
    // The sample plays without another init, so switching effects off had only hidden the samples,
    // not unloaded them.
    CHECK(manager.play(0) == 0);
}

TEST_CASE("sound manager with sound switched off")
{
    PrivateCurrentUser registry;
    SilentSound sound;
    MenuSoundPack pack;
    WriteSoundSwitch("0");
    // A bass.ini left from an earlier start would spoil the check that this init writes none.
    std::filesystem::remove("bass.ini");
    c_sound_manager manager;
    REQUIRE(manager.init() == 0);
    CHECK_FALSE(manager.sound_on());
    CHECK_FALSE(std::filesystem::exists("bass.ini"));
    CHECK(manager.sample_count() == 0);
    CHECK(manager.play(0) == -1);
    CHECK(manager.play_with_volume(0, 50, false) == -1);

    // With sound off the music setters change nothing: the switch stays on and the volume stays
    // 35. The effects volume is still accepted.
    manager.set_music_on(false);
    CHECK(manager.music_on());
    manager.set_music_volume(10);
    CHECK(manager.music_volume() == 35);
    manager.start_music();
    CHECK_FALSE(manager.music_playing());
    manager.set_effects_volume(20);
    CHECK(manager.effects_volume() == 20);
    CHECK(manager.release(0) == 1);
}

TEST_CASE("sound manager defaults and a failed sound system")
{
    PrivateCurrentUser registry;
    SilentSound sound(std::vector<std::string>{});
    WriteSoundSwitch("yes"); // not a number: on
    c_sound_manager manager;
    // Before init the music volume is 50; with an empty registry, init brings it to 35, as the
    // test with sound switched off shows.
    CHECK(manager.music_volume() == 50);
    // A missing device does not make init fail; it only turns sound off.
    REQUIRE(manager.init() == 0);
    // No device: sound goes off for the run.
    CHECK_FALSE(manager.sound_on());
    CHECK(LogHolds("xni_error.txt", "failed to initialize the sound device"));
    CHECK(manager.music_on());
    CHECK(manager.effects_on());
    CHECK(manager.speech_on());
    CHECK(manager.effects_volume() == 50);
    CHECK(manager.speech_volume() == 60);
    CHECK(manager.song() == 0);
    CHECK(manager.play(0) == -1);
}

TEST_CASE("sound manager music switches")
{
    PrivateCurrentUser registry;
    SilentSound sound;
    c_sound_manager manager;
    REQUIRE(manager.init() == 0);
    manager.start_music();
    CHECK(manager.music_playing());
    // Stopping is a hold apart from the on switch: music plays only when it was started, is
    // switched on and is not held.
    manager.set_music_stopped(true);
    CHECK_FALSE(manager.music_playing());
    manager.set_music_stopped(false);
    CHECK(manager.music_playing());
    manager.set_music_on(false);
    CHECK_FALSE(manager.music_playing());
    CHECK_FALSE(manager.music_on());
    manager.set_music_stopped(false);
    CHECK_FALSE(manager.music_playing());
    manager.set_music_on(true);
    // Switching music on resumes it without another start_music.
    CHECK(manager.music_playing());
    manager.set_music_volume(20);
    CHECK(manager.music_volume() == 20);
}

TEST_CASE("sound sample names of controls")
{
    struct Case
    {
        const char* name;
        int number;
    };
    // Case does not matter but the whole name must match: "OVER " with its trailing space gives
    // -1.
    const Case cases[] = {{"DOWN", 0}, {"over", 1}, {"Key", 2}, {"", -1}, {"click", -1}, {"OVER ", -1}};
    for (const Case& c : cases)
    {
        CAPTURE(c.name);
        CHECK(sound_sample_from_name(c.name) == c.number);
    }
}
