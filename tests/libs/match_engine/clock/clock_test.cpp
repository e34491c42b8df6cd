/*
 * Drives a game clock through hand-set real times and checks the match time, speed, lead and
 * samples that come out of it. Each case builds its own clock_fixture, whose step_to sets the real
 * time and runs one update, so the size of a step is exactly the difference between two calls.
 * Remote samples are fed in directly, and outgoing ones are read back from the recording link. The
 * timer cases also need the clock to be started, since timers are tested against real time and not
 * match time.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/match_test_support.h"
#include "tests/libs/match_engine/clock/clock_test_support.h"

namespace
{
struct clock_fixture
{
    fb_match_context context;
    manual_clock clock;
    recording_link link;
    explicit clock_fixture(float start = 10.0f)
    {
        // Set before init, so that the first step is measured from start: with 10.2, a step to
        // 10.3 advances the match by 0.1.
        clock.real_time = start;
        REQUIRE(clock.init(context, &link) == 0);
    }
    void step_to(float real_time)
    {
        clock.real_time = real_time;
        REQUIRE(clock.update() == 0);
    }
};
} // namespace

TEST_CASE("clock init needs an initialised link and sets its limits")
{
    clear_error_log();
    fb_match_context context;
    manual_clock clock;
    CHECK(clock.init(context, nullptr) == 10000);
    CHECK(error_log_has_line_ending(" : error : c_game_network PTR is NULL (0) or not initialized (1)\n"));
    recording_link down;
    // A link that exists but is not up is refused just like a null one, and the clock then stays
    // unusable: update returns 5002.
    down.up = false;
    CHECK(clock.init(context, &down) == 10000);
    CHECK(clock.update() == 5002);
    CHECK(error_log_has_line_ending(".update() : error : game_clock was not initialized!\n"));

    clock_fixture fixture;
    CHECK(fixture.clock.get_max_step() == doctest::Approx(0.2f));
    CHECK(fixture.clock.get_speed() == 1.0f);
    CHECK(fixture.clock.get_min_speed() == 0.5f);
    CHECK(fixture.clock.get_max_speed() == 1.5f);
    CHECK(fixture.clock.is_synchronising());
}

TEST_CASE("clock table: smoothed offset gives speed and command lead time")
{
    struct row
    {
        float remote_behind; // how far the remote time lies behind after the step
        float offset;
        float speed;
        float lead;
    };
    // The offset after one update from 0 is (game - remote) x 0.0125, at least 0.1.
    const row rows[] = {
        {0.0f, 0.1f, 0.95f, 0.05f}, {4.0f, 0.1f, 0.95f, 0.05f}, {80.0f, 1.0f, 0.5f, 0.5f},
        {160.0f, 2.0f, 0.0f, 1.0f}, {240.0f, 3.0f, 0.0f, 1.5f},
    };
    // Row 80: the game time is 0.2 and the remote time 0.2 - 80, so the offset is 80 x 0.0125 =
    // 1.0, the speed 1 - 1.0 / 2 = 0.5 and the lead 0.5. Row 4 gives only 0.05 and is raised to
    // 0.1. From 160 on the speed is 0, which shows that the lower limit of 0.5 does not bind
    // synchronisation.
    for (const row& r : rows)
    {
        clock_fixture fixture;
        // Off during the first step, so that the match runs at speed 1 and the smoothed offset is
        // still 0 when the measured update begins.
        fixture.clock.set_synchronising(false);
        fixture.step_to(10.1f); // game time 0.1 without synchronising
        fixture.clock.set_remote_time(1.0f, 0.1f + 0.1f - r.remote_behind);
        fixture.clock.set_synchronising(true);
        fixture.step_to(10.2f); // game time 0.2
        CAPTURE(r.remote_behind);
        CHECK(fixture.clock.get_smoothed_offset() == doctest::Approx(r.offset));
        CHECK(fixture.clock.get_speed() == doctest::Approx(r.speed));
        CHECK(fixture.clock.get_command_lead_time() == doctest::Approx(r.lead));
        CHECK(fixture.context.g_command_lead_time == fixture.clock.get_command_lead_time());
    }
}

TEST_CASE("clock caps real-time jumps and ignores backward steps")
{
    clock_fixture fixture;
    fixture.clock.set_synchronising(false);
    fixture.clock.set_clock_speed(1.5f);
    fixture.step_to(13.0f); // a 3 s jump
    // The 3 s count as the largest step of 0.2 s, which the speed then scales to 0.3 s of match
    // time.
    CHECK(fixture.clock.get_game_time() == doctest::Approx(0.2f * 1.5f));
    const float before = fixture.clock.get_game_time();
    fixture.step_to(12.0f); // backwards
    CHECK(fixture.clock.get_game_time() == before);
    CHECK(fixture.clock.get_delta() == 0.0f);
    // The backward step moved the reference to 12.0. Measured from 13.0, this step would still be
    // negative and the match would stand still.
    fixture.step_to(12.1f);
    CHECK(fixture.clock.get_game_time() == doctest::Approx(before + 0.1f * 1.5f));
}

TEST_CASE("clock sends its time once per half second, corrected for the time since the point")
{
    clock_fixture fixture(10.2f);
    fixture.step_to(10.3f); // the half-second point 10.0 is new: the first sample
    REQUIRE(fixture.link.sent.size() == 1);
    CHECK(fixture.link.sent[0].sequence == 0.0f);
    // game time reached 0.1; less the 0.3 s since the point 10.0
    CHECK(fixture.link.sent[0].game_time == doctest::Approx(0.1f - 0.3f));
    fixture.step_to(10.4f);
    CHECK(fixture.link.sent.size() == 1);
    // 10.4 still belongs to the point 10.0, while 10.6 has passed 10.5 and so sends the next
    // sequence number.
    fixture.step_to(10.6f);
    REQUIRE(fixture.link.sent.size() == 2);
    CHECK(fixture.link.sent[1].sequence == 1.0f);

    // Paused: the value is the game time (with the average lateness) without correction.
    fixture.clock.set_paused(true);
    // An average lateness of 0.6 / 2 = 0.3 is added to the sample. Sending it also empties both
    // sums, so each average covers only the time since the last sample.
    fixture.context.g_lateness_sum = 0.6f;
    fixture.context.g_lateness_count = 2.0f;
    const float game_time = fixture.clock.get_game_time();
    fixture.step_to(11.2f);
    REQUIRE(fixture.link.sent.size() == 3);
    CHECK(fixture.link.sent[2].game_time == doctest::Approx(game_time + 0.3f));
    CHECK(fixture.clock.get_game_time() == game_time);
    CHECK(fixture.context.g_lateness_sum == 0.0f);
    CHECK(fixture.context.g_lateness_count == 0.0f);
}

TEST_CASE("clock refuses bad speed ranges and history samples")
{
    clear_error_log();
    clock_fixture fixture;
    // A reversed range and a negative minimum are both refused as a whole: the limits stay at 0.5
    // and 1.5.
    fixture.clock.set_clock_speed_range(1.5f, 0.5f);
    CHECK(error_log_has_line_ending(
        ".set_clock_speed_range(), Invalid parameters given a_min = 1.50, a_max = 0.50 \n"));
    fixture.clock.set_clock_speed_range(-1.0f, 2.0f);
    CHECK(error_log_has_line_ending(
        ".set_clock_speed_range(), Invalid parameters given a_min =-1.00, a_max = 2.00 \n"));
    CHECK(fixture.clock.get_min_speed() == 0.5f);
    CHECK(fixture.clock.get_max_speed() == 1.5f);
    fixture.clock.set_clock_speed_range(0.8f, 1.2f);
    // A speed outside the range is clamped, not refused, and the value really set is returned.
    CHECK(fixture.clock.set_clock_speed(2.0f) == 1.2f);
    CHECK(fixture.clock.set_clock_speed(0.1f) == 0.8f);

    fixture.clock.set_remote_time(5.0f, 2.5f);
    // The lower sequence marks an older sample, so its 9.0 must not replace the 2.5 already held.
    fixture.clock.set_remote_time(4.0f, 9.0f);
    CHECK(error_log_has_line_ending("*** ERROR *** -> this time is history! 4.000000 vs 5.000000\n"));
    CHECK(fixture.clock.get_remote_game_time() == 2.5f);
    fixture.clock.set_remote_time(5.0f, 3.0f); // an equal sequence is accepted
    CHECK(fixture.clock.get_remote_game_time() == 3.0f);
}

TEST_CASE("timers anchor at their first update and fire on real time")
{
    clear_error_log();
    clock_fixture fixture(10.0f);
    CAppRCPtr<c_game_timer> timer = fixture.clock.create_timer(1.0f);
    REQUIRE(timer);
    CHECK(timer->get_id() == 1);
    // One reference is held by the test and one by the clock.
    CHECK(timer->get_ref_count() == 2);
    fixture.clock.start();
    fixture.step_to(10.0f); // anchors at 10
    CHECK(timer->get_next_time() == 10.0f);
    CHECK_FALSE(timer->is_fired());
    // Exactly one interval after the anchor is not enough; the time has to be past 11.0.
    fixture.step_to(11.0f);
    CHECK_FALSE(timer->is_fired());
    fixture.step_to(11.05f);
    CHECK(timer->is_fired());
    // The next time moves to the point passed, 11.0, and not to the 11.05 of the update, so late
    // updates do not add up to drift.
    CHECK(timer->get_next_time() == 11.0f);
    fixture.step_to(11.5f);
    CHECK_FALSE(timer->is_fired());
    // Two points, 12 and 13, were passed, yet the timer fires once and skips ahead to the latest.
    fixture.step_to(13.5f);
    CHECK(timer->is_fired());
    CHECK(timer->get_next_time() == 13.0f); // next fires after 14
    fixture.step_to(14.0f);
    CHECK_FALSE(timer->is_fired());
    fixture.step_to(14.01f);
    CHECK(timer->is_fired());

    fixture.clock.stop();
    fixture.step_to(20.0f);
    CHECK_FALSE(timer->is_fired());

    // Refused timers are null and use up no id: the next valid one still gets 2.
    CHECK_FALSE(fixture.clock.create_timer(0.0f));
    CHECK(error_log_has_line_ending(") Invalid interval ( 0.00) given\n"));
    CHECK_FALSE(fixture.clock.create_timer_fps(0));
    CHECK(error_log_has_line_ending(") Invalid fps (0) given\n"));
    CAppRCPtr<c_game_timer> send_timer = fixture.clock.create_timer_fps(4);
    REQUIRE(send_timer);
    CHECK(send_timer->get_id() == 2);
    CHECK(send_timer->get_interval() == 0.25f);
    CHECK(send_timer->set_interval(-1.0f) == 10000);
    CHECK(error_log_has_line_ending(") Invalid interval (-1.00) given \n"));

    fixture.clock.release();
    CHECK(timer->get_ref_count() == 1); // the clock let go of its reference
}

TEST_CASE("a timer whose interval is too small to add up still returns")
{
    // Near 1000000 neighbouring floats lie 0.0625 apart, so adding 0.0000001 changes nothing.
    // Stepping by the interval until now is reached would never end.
    clock_fixture fixture(1000000.0f);
    CAppRCPtr<c_game_timer> timer = fixture.clock.create_timer(0.0000001f);
    fixture.clock.start();
    fixture.step_to(1000000.0f);
    fixture.step_to(1000001.0f);
    CHECK(timer->is_fired());
    CHECK(timer->get_next_time() == 1000001.0f); // caught up with now
}
