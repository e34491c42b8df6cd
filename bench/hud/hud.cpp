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
    double hud_seconds = 0.0;
    for (int i = 0; i < kFrames; ++i)
    {
        auto start = std::chrono::steady_clock::now();
        rig.m.frame(kStep);
        match_seconds += seconds_since(start);
        MenuFixture::Advance(10);
        start = std::chrono::steady_clock::now();
        rig.hud.update(10);
        rig.hud.draw(rig.fixture.renderer, true);
        hud_seconds += seconds_since(start);
    }
    const double hud_ms = hud_seconds * 1000.0 / kFrames;
    const double match_ms = match_seconds * 1000.0 / kFrames;
    std::printf("%-34s %10s %10s %8s\n", "row", "ms/frame", "baseline", "ratio");
    std::printf("%-34s %10.4f %10.4f %8.2f\n", "hud update+draw, every panel up", hud_ms, match_ms,
                match_ms > 0.0 ? hud_ms / match_ms : 0.0);
    CHECK(hud_ms < 1.0);
}

int main(int argc, char** argv)
{
    return kv_bench_doctest_main(argc, argv, "kv-bench-hud-");
}
