#include <doctest/doctest.h>

#include "tools/matchsim/MatchSim.h"
#include "tools/matchsim/MatchSimData.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A short match (one or two minutes) written into the test's folder.
matchsim_options short_match(uint32_t seed, int minutes = 1)
{
    const std::string folder = "match-data-" + std::to_string(minutes);
    std::string error;
    REQUIRE_MESSAGE(
        matchsim_write_data(KV_MATCH_DATA_SOURCE, folder, 60.0f * static_cast<float>(minutes), error), error);
    matchsim_options options;
    options.data_folder = folder;
    options.seed = seed;
    options.fast = true;
    return options;
}

int count_events(const matchsim_view& view, const std::string& text)
{
    return static_cast<int>(std::count_if(view.events.begin(), view.events.end(),
                                          [&](const std::string& line)
                                          { return line.find(text) != std::string::npos; }));
}

std::vector<uint64_t> hashes(const matchsim_view& view)
{
    std::vector<uint64_t> out;
    for (const matchsim_checkpoint& c : view.checkpoints)
        out.push_back(c.hash);
    return out;
}
} // namespace

TEST_CASE("matchsim: the scripted users pass, shoot and play cards; the same seed plays the same match")
{
    const matchsim_result first = matchsim_play(short_match(3));
    REQUIRE(first.setup_status == 0);
    CHECK(first.finished);
    for (int side = 0; side < 2; ++side)
    {
        CAPTURE(side);
        const matchsim_view& view = first.views[side];
        // The match's own records show what the users did, on both clients.
        CHECK(count_events(view, " pass by ") > 0);
        CHECK(count_events(view, " shot by ") + count_events(view, " free-kick shot by ") > 0);
        CHECK(count_events(view, "keeper ") > 0);
        CHECK(view.user.passes > 0);
        CHECK(view.user.runs > 0);
    }
    // Each user acts for its own side only: a pass by side 1 was decided by client 1's user.
    CHECK(count_events(first.views[0], " pass by 1/") > 0);
    CHECK(first.views[0].score[0] == first.views[1].score[0]);
    CHECK(first.views[0].score[1] == first.views[1].score[1]);

    const matchsim_result again = matchsim_play(short_match(3));
    for (int side = 0; side < 2; ++side)
    {
        CHECK(again.views[side].events == first.views[side].events);
        CHECK(hashes(again.views[side]) == hashes(first.views[side]));
        CHECK(again.views[side].user.shots == first.views[side].user.shots);
    }
    // Another seed gives the users other choices.
    const matchsim_result other = matchsim_play(short_match(4));
    CHECK(other.views[0].events != first.views[0].events);
}

TEST_CASE("matchsim: without the users the AIs play alone and both clients agree")
{
    matchsim_options options = short_match(1, 2);
    options.users = false;
    const matchsim_result result = matchsim_play(options);
    REQUIRE(result.setup_status == 0);
    CHECK(result.finished);
    std::string difference;
    CHECK_MESSAGE(matchsim_agree(result, difference), difference);
    CHECK(result.views[0].user.passes == 0);
    CHECK(count_events(result.views[0], " pass by ") == 0);
}

TEST_CASE("matchsim: a card folder without the card tables stops the set-up")
{
    matchsim_options options = short_match(1);
    options.card_folder = "no-such-folder";
    CHECK(matchsim_play(options).setup_status == 6);
}
