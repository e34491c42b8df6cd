// The menu sounds the screens play, heard through the application's sound manager: the
// manager started on the sound layer's silent back end with the nine menu sounds of the
// sound forge in a pack the engine's file access opens. The back end's clock stands still, so
// a sound played stays audible until the test lets time pass (hush). Made after the screens'
// fixture, ended before it.
#pragma once

#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/pack/QNVPackWriter.h"
#include "tests/libs/client/sound/sound_test_support.h"
#include "tools/assetforge/MenuSounds.h"

#include <doctest/doctest.h>

#include <set>
#include <vector>

class ScreenSounds
{
public:
    explicit ScreenSounds(c_sound_manager& manager)
        : m_manager(manager)
    {
        QNVPackWriter writer;
        for (int i = 0; i < kMenuSoundCount; ++i)
        {
            const std::vector<unsigned char> wave = MenuSoundWave(i);
            REQUIRE(writer.AddData(c_sound_manager::menu_sounds[i], wave.data(), int(wave.size())));
        }
        REQUIRE(writer.Write("menu_sounds.dat", true));
        REQUIRE(NiFile::OpenPack("menu_sounds.dat", ".", nullptr));
        REQUIRE(m_manager.init() == 0);
        REQUIRE(m_manager.sample_count() == kMenuSoundCount);
    }
    ~ScreenSounds()
    {
        m_manager.release(1);
        NiFile::ClosePack();
    }
    ScreenSounds(const ScreenSounds&) = delete;
    ScreenSounds& operator=(const ScreenSounds&) = delete;

    // The menu sounds audible now, by sample number.
    std::set<int> heard()
    {
        std::set<int> numbers;
        for (int i = 0; i < kMenuSoundCount; ++i)
        {
            c_bs_sample* sample = m_manager.get_sample(i);
            if (sample && sample->channels().is_used(0) && sample->channels()[0].is_active())
                numbers.insert(i);
        }
        return numbers;
    }
    // Time enough for every sound to end.
    void hush() { m_sound.clock.advance(60.0); }

private:
    SilentSound m_sound;
    c_sound_manager& m_manager;
};
