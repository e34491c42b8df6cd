/*
 * Checks that sound settings pass from one c_sound_manager to the next through the registry. Each
 * manager lives in its own block, and the values are read after it has ended. PrivateCurrentUser
 * must come first, since manager and reader both go through the redirected HKEY_CURRENT_USER.
 */
#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/foundation/platform/QNVRegistryKey.h"
#include "tests/libs/client/sound_manager/private_current_user.h"
#include "tests/libs/client/sound/sound_test_support.h"

#include <doctest/doctest.h>

#include <windows.h>

namespace
{
// The order matches the defaults array in the test, which is compared by index.
const char* const kValues[] = {"music_onoff", "sfx_onoff",     "speech_onoff", "music_volume",
                               "sfx_volume",  "speech_volume", "song"};

// The key is opened but not created, so the test stops if nothing was saved. The fallback -12345
// matches no expected value, so a missing value fails the check.
int ReadValue(const char* name)
{
    QNVRegistryKey* key = QNVRegistryKey::OpenExisting(HKEY_CURRENT_USER, c_sound_manager::registry_key);
    REQUIRE(key);
    int value = key->ReadInt(name, -12345);
    QNVRegistryKey::Close(key);
    return value;
}
}

TEST_CASE("sound settings are saved under the Sound key")
{
    PrivateCurrentUser registry;
    SilentSound sound;
    {
        c_sound_manager manager;
        REQUIRE(manager.init() == 0);
        CHECK(manager.music_volume() == 35);
        CHECK(manager.effects_volume() == 50);
        CHECK(manager.speech_volume() == 60);
        CHECK(manager.release(0) == 1);
    }
    const int defaults[] = {1, 1, 1, 35, 50, 60, 0};
    for (int i = 0; i < 7; ++i)
    {
        CAPTURE(kValues[i]);
        CHECK(ReadValue(kValues[i]) == defaults[i]);
    }

    // Values read back at the next start; with sound off the switches are still saved.
    {
        std::ofstream ini("m3d_app.ini");
        ini << "[Sound]\non=0\n";
    }
    {
        c_sound_manager manager;
        REQUIRE(manager.init() == 0);
        manager.set_effects_volume(80);
        manager.set_effects_on(false);
        manager.set_music_on(false); // sound is off: the music switch stays
    }
    CHECK(ReadValue("sfx_volume") == 80);
    CHECK(ReadValue("sfx_onoff") == 0);
    CHECK(ReadValue("music_onoff") == 1);
    {
        // The ini file still says on=0, so saved settings are read even with sound off.
        c_sound_manager manager;
        REQUIRE(manager.init() == 0);
        CHECK(manager.effects_volume() == 80);
        CHECK_FALSE(manager.effects_on());
    }
}
