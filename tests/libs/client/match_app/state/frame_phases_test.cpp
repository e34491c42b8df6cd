// The match frame's phase timer on a counter the test moves: each stretch goes to the phase
// that ran it, a nested part gives the interrupted phase its time back, an early return ends
// the frame, and nothing is timed outside a frame.
#include "libs/client/match_app/state/game_frame_phases.h"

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
