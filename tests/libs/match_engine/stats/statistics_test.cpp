/*
 * Checks the counters and the event list that c_game_statistics keeps for a match. The first test
 * feeds the team counters with valid and invalid team indexes, then expects reset() to bring
 * everything back to 0. The second fills the event list, reads it back by index and checks which
 * card events also count as plays of a card. It ends by showing that clear_events() empties only
 * the list, while the play counts stay.
 */
#include <doctest/doctest.h>

#include "libs/match_engine/stats/c_game_statistics.h"

#include <initializer_list>

TEST_CASE("statistics: team counters ignore other team indexes and reset to 0")
{
    c_game_statistics stats;
    // Team 0 is fed once and team 1 twice, so each expects team + 1 and a mix-up of the two would
    // show. The -1 and 2 must change nothing.
    for (int team : {-1, 0, 1, 1, 2})
    {
        stats.add_ball_control(team);
        stats.add_goal_attempt(team);
        stats.add_corner(team);
        stats.add_free_kick(team);
        stats.add_penalty(team);
    }
    for (int team = 0; team < 2; ++team)
    {
        CAPTURE(team);
        const int expected = team + 1;
        CHECK(stats.get_ball_control(team) == expected);
        CHECK(stats.get_goal_attempts(team) == expected);
        CHECK(stats.get_corners(team) == expected);
        CHECK(stats.get_free_kicks(team) == expected);
        CHECK(stats.get_penalties(team) == expected);
    }
    CHECK(stats.get_corners(-1) == 0);
    CHECK(stats.get_penalties(2) == 0);
    // 1 + 2 = 3: the calls for teams -1 and 2 are not in the total either.
    CHECK(stats.get_ball_control_total() == 3);

    // Gives reset() an event to remove, as the counters above add none that this test looks at.
    stats.add_card_event(1.0f, 3, 0, 12, 2, fb_match_event::CARD_PLAYED);
    stats.reset();
    for (int team = 0; team < 2; ++team)
    {
        CHECK(stats.get_ball_control(team) == 0);
        CHECK(stats.get_goal_attempts(team) == 0);
        CHECK(stats.get_corners(team) == 0);
        CHECK(stats.get_free_kicks(team) == 0);
        CHECK(stats.get_penalties(team) == 0);
        CHECK(stats.get_card_plays(12, team) == 0);
    }
    CHECK(stats.event_count() == 0);
}

TEST_CASE("statistics: events in order and move card plays per team")
{
    c_game_statistics stats;
    stats.add_event(10.0f, 5, 9, fb_match_event::GOAL);
    stats.add_card_event(20.0f, 17, 1, 85, 3, fb_match_event::CARD_PLAYED);
    stats.add_card_event(21.0f, 17, 1, 85, 3, fb_match_event::CARD_PLAYED);
    stats.add_card_event(22.0f, 17, 1, 86, 3, fb_match_event::CARD_PLAYED);  // no move card: event only
    stats.add_card_event(23.0f, 17, -1, 10, 3, fb_match_event::CARD_PLAYED); // no team: event only
    // One goal, four card events and these forty make 45. The last has index 44 and time 30 + 39 =
    // 69.
    for (int i = 0; i < 40; ++i)
        stats.add_event(30.0f + i, 2, 1, fb_match_event::YELLOW_CARD);

    REQUIRE(stats.event_count() == 45);
    const fb_match_event goal = stats.get_event(0);
    CHECK(goal.time == 10.0f);
    CHECK(goal.player_id == 5);
    CHECK(goal.player_index == 9);
    // An event added without a card reads back with card id -1.
    CHECK(goal.card_id == -1);
    CHECK(goal.type == fb_match_event::GOAL);
    CHECK(stats.get_event(3).card_id == 86);
    CHECK(stats.get_event(44).time == 69.0f);
    CHECK(stats.get_card_plays(85, 1) == 2);
    CHECK(stats.get_card_plays(85, 0) == 0);
    CHECK(stats.get_card_plays(86, 1) == 0);
    CHECK(stats.get_card_plays(10, -1) == 0);
    CHECK(stats.get_card_plays(10, 0) == 0);

    // One below the first index and one past the last: both give an empty event with time 0 and -1
    // in the other fields.
    for (int index : {-1, 45})
    {
        const fb_match_event empty = stats.get_event(index);
        CHECK(empty.time == 0.0f);
        CHECK(empty.player_id == -1);
        CHECK(empty.player_index == -1);
        CHECK(empty.card_id == -1);
        CHECK(empty.type == -1);
    }

    stats.clear_events();
    CHECK(stats.event_count() == 0);
    CHECK(stats.get_card_plays(85, 1) == 2);
    // After clearing, new events start at index 0 again.
    stats.add_event(1.0f, 1, 0, fb_match_event::RED_CARD);
    CHECK(stats.get_event(0).type == fb_match_event::RED_CARD);
}
