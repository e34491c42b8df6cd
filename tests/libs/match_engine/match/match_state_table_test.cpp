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
