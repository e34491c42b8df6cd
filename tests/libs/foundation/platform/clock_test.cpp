/*
 * Tests the tick-to-millisecond conversion with fixed numbers, then runs the seconds clock and the
 * tick clock side by side over one real sleep, using windows.h just for that sleep.
 */
#include <doctest/doctest.h>

#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/platform/QNVClock.h"

#include <windows.h>

TEST_SUITE("socket")
{
    TEST_CASE("tick counts become whole milliseconds, cut toward zero")
    {
        struct Case
        {
            long long ticks;
            long long frequency;
            long long ms;
        };
        // The product is cut, not floored: -15000 * 1000 / 10000000 is -1.5 and gives -1, where
        // flooring would give -2.
        const Case cases[] = {
            {25000000, 10000000, 2500}, // 2.5 s
            {24999999, 10000000, 2499}, // just under: never rounded up
            {2500, 1000, 2500},         // multimedia timer stamps are milliseconds already
            {3579544, 3579545, 999},    {0, 10000000, 0}, {-15000, 10000000, -1},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.ticks);
            CHECK(QNVClockTicksToMs(c.ticks, c.frequency) == c.ms);
        }
    }

    TEST_CASE("both clocks follow real time and never run backwards")
    {
        long long stamp = QNVClockNow();
        float first = ClockSeconds();
        float second = ClockSeconds();
        CHECK(second >= first);
        Sleep(300);
        float third = ClockSeconds();
        long long elapsed = QNVClockElapsedMs(stamp);
        // The lower bounds sit under the 300 ms slept because Sleep can return slightly early; the
        // upper ones leave room for a busy machine.
        CHECK(third - second >= 0.25f);
        CHECK(third - second < 2.0f);
        CHECK(elapsed >= 290);
        CHECK(elapsed < 2000);
        CHECK(QNVClockNow() >= stamp);
    }
}
