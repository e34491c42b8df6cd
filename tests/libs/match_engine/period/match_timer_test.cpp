/*
 * Checks the period timer against a stub match with fixed durations. Periods are registered by
 * start and length, and records of running or stopped play are laid over them; the queries work
 * out elapsed time, time left and the match clock from both. The timer needs its init with a
 * context and a match before it accepts a period. The stub's play_period chooses the offset that
 * the match clock adds.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/match_test_support.h"

#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/period/c_fb_match_periods.h"
#include "libs/match_engine/period/c_fb_match_timer.h"

namespace
{
// A match of 90 minutes of play with 30 of extra time, in its first half unless told.
class test_match : public c_fb_match_periods
{
public:
    int play_period = 0;
    int get_play_period_at(float) override { return play_period; }
    float get_match_duration() const override { return 5400.0f; }
    float get_extra_time_duration() const override { return 1800.0f; }
};

struct timer_fixture
{
    // The context and the match stand before the timer so that they are built first and destroyed
    // last; the timer reads the match through the pointer it is given.
    fb_match_context context;
    test_match match;
    c_fb_match_timer timer;
    timer_fixture() { REQUIRE(timer.init(context, &match) == 0); }
};
} // namespace

TEST_CASE("period timer without periods answers -1")
{
    timer_fixture fixture;
    CHECK(fixture.timer.get_time_left(10.0f) == -1.0f);
    CHECK(fixture.timer.get_elapsed(10.0f, 1) == -1.0f);
    CHECK(fixture.timer.period_at(10.0f) == -1);
    // The answer is a code, not a truth value: 10000 for no period, 0 when one is found.
    CHECK(fixture.timer.has_period_at(10.0f) == 10000);
    CHECK(fixture.timer.get_match_clock(10.0f) == -1.0f);
    fixture.match.play_period = 2;
    // The offset is added even to the -1 for a missing period, so in play period 2 the clock reads
    // 5399.
    CHECK(fixture.timer.get_match_clock(10.0f) == -1.0f + 5400.0f);

    clear_error_log();
    c_fb_match_timer idle;
    CHECK(idle.add_period(0.0f, 10.0f) == 10000);
    CHECK(error_log_has_line_ending(" : error : c_fb_match_timer was not initialized\n"));
    CHECK(idle.get_match_clock(5.0f) == -1.0f);
}

TEST_CASE("period timer counts the playing time switched on inside the period")
{
    timer_fixture fixture;
    c_fb_match_timer& timer = fixture.timer;
    REQUIRE(timer.add_period(100.0f, 150.0f) == 0);
    timer.set_enabled(100.0f, 30.0f, 1);
    timer.set_disabled(130.0f, 10.0f);
    timer.set_enabled(140.0f, 110.0f, 1);
    struct row
    {
        float t;
        float elapsed;
        float left;
    };
    const row rows[] = {
        {100.0f, 0.0f, 150.0f},  {120.0f, 20.0f, 130.0f}, {135.0f, 30.0f, 120.0f},
        {160.0f, 50.0f, 100.0f}, {300.0f, 190.0f, 0.0f},
    };
    // At 160 the play is 30 (100 to 130) plus 20 (140 to 160), so 50 elapsed and 100 left. At 300
    // the last record counts on past its end at 250: 30 + 160 = 190, while the time left stops at
    // 0.
    for (const row& r : rows)
    {
        CAPTURE(r.t);
        CHECK(timer.get_elapsed(r.t, 1) == r.elapsed);
        CHECK(timer.get_time_left(r.t) == r.left);
    }
    CHECK(timer.get_elapsed(160.0f, 0) == 10.0f); // the stopped time
    CHECK(timer.period_at(160.0f) == 0);
    CHECK(timer.has_period_at(160.0f) == 0);
    // The stop from 130 to 140 lies between these two times and does not make the answer false.
    CHECK(timer.is_running_between(120.0f, 160.0f));
    CHECK_FALSE(timer.is_running_between(120.0f, 300.0f)); // no time left at 300
    fixture.match.play_period = 1;
    CHECK(timer.get_match_clock(160.0f) == 50.0f + 2700.0f);
    fixture.match.play_period = 3;
    CHECK(timer.get_match_clock(160.0f) == 50.0f + 5400.0f + 900.0f);
    fixture.match.play_period = 6;
    CHECK(timer.get_match_clock(160.0f) == 50.0f + 7200.0f);
}

TEST_CASE("period timer: records before the period start count only as the last record")
{
    timer_fixture earlier;
    earlier.timer.add_period(100.0f, 150.0f);
    earlier.timer.set_enabled(90.0f, 5.0f, 1);
    earlier.timer.set_disabled(95.0f, 5.0f);
    earlier.timer.set_enabled(100.0f, 150.0f, 1);
    CHECK(earlier.timer.get_elapsed(110.0f, 1) == 10.0f);

    timer_fixture only;
    only.timer.add_period(100.0f, 150.0f);
    only.timer.set_enabled(90.0f, 200.0f, 1);
    // The only record is also the last, so it counts from its own start: 110 - 90 = 20, not the 10
    // since the period began.
    CHECK(only.timer.get_elapsed(110.0f, 1) == 20.0f);

    timer_fixture future;
    future.timer.add_period(100.0f, 150.0f);
    future.timer.set_enabled(100.0f, 150.0f, 1);
    CHECK(future.timer.get_elapsed(99.0f, 1) == -1.0f); // no period registered yet at 99
}

TEST_CASE("period timer: times in different periods are not running between")
{
    timer_fixture fixture;
    fixture.timer.add_period(0.0f, 100.0f);
    fixture.timer.set_enabled(0.0f, 100.0f, 1);
    fixture.timer.add_period(200.0f, 100.0f);
    fixture.timer.set_enabled(200.0f, 100.0f, 1);
    CHECK(fixture.timer.period_at(50.0f) == 0);
    CHECK(fixture.timer.period_at(250.0f) == 1);
    CHECK(fixture.timer.period_at(150.0f) == 0); // the first period's record holds on
    CHECK_FALSE(fixture.timer.is_running_between(50.0f, 250.0f));
    CHECK(fixture.timer.is_running_between(210.0f, 250.0f));
    // The 100 played in the first period stay out: 250 - 200 = 50.
    CHECK(fixture.timer.get_elapsed(250.0f, 1) == 50.0f);

    // Clearing at 0 keeps the records valid at 0 but forgets the periods they name.
    fixture.timer.clear(0.0f);
    CHECK(fixture.timer.period_count() == 0);
    CHECK(fixture.timer.enabled_var().count() == 1);
    CHECK(fixture.timer.has_period_at(50.0f) == 10000);
    CHECK(fixture.timer.get_elapsed(50.0f, 1) == -1.0f);
}
