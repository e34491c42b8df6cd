/*
 * Drives a headless match and checks the order of its states, its periods, the end_game messages
 * it sends and the switch back to the menu. Each test builds a headless_match and calls begin;
 * run_until or frame then moves time on, and the fake network and app show what the match did.
 * Tests that need a running game restart the clock at 0 and start the script at that same 0, so
 * later times count from there. The shoot-out test also stands in for the other client, adding
 * commands as the states change.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/support/match_test_fakes.h"

#include <algorithm>

namespace
{
// The states in the order they were seen, without repeats and without the empty state.
std::vector<int> seen(const std::vector<int>& states)
{
    std::vector<int> out;
    for (int s : states)
        if (s != MATCH_STATE_NONE)
            out.push_back(s);
    return out;
}

bool sent(const fake_network& net, const std::string& text)
{
    // Compares whole messages, so "end_game 53 0" pins the arguments as well as the name.
    return std::find(net.sent.begin(), net.sent.end(), text) != net.sent.end();
}
} // namespace

TEST_CASE("match: a whole match runs from connecting to the end of the game with its period clocks")
{
    // Team 1 kicks off the second half, so its client decides the end of the game.
    headless_match m(1);
    m.begin();
    m.run_until(3.1f);
    CHECK(m.net.clock_starts.empty());
    // No clock start was offered up to here, so the test starts the script itself. Clock and
    // script must share the same zero, or the times below would be shifted by the 3.1 s already
    // run.
    m.clock.restart(0.0f);
    REQUIRE(m.match.start_script(0.0f) == 0);
    m.run_until(22.9f);
    // The first period begins about 3 s after the script: 22.9 - 3.0 = 19.9. Approx scales its
    // tolerance with the value, here 0.01 x (1 + 19.9), about 0.2 s.
    CHECK(m.match.get_period_elapsed_at(22.9f) == doctest::Approx(19.9f).epsilon(0.01));
    CHECK(m.match.timer().get_match_clock(22.9f) == doctest::Approx(19.9f).epsilon(0.01));
    c_fb_team* home = m.match.get_team(0);
    c_fb_team* away = m.match.get_team(1);
    CHECK(home->get_play_direction_at(20.0f) == 0);
    CHECK(away->get_play_direction_at(20.0f) == 1);
    m.run_until(35.0f);
    // Second half: ends changed, the clock counts on from half the match.
    CHECK(m.match.get_play_period_at(35.0f) == 1);
    CHECK(home->get_play_direction_at(35.0f) == 1);
    CHECK(away->get_play_direction_at(35.0f) == 0);
    CHECK(m.match.timer().get_match_clock(35.0f) == doctest::Approx(29.0f).epsilon(0.01));
    m.run_until(56.0f);
    const std::vector<int> expected = {MATCH_STATE_CONNECTING, MATCH_STATE_ENTER_FIELD,
                                       MATCH_STATE_KICK_OFF,   MATCH_STATE_PLAY,
                                       MATCH_STATE_END_PERIOD, MATCH_STATE_KICK_OFF_SECOND_HALF,
                                       MATCH_STATE_PLAY,       MATCH_STATE_END_MATCH};
    CHECK(seen(m.states) == expected);
    CHECK(m.match.get_period_kind() == MATCH_PERIOD_ENDED);
    CHECK(m.net.count("end_game") == 1);
    CHECK(sent(m.net, "end_game 53 0"));
    REQUIRE(m.app.switched.size() >= 1);
    CHECK(m.app.switched[0] == MATCH_MENU_STATE);
}

TEST_CASE("match: connecting offers the clock start every third second and gives up after a minute")
{
    headless_match m;
    m.begin();
    m.run_until(61.0f, 0.2f);
    REQUIRE(m.net.clock_starts.size() >= 3);
    CHECK(m.net.clock_starts[0] < 1.0f);
    // The cast drops the fraction, so an offer may come anywhere within a whole second divisible
    // by 3: 3.2 gives 3 and passes, 4.0 gives 4 and fails.
    for (float t : m.net.clock_starts)
        CHECK(static_cast<int>(t) % 3 == 0);
    CHECK(m.net.count("end_game") >= 1);
    // The space in " 1" makes the last argument exactly 1; an ending such as 11 would not match.
    // The played-out match above ends in 0 instead.
    CHECK(m.net.sent[0].substr(m.net.sent[0].size() - 2) == " 1");
    CHECK(m.app.switched.size() >= 1);
}

TEST_CASE("match: the finished state hands back to the menu")
{
    headless_match m;
    m.begin();
    // The state starts at 1 and lasts 5 s, but the run stops at 1.2, so the switch to the menu
    // must not wait for the state's end.
    m.match.set_state(1.0f, 5.0f, MATCH_STATE_FINISHED);
    m.run_until(1.2f);
    REQUIRE_FALSE(m.app.switched.empty());
    CHECK(m.app.switched[0] == MATCH_MENU_STATE);
}

TEST_CASE("match: a drawn final goes through extra time to a shoot-out that ends with a winner")
{
    // The local user plays team 1, which kicks off the second halves and so decides the ends.
    headless_match m(1);
    m.match.finals = true; // the game state sets it for a tournament game
    m.begin();
    m.clock.restart(0.0f);
    REQUIRE(m.match.start_script(0.0f) == 0);
    m.run_until(50.0f);
    CHECK(m.match.get_period_kind() == MATCH_PERIOD_EXTRA_TIME);
    m.run_until(80.0f);
    CHECK(m.match.get_period_kind() == MATCH_PERIOD_SHOOT_OUT);
    // Play the shoot-out as the other client would: team 1 scores every penalty (the other
    // client judges them and sends team 0's next kick after each, unless the goal ends the
    // shoot-out), team 0's shots are never on target (the local keeper times them out).
    float handled = -1.0f;
    // The switch to the menu ends the loop; the limit of 200 s keeps a shoot-out that never
    // finishes from hanging the test.
    while (m.now() < 200.0f && m.app.switched.empty())
    {
        m.frame();
        const float t = m.now();
        const int state = m.match.get_current_state();
        // The start time identifies one state record. A state lasts many frames, and remembering
        // the start in handled lets each record be answered once, while a later record of the same
        // state is answered again.
        const float start = static_cast<float>(m.match.state_timeline().get_keyframe_at(t)->start);
        if (start == handled)
            continue;
        if (state == MATCH_STATE_PENALTY_TAKE_SHOT || state == MATCH_STATE_PENALTY_AWAIT_SHOT)
        {
            handled = start;
            m.match.add_command_penalty_shot_taken(t + 0.1f, m.match.event_team, false);
        }
        else if (state == MATCH_STATE_PENALTY_SHOW_ACTION && m.match.event_team == 1)
        {
            handled = start;
            const int score = m.match.get_team(1)->get_score_at(t);
            m.match.add_command_goal(t + 0.5f, 1, -1, score + 1, m.match.get_team(0)->get_score_at(t), false);
        }
        else if (state == MATCH_STATE_GOAL)
        {
            handled = start;
            // The next kick is timed to the end of the goal state. If the match already has its
            // end state there, another penalty must not be added over it.
            const float next = static_cast<float>(m.match.state_timeline().get_keyframe_at(t)->end);
            if (m.match.get_state_at(next) != MATCH_STATE_END_MATCH)
                m.match.add_command_penalty(next, 0, false);
        }
    }
    CHECK(m.match.get_team(1)->get_score_at(m.now()) == 3);
    CHECK(m.match.get_team(0)->get_score_at(m.now()) == 0);
    CHECK(m.match.get_period_kind() == MATCH_PERIOD_ENDED);
    CHECK(m.net.count("end_game") == 1);
    // rfind with position 0 tests only for the prefix. It runs before back(), so an empty message
    // never reaches that call.
    CHECK(std::count_if(m.net.sent.begin(), m.net.sent.end(),
                        [](const std::string& s)
                        { return s.rfind("end_game", 0) == 0 && s.back() == '3'; }) == 1);
    CHECK(m.app.switched == std::vector<int>{MATCH_MENU_STATE});
}

TEST_CASE("match: a final still drawn once the shoot-out's periods have run ends the game")
{
    headless_match m;
    m.match.finals = true;
    m.begin();
    // No score is set, so the sides are level when the end is scheduled half a second later.
    m.match.set_play_period(0.5f, 9);
    m.match.schedule_end_match(1.0f);
    m.run_until(9.0f);
    CHECK(m.match.get_period_kind() == MATCH_PERIOD_ENDED);
    CHECK(m.net.count("end_game") == 1);
    CHECK(m.net.sent.back().back() == '3');
}

TEST_CASE("match: shoot-out termination table")
{
    headless_match m;
    m.begin();
    struct row
    {
        int period;
        int home;
        int away;
        bool ends;
    };
    const row rows[] = {{9, 3, 0, true},   {9, 2, 0, false}, {4, 1, 1, false}, {8, 0, 3, true},
                        {14, 5, 5, false}, {15, 6, 5, true}, {16, 6, 5, false}};
    // Rows share one match, so each gets its own time slot: the first is written at 1.5 and asked
    // at 2, the second written at 3.5 and asked at 4. The later values take over from the earlier
    // row's, whose scores were set with 100.0f.
    float t = 2.0f;
    for (const row& r : rows)
    {
        CAPTURE(r.period);
        m.match.set_play_period(t - 0.5f, r.period);
        m.match.get_team(0)->set_score(t - 0.5f, 100.0f, r.home);
        m.match.get_team(1)->set_score(t - 0.5f, 100.0f, r.away);
        CHECK(m.match.penalty_next(t, 0) == r.ends);
        t += 2.0f;
    }
}
