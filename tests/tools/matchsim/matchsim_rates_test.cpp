/*
 * Counts a hand-written event list and checks the totals, their scaling to 90 minutes, the sum of
 * two matches and the text when no time was played.
 */
#include <doctest/doctest.h>

#include "tools/matchsim/MatchSimRates.h"

TEST_CASE("matchsim rates: the event list's fouls, cards and restarts per 90 minutes")
{
    // The two card lines count as fouls too, which makes three with the plain one at 3.000; the
    // OFFENCE record beside it adds none.
    const std::vector<std::string> events = {
        "1.000 PLAY",
        "2.000 ball held by 0/3",
        "3.000 foul by 1/4",
        "3.000 OFFENCE",
        "4.000 FREE_KICK",
        "9.000 foul and yellow card for 0/2",
        "12.000 OFF_FIELD",
        "13.000 THROW_IN",
        "13.500 THROW_IN", // one throw-in in two records
        "15.000 PLAY",
        "20.000 OFF_FIELD",
        "21.000 CORNER",
        "30.000 GOAL 1:0",
        "40.000 OFF_FIELD",
        "41.000 GOAL_KICK",
        "50.000 foul and red card for 1/7",
        "60.000 THROW_IN",
    };
    // Nine minutes are a tenth of 90, so each count is scaled by ten: 3 fouls read 30.0.
    const matchsim_event_counts counts = matchsim_count_events(events, 9.0f);
    CHECK(counts.fouls == 3);
    CHECK(counts.cards == 2);
    CHECK(counts.corners == 1);
    CHECK(counts.throw_ins == 2);
    CHECK(counts.goal_kicks == 1);
    CHECK(matchsim_rates_text(counts) == "fouls 30.0, cards 20.0, corners 10.0, throw-ins 20.0, goal kicks 10.0");

    matchsim_event_counts total;
    total += counts;
    total += matchsim_count_events({"1.000 CORNER"}, 9.0f);
    CHECK(total.corners == 2);
    // Adding counts adds their minutes as well, 9 + 9, so rates taken from a total stay per 90
    // minutes.
    CHECK(total.minutes == 18.0f);
    // No match time: no rates rather than a division by zero.
    CHECK(matchsim_rates_text(matchsim_count_events({"1.000 CORNER"}, 0.0f)) ==
          "fouls 0.0, cards 0.0, corners 0.0, throw-ins 0.0, goal kicks 0.0");
}
