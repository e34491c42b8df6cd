// Two matches in one program, each with its own two clients, stepped frame by frame in turn:
// each must play exactly as it plays alone, since the clients of different matches share
// nothing (timeline registers, recycle rings, lead times, numbering, ball settings).
#include <doctest/doctest.h>

#include "tests/tools/matchsim/matchsim_test_support.h"

#include "tools/matchsim/MatchSim.h"

#include <string>
#include <vector>

namespace
{
struct checkpoint_key
{
    std::string name;
    float time;
    uint64_t hash;
    bool operator==(const checkpoint_key& other) const
    {
        return name == other.name && time == other.time && hash == other.hash;
    }
};

std::vector<checkpoint_key> checkpoints_of(const matchsim_view& view)
{
    std::vector<checkpoint_key> out;
    for (const matchsim_checkpoint& c : view.checkpoints)
        out.push_back({c.name, c.time, c.hash});
    return out;
}

void check_same_play(const matchsim_result& stepped, const matchsim_result& alone)
{
    CHECK(stepped.finished == alone.finished);
    CHECK(stepped.frames == alone.frames);
    for (int side = 0; side < 2; ++side)
    {
        CAPTURE(side);
        const matchsim_view& a = stepped.views[side];
        const matchsim_view& b = alone.views[side];
        CHECK(checkpoints_of(a) == checkpoints_of(b));
        CHECK(a.events == b.events);
        CHECK(a.score[0] == b.score[0]);
        CHECK(a.score[1] == b.score[1]);
        CHECK(a.user.passes == b.user.passes);
        CHECK(a.user.shots == b.user.shots);
        CHECK(a.user.move_cards == b.user.move_cards);
        CHECK(a.game_time == b.game_time);
    }
}
} // namespace

TEST_CASE("matchsim: two matches stepped in turn in one program play as each plays alone")
{
    const matchsim_options options[2] = {matchsim_short_match(2, 2), matchsim_short_match(3, 2)};
    const matchsim_result alone[2] = {matchsim_play(options[0]), matchsim_play(options[1])};
    for (const matchsim_result& result : alone)
    {
        REQUIRE(result.setup_status == 0);
        REQUIRE(result.finished);
        REQUIRE(result.views[0].checkpoints.size() == 2); // half time and the end
    }
    // The seeds play different matches, so a mix-up between them shows.
    REQUIRE(alone[0].views[0].events != alone[1].views[0].events);

    matchsim_match first(options[0]);
    matchsim_match second(options[1]);
    bool first_on = true;
    bool second_on = true;
    while (first_on || second_on)
    {
        if (first_on)
            first_on = first.step();
        if (second_on)
            second_on = second.step();
    }
    const matchsim_result stepped[2] = {first.finish(), second.finish()};
    for (int i = 0; i < 2; ++i)
    {
        CAPTURE(i);
        check_same_play(stepped[i], alone[i]);
        std::string difference;
        CHECK_MESSAGE(matchsim_agree(stepped[i], difference), difference);
    }
}
