// The in-match HUD's frame: its update and draw with every display up (the steered player's
// panel and move cards, the team-card groups, the 22 markers placed with names and stars, the clock,
// teams and halves, the commentary and the animated cards of both sides), over our script and
// a staged headless match in PLAY, drawn through the menu tests' recording renderer; beside
// the baseline of the headless match's own frame at the same times. Runs in a scratch folder
// of its own below the system's temporary folder.
#define DOCTEST_CONFIG_IMPLEMENT
#include "bench/doctest_scratch_main.h"
#include "libs/client/match_app/hud/hud_controls.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "tests/libs/client/match_app/hud/hud_test_support.h"

#include <doctest/doctest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
const int kFrames = 400;
const float kStep = 0.01f;

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

TEST_CASE("hud frame")
{
    hud_rig rig;
    REQUIRE(rig.init(hud_script()) == 0);
    rig.hud.open();
    rig.run_until(4.0f);
    REQUIRE(rig.m.match.get_state_at(rig.m.now()) == MATCH_STATE_PLAY);
    // Every display up; the cards of both sides animating.
    for (int i = 0; i < 3; ++i)
    {
        rig.hud.cards_hud().show_player_card(rig.m.now(), hud_rig::kMoveCard, rig.selected, 0);
        rig.hud.cards_hud().show_team_card(rig.m.now(), hud_rig::kMoveCard, 1, 0);
    }
    for (int id : {HUD_GAME_COMMENT, HUD_TIMER})
        rig.hud.control(id)->set_visible(true);

    double match_seconds = 0.0;
    double update_seconds = 0.0;
    double draw_seconds = 0.0;
    int draws = 0;
    for (int i = 0; i < kFrames; ++i)
    {
        auto start = std::chrono::steady_clock::now();
        rig.m.frame(kStep);
        match_seconds += seconds_since(start);
        MenuFixture::Advance(10);
        start = std::chrono::steady_clock::now();
        rig.hud.update(10);
        update_seconds += seconds_since(start);
        // The recording renderer's log of the frame before is let go outside the timing.
        rig.fixture.renderer->Clear();
        start = std::chrono::steady_clock::now();
        rig.hud.draw(rig.fixture.renderer, true);
        draw_seconds += seconds_since(start);
        draws += static_cast<int>(rig.fixture.renderer->m_kLog.size());
    }
    const double update_ms = update_seconds * 1000.0 / kFrames;
    const double draw_ms = draw_seconds * 1000.0 / kFrames;
    const double hud_ms = update_ms + draw_ms;
    const double match_ms = match_seconds * 1000.0 / kFrames;
    std::printf("%-34s %10s %10s %8s\n", "row", "ms/frame", "baseline", "ratio");
    const auto row = [&](const char* name, double ms) {
        std::printf("%-34s %10.4f %10.4f %8.2f\n", name, ms, match_ms, match_ms > 0.0 ? ms / match_ms : 0.0);
    };
    row("hud update, every panel up", update_ms);
    row("hud draw, every panel up", draw_ms);
    row("hud update+draw, every panel up", hud_ms);
    std::printf("(%d draw calls a frame, each recorded by the test renderer)\n", draws / kFrames);
    CHECK(hud_ms < 1.0);
}

int main(int argc, char** argv)
{
    return kv_bench_doctest_main(argc, argv, "kv-bench-hud-");
}
