// The whistle windows of END_PERIOD and END_MATCH: the first frame whistles and stops the
// user; everything else of the state waits until 0.9 s have passed and then happens once.
#include <doctest/doctest.h>

#include "tests/libs/match_engine/match/match_stage.h"

namespace
{
const int kEndPeriodCamera = 4;

// Frames the match until the state begins; its start.
float run_into(staged_match& m, int state)
{
    while (m.match.get_current_state() != state && m.now() < 60.0f)
        m.frame();
    REQUIRE(m.match.get_current_state() == state);
    return m.match.state_timeline().get_keyframe_at(m.now())->start;
}

// The end-period camera's selections from the first one to count on.
int end_period_camera_selections(const staged_match& m, std::size_t from)
{
    int n = 0;
    for (std::size_t i = from; i < m.camera.selections.size(); ++i)
        n += m.camera.selections[i].behaviour == kEndPeriodCamera;
    return n;
}
} // namespace

TEST_CASE("whistle window: only the whistle in the first 0.9 s, the rest of the state once afterwards")
{
    struct row
    {
        int state;
        const char* whistle;
        int play_period_after;
    };
    // The first half ends at 23 (play period 0 -> 1), the match at 46 (1 -> 2).
    const row rows[] = {{MATCH_STATE_END_PERIOD, "snd_fluit2.wav", 1},
                        {MATCH_STATE_END_MATCH, "snd_fluit3.wav", 2}};
    for (const row& r : rows)
    {
        CAPTURE(r.state);
        staged_match m(1);
        m.kick_off();
        const float s = run_into(m, r.state);
        const std::size_t selected_before = m.camera.selections.size();
        const int period_before = r.play_period_after - 1;
        int frames_in_window = 0;
        while (m.now() < s + 1.5f)
        {
            const float t = m.now();
            CAPTURE(t);
            CHECK(m.whistles(r.whistle) == 1);
            CHECK(m.user.action == 0);
            if (t < s + 0.9f)
            {
                ++frames_in_window;
                CHECK(end_period_camera_selections(m, selected_before) == 0);
                CHECK(m.match.get_play_period_at(s + 0.5f) == period_before);
            }
            else
            {
                CHECK(end_period_camera_selections(m, selected_before) == 1);
                CHECK(m.camera.current() == kEndPeriodCamera);
                CHECK(m.match.get_play_period_at(s + 0.5f) == r.play_period_after);
            }
            m.frame();
        }
        CHECK(frames_in_window >= 10);
    }
}

TEST_CASE("whistle window: a frame that steps over the window skips the whistle, not the state")
{
    staged_match m;
    m.kick_off();
    m.run_until(22.9f);
    REQUIRE(m.match.get_current_state() == MATCH_STATE_PLAY);
    m.clock.set_max_step_rate(0.5f); // lets one frame last more than the window
    m.frame(1.1f);
    REQUIRE(m.match.get_current_state() == MATCH_STATE_END_PERIOD);
    CHECK(m.whistles("snd_fluit2.wav") == 0);
    CHECK(m.camera.current() == kEndPeriodCamera);
    CHECK(m.match.get_play_period_at(23.5f) == 1);
}

TEST_CASE("whistle window: the end of a shoot-out's match has no final whistle")
{
    staged_match m;
    m.kick_off();
    m.run_until(5.0f);
    m.match.set_play_period(5.0f, 4);
    m.match.schedule_end_match(6.0f);
    const float s = run_into(m, MATCH_STATE_END_MATCH);
    m.run_until(s + 1.2f);
    CHECK(m.whistles("snd_fluit3.wav") == 0);
    CHECK(m.camera.current() == kEndPeriodCamera);
}
