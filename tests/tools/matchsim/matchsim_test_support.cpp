/*
 * Writes match data into a folder, builds the options that point at it, and plays such a match
 * with its outcome checked before a test compares the clients' hashes.
 */
#include "tests/tools/matchsim/matchsim_test_support.h"

#include "tools/matchsim/MatchSimData.h"

#include <doctest/doctest.h>

#include <string>

matchsim_options matchsim_short_match(uint32_t seed, int minutes, bool final)
{
    // The length and the final flag go into the name, so a two-minute final gets
    // match-data-2-final; the seed does not, so matches that differ only in seed share a folder.
    const std::string folder = "match-data-" + std::to_string(minutes) + (final ? "-final" : "");
    std::string error;
    REQUIRE_MESSAGE(
        matchsim_write_data(KV_MATCH_DATA_SOURCE, folder, 60.0f * static_cast<float>(minutes), final, error),
        error);
    matchsim_options options;
    options.data_folder = folder;
    options.seed = seed;
    options.final = final;
    options.fast = true;
    return options;
}

matchsim_options matchsim_seconds_match(uint32_t seed, int seconds)
{
    const std::string folder = "match-data-" + std::to_string(seconds) + "-seconds";
    std::string error;
    REQUIRE_MESSAGE(
        matchsim_write_data(KV_MATCH_DATA_SOURCE, folder, static_cast<float>(seconds), false, error, true),
        error);
    matchsim_options options;
    options.data_folder = folder;
    options.seed = seed;
    options.fast = true;
    return options;
}

matchsim_result matchsim_play_agreeing(const matchsim_options& options)
{
    matchsim_result result = matchsim_play(options);
    // A failed setup ends the test case here, while the checks after it record a failure and still
    // hand the result back.
    REQUIRE(result.setup_status == 0);
    CHECK_MESSAGE(result.finished, result.end_fault);
    std::string difference;
    CHECK_MESSAGE(matchsim_agree(result, difference), difference);
    return result;
}

std::vector<uint64_t> matchsim_hashes(const matchsim_view& view)
{
    std::vector<uint64_t> out;
    for (const matchsim_checkpoint& c : view.checkpoints)
        out.push_back(c.hash);
    return out;
}
