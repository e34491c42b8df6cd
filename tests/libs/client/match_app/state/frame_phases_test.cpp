// The match frame's phase timer on a counter the test moves: each stretch goes to the phase
// that ran it, a nested part gives the interrupted phase its time back, an early return ends
// the frame, and nothing is timed outside a frame. The frame rate in open play summed from
// such frames for the log.
#include "libs/client/match_app/state/game_frame_phases.h"
#include "libs/client/match_app/state/game_frame_stats.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
long long g_ticks = 0;
long long test_ticks()
{
    return g_ticks;
}
} // namespace

TEST_CASE("frame phases: stretches by phase, a nested GUI draw, early ends and nothing outside a frame")
{
    game_frame_phases phases;
    phases.set_tick_source(test_ticks, 1000);
    g_ticks = 0;
    {
        game_frame_phases::frame frame(phases, GAME_PHASE_NETWORK);
        g_ticks += 2;
        CHECK(phases.switch_to(GAME_PHASE_ENGINE) == GAME_PHASE_NETWORK);
        g_ticks += 3;
        phases.switch_to(GAME_PHASE_PRESENTATION);
        g_ticks += 10;
        {
            // The GUI drawn inside the renderer's frame.
            game_frame_phases::nested draw(phases, GAME_PHASE_GUI);
            g_ticks += 4;
        }
        g_ticks += 1; // the renderer's frame goes on after the GUI
    }
    CHECK(phases.frames() == 1);
    CHECK(phases.seconds(GAME_PHASE_NETWORK) == doctest::Approx(0.002));
    CHECK(phases.seconds(GAME_PHASE_ENGINE) == doctest::Approx(0.003));
    CHECK(phases.seconds(GAME_PHASE_PRESENTATION) == doctest::Approx(0.011));
    CHECK(phases.seconds(GAME_PHASE_GUI) == doctest::Approx(0.004));
    CHECK(phases.total_seconds() == doctest::Approx(0.020));

    // Between frames, nothing is timed: a GUI draw there is not counted, nor the wait.
    g_ticks += 100;
    {
        game_frame_phases::nested draw(phases, GAME_PHASE_GUI);
        g_ticks += 5;
    }
    CHECK(phases.switch_to(GAME_PHASE_ENGINE) == GAME_PHASE_NONE);
    g_ticks += 7;
    phases.end_frame();
    CHECK(phases.frames() == 1);
    CHECK(phases.total_seconds() == doctest::Approx(0.020));

    // A frame that returns early (the match not yet made) ends where it stopped.
    [&] {
        game_frame_phases::frame frame(phases, GAME_PHASE_NETWORK);
        phases.switch_to(GAME_PHASE_ENGINE);
        g_ticks += 6;
        return;
    }();
    CHECK(phases.frames() == 2);
    CHECK(phases.seconds(GAME_PHASE_ENGINE) == doctest::Approx(0.009));

    phases.clear();
    CHECK(phases.frames() == 0);
    CHECK(phases.total_seconds() == 0.0);
    CHECK(phases.seconds(GAME_PHASE_NONE) == 0.0);
    CHECK(std::string(game_frame_phase_name(GAME_PHASE_PRESENTATION)) == "presentation");
}

TEST_CASE("frame stats: only frames in play after a frame in play count; mean, 1 % low, shares, clock rate")
{
    game_frame_phases phases;
    phases.set_tick_source(test_ticks, 1000);
    g_ticks = 0;
    game_frame_stats stats;
    double real = 0.0;
    float match = 0.0f;
    // One frame: its real milliseconds, of them the GUI's and the present's, the match clock's
    // advance, and whether it ended in play.
    auto run = [&](int ms, int gui_ms, int present_ms, float advance, bool in_play) {
        {
            game_frame_phases::frame frame(phases, GAME_PHASE_ENGINE);
            g_ticks += ms - gui_ms - present_ms;
            phases.switch_to(GAME_PHASE_GUI);
            g_ticks += gui_ms;
            phases.switch_to(GAME_PHASE_PRESENT);
            g_ticks += present_ms;
        }
        real += ms / 1000.0;
        match += advance;
        stats.frame(real, match, in_play, phases);
    };
    stats.frame(real, match, false, phases);
    // The kick-off: not counted, nor the first frame in play (the one before was not).
    run(100, 0, 0, 0.1f, false);
    run(100, 0, 0, 0.1f, true);
    CHECK(stats.frames() == 0);
    CHECK(stats.mean_fps() == 0.0);
    CHECK(stats.low_fps() == 0.0);
    // 199 frames of 20 ms and one of 50 ms: the frame at the slowest hundredth (the second
    // slowest of 200) took 20 ms.
    for (int i = 0; i < 199; ++i)
        run(20, 2, 10, 0.02f, true);
    run(50, 2, 40, 0.05f, true);
    CHECK(stats.frames() == 200);
    CHECK(stats.real_seconds() == doctest::Approx(4.03));
    CHECK(stats.mean_fps() == doctest::Approx(200 / 4.03));
    CHECK(stats.low_fps() == doctest::Approx(50.0));
    CHECK(stats.share(GAME_PHASE_GUI) == doctest::Approx(0.4 / 4.03));
    CHECK(stats.share(GAME_PHASE_PRESENT) == doctest::Approx((1.99 + 0.04) / 4.03));
    CHECK(stats.share(GAME_PHASE_NONE) == 0.0);
    CHECK(stats.clock_rate() == doctest::Approx(1.0).epsilon(0.001));
    // A goal stops play: those frames and the first after it do not count; a slow clock shows.
    run(40, 0, 0, 0.0f, false);
    run(40, 0, 0, 0.0f, true);
    for (int i = 0; i < 100; ++i)
        run(20, 0, 0, 0.01f, true);
    CHECK(stats.frames() == 300);
    CHECK(stats.clock_rate() == doctest::Approx((4.03 + 1.0) / 6.03).epsilon(0.001));
    const std::string line = stats.summary();
    CHECK(line.find("match frames in play: 300 in 6.0 s, 49.8 fps mean, 50.0 fps 1 % low") == 0);
    CHECK(line.find(", GUI 6.6 %, present 33.7 %, match clock 0.834 s a second") != std::string::npos);
    stats.clear();
    CHECK(stats.frames() == 0);
    CHECK(std::string(game_frame_phase_name(GAME_PHASE_PRESENT)) == "present");
}
