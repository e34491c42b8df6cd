/*
 * Drives the application clock from a fake engine clock that returns g_now, so its times can be
 * checked against exact numbers.
 */
#include "libs/client/app/xni_app_clock.h"

#include <doctest/doctest.h>

namespace
{
float g_now = 0.0f;
float fake_clock()
{
    return g_now;
}
} // namespace

TEST_CASE("application clock: advances by the scaled engine time and set_time restarts from the value")
{
    xni_app_clock clock;
    clock.source = fake_clock;
    g_now = 100.0f;
    // The first advance from a zero reading: the time equals the engine clock.
    clock.advance();
    CHECK(clock.time == doctest::Approx(100.0f));

    g_now = 100.5f;
    clock.set_time(10.0f);
    // The 0.5 s since the last advance counts on top of the value set.
    CHECK(clock.time == doctest::Approx(10.5f));
    g_now = 100.52f;
    clock.advance();
    CHECK(clock.time == doctest::Approx(10.52f));
    CHECK(clock.frame_delta == doctest::Approx(0.02f));

    clock.time_scale = 2.0f;
    g_now = 101.52f;
    clock.advance();
    // One engine second at scale 2 adds two: 10.52 becomes 12.52.
    CHECK(clock.frame_delta == doctest::Approx(2.0f));
    CHECK(clock.time == doctest::Approx(12.52f));
}
