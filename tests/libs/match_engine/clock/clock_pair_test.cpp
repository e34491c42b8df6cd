#include <doctest/doctest.h>

#include "tests/libs/match_engine/clock/clock_test_support.h"

#include <algorithm>
#include <deque>

namespace
{
// Carries the samples of one clock to the other after a transport delay.
class delayed_link : public c_clock_sample_link
{
public:
    struct in_flight
    {
        float arrival;
        float sequence;
        float game_time;
    };
    manual_clock* sender = nullptr;
    float delay = 0.0f;
    std::deque<in_flight> queue;

    bool is_link_initialized() const override { return true; }
    void send_clock_sample(float sequence, float game_time) override
    {
        queue.push_back({sender->real_time + delay, sequence, game_time});
    }
    void deliver(c_game_clock& receiver, float now)
    {
        while (!queue.empty() && queue.front().arrival <= now)
        {
            receiver.set_remote_time(queue.front().sequence, queue.front().game_time);
            queue.pop_front();
        }
    }
};
} // namespace

TEST_CASE("two clocks exchanging samples settle to the same match time")
{
    // Each client's real time has its own origin; the second restarts its match time when the
    // clock start reaches it, one transport delay after the first.
    const float delay = 0.06f;
    fb_match_context first_context;
    fb_match_context second_context;
    manual_clock first;
    manual_clock second;
    delayed_link to_second;
    delayed_link to_first;
    to_second.sender = &first;
    to_second.delay = delay;
    to_first.sender = &second;
    to_first.delay = delay;
    first.real_time = 100.0f;
    second.real_time = 7.3f;
    REQUIRE(first.init(first_context, &to_second) == 0);
    REQUIRE(second.init(second_context, &to_first) == 0);
    first.start();
    second.start();
    const float second_origin = 7.3f - 100.0f; // second's real time = first's + this
    const float restart_first = 100.5f;
    const float restart_second = restart_first + delay;

    bool first_started = false;
    bool second_started = false;
    float smallest_gap_late = 1000.0f;
    float largest_gap_late = -1000.0f;
    const float frame = 1.0f / 60.0f;
    for (int i = 1; i <= 60 * 120; ++i)
    {
        const float now = 100.0f + static_cast<float>(i) * frame; // first's real time
        first.real_time = now;
        second.real_time = now + second_origin;
        if (!first_started && now >= restart_first)
        {
            first.restart(0.0f);
            first_started = true;
        }
        if (!second_started && now >= restart_second)
        {
            second.restart(0.0f);
            second_started = true;
        }
        to_first.deliver(first, now);
        to_second.deliver(second, now);
        REQUIRE(first.update() == 0);
        REQUIRE(second.update() == 0);
        if (now > 160.0f)
        {
            const float gap = first.get_game_time() - second.get_game_time();
            smallest_gap_late = std::min(smallest_gap_late, gap);
            largest_gap_late = std::max(largest_gap_late, gap);
        }
    }
    // After a minute the match times keep a steady gap of less than a few frames (the two
    // clients' half-second points lie at different phases); both run slower than real time by
    // the same rule and publish half their smoothed offset as the lead, which covers the
    // gap and the transport: a command written at t + lead reaches the other client before it
    // falls due there.
    CHECK(largest_gap_late - smallest_gap_late < 0.002f);
    CHECK(std::max(-smallest_gap_late, largest_gap_late) < 0.05f);
    CHECK(first.get_game_time() > 60.0f);
    for (manual_clock* clock : {&first, &second})
    {
        CHECK(clock->get_command_lead_time() >= 0.05f);
        CHECK(clock->get_command_lead_time() > delay + std::max(-smallest_gap_late, largest_gap_late));
        CHECK(clock->get_command_lead_time() < 0.5f);
        CHECK(clock->get_command_lead_time() == clock->get_smoothed_offset() * 0.5f);
        CHECK(clock->get_speed() == doctest::Approx(1.0f - clock->get_smoothed_offset() / 2.0f));
    }
    CHECK(first.get_command_lead_time() == doctest::Approx(second.get_command_lead_time()).epsilon(0.1));
    // Each clock publishes its lead in its own client's context only.
    CHECK(first_context.g_command_lead_time == first.get_command_lead_time());
    CHECK(second_context.g_command_lead_time == second.get_command_lead_time());
}
