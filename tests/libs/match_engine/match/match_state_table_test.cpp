// The match states' table: what the match, the HUD and the simulator look states up by.
#include <doctest/doctest.h>

#include "libs/match_engine/match/fb_match_state_table.h"
#include "libs/match_engine/objects/fb_match_states.h"

#include <cstring>
#include <string>

namespace
{
// The conversions in a failure line: it is logged with the local side's number alone.
int conversions(const char* line)
{
    int n = 0;
    for (const char* p = std::strchr(line, '%'); p; p = std::strchr(p + 2, '%'))
    {
        CHECK(p[1] == 'd');
        ++n;
    }
    return n;
}
} // namespace

TEST_CASE("match state table: each number's row is its own, a handler logs one side number when it fails, "
          "unknown numbers have no row")
{
    for (int id = -1; id <= MATCH_STATE_COUNT; ++id)
    {
        CAPTURE(id);
        const fb_match_state_row* row = fb_match_state(id);
        if (!row)
        {
            CHECK_FALSE(fb_match_state_has(id, FB_STATE_CANCELS_COMMANDS));
            continue;
        }
        CHECK(row->id == id);
        REQUIRE(row->name);
        CHECK(std::string(row->name).size() > 0);
        if (row->handler)
        {
            REQUIRE(row->failure);
            CHECK(conversions(row->failure) == 1);
        }
    }
    // The numbers the states leave free name none.
    for (int id : {-1, 8, 23, 24, 27, 30, static_cast<int>(MATCH_STATE_COUNT)})
        CHECK_FALSE(fb_match_state(id));
}

TEST_CASE("match state table: the keepers watch in play, restarts and penalties, not while the ball is dead")
{
    const int watching[] = {MATCH_STATE_PLAY,
                            MATCH_STATE_CORNER,
                            MATCH_STATE_FREE_KICK,
                            MATCH_STATE_GOAL_KICK,
                            MATCH_STATE_THROW_IN,
                            MATCH_STATE_KEEPER_HAS_BALL,
                            MATCH_STATE_PENALTY_INTRO,
                            MATCH_STATE_PENALTY_TAKE_SHOT,
                            MATCH_STATE_PENALTY_AWAIT_SHOT,
                            MATCH_STATE_PENALTY_SHOW_ACTION};
    // The ball dead, the match between periods, and a number that names no state.
    const int not_watching[] = {MATCH_STATE_NONE,
                                MATCH_STATE_KICK_OFF,
                                MATCH_STATE_KICK_OFF_AFTER_GOAL,
                                MATCH_STATE_GOAL,
                                MATCH_STATE_OFF_FIELD,
                                MATCH_STATE_KEEPER_CATCHES_BALL,
                                MATCH_STATE_OFFENCE,
                                MATCH_STATE_YELLOW_CARD,
                                MATCH_STATE_END_PERIOD,
                                MATCH_STATE_FINISHED,
                                8};
    for (int id : watching)
    {
        CAPTURE(id);
        CHECK(fb_match_state_has(id, FB_STATE_KEEPER_WATCHES));
    }
    for (int id : not_watching)
    {
        CAPTURE(id);
        CHECK_FALSE(fb_match_state_has(id, FB_STATE_KEEPER_WATCHES));
    }
}
