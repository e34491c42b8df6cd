/*
 * Plain calls, with no window or device, check the start-up screen's expected length, its bar
 * position and the picture names a lookup callback may replace.
 */
#include "libs/client/app/m3d_startup_screen.h"
#include "libs/client/engines/xni_services.h"

#include <doctest/doctest.h>

TEST_CASE("start-up screen: the expected length follows a slow start and the next start gets the real one")
{
    struct step
    {
        int duration;
        float elapsed;
        int next;
    };
    // The length grows only once the elapsed time passes it, then to the next whole number: 20.0
    // against 20 stays 20, 25.3 gives 26.
    const step steps[] = {{20, 0.0f, 20},  {20, 19.9f, 20}, {20, 20.0f, 20},
                          {20, 25.3f, 26}, {26, 25.9f, 26}, {26, 26.5f, 27}};
    for (const step& s : steps)
    {
        CAPTURE(s.elapsed);
        CHECK(m3d_startup_next_duration(s.duration, s.elapsed) == s.next);
    }
    CHECK(m3d_startup_saved_duration(25.3f) == 26);
    // Rounded up, so even a very short start is not saved as 0.
    CHECK(m3d_startup_saved_duration(0.2f) == 1);
}

TEST_CASE("start-up screen: the bar sits 15 pixels higher in a window")
{
    CHECK(m3d_startup_bar_y(false) == 655);
    CHECK(m3d_startup_bar_y(true) == 640);
}

namespace
{
// Returning false leaves the name untouched, which keeps the default for other keys.
bool replace_two(const char* key, std::string& name)
{
    const std::string k = key;
    if (k == "Startup")
        name = "front_winter.tga";
    else if (k == "lrm_Logo")
        name = "maker.tga";
    else
        return false;
    return true;
}
} // namespace

TEST_CASE("start-up screen: the dated screen-texture settings replace only the names they give")
{
    m3d_screen_names names;
    xni_services services;
    // No lookup is set yet, so the defaults must survive this call.
    m3d_apply_screen_texture_settings(names, services);
    CHECK(names.startup == "front.tga");

    services.screen_texture_lookup = replace_two;
    m3d_apply_screen_texture_settings(names, services);
    CHECK(names.startup == "front_winter.tga");
    CHECK(names.maker_logo == "maker.tga");
    CHECK(names.background == "achtergrond.tga");
    CHECK(names.shutdown == "shutdown.tga");
}
