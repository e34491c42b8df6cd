#include <doctest/doctest.h>

#include "tests/tools/matchsim/matchsim_test_support.h"

#include "tools/matchsim/MatchSimReplay.h"

#include <string>
#include <vector>

namespace
{
matchsim_replay_options replay_options(const matchsim_options& match)
{
    matchsim_replay_options options;
    options.data_folder = match.data_folder;
    options.card_folder = match.card_folder;
    options.seed = match.seed;
    options.final = match.final;
    return options;
}

// The recording written to bytes and read back, as the server's file is.
std::vector<fb_recorded_message> through_bytes(const std::vector<fb_recorded_message>& recording)
{
    std::string bytes = fb_relay_recording_header();
    for (const fb_recorded_message& message : recording)
        bytes += fb_relay_record_bytes(message);
    std::vector<fb_recorded_message> back;
    std::string error;
    REQUIRE_MESSAGE(fb_read_relay_recording(bytes.data(), bytes.size(), back, error), error);
    REQUIRE(back.size() == recording.size());
    return back;
}
} // namespace

TEST_CASE("matchsim: a recorded match replayed into a match without a side reaches the clients' hashes")
{
    struct row
    {
        uint32_t seed;
        int minutes;
        bool users;
        int jitter;
    };
    for (const row& r : {row{5, 2, true, 0}, row{1, 1, false, 0}, row{9, 1, true, 2}})
    {
        CAPTURE(r.seed);
        std::vector<fb_recorded_message> recording;
        matchsim_options options = matchsim_short_match(r.seed, r.minutes);
        options.users = r.users;
        options.jitter_frames = r.jitter;
        options.record = &recording;
        const matchsim_result played = matchsim_play(options);
        REQUIRE(played.finished);
        std::string difference;
        REQUIRE_MESSAGE(matchsim_agree(played, difference), difference);

        const matchsim_replay_result replayed = matchsim_replay(replay_options(options), through_bytes(recording));
        REQUIRE(replayed.setup_status == 0);
        CHECK_MESSAGE(replayed.finished, replayed.end_fault);
        CHECK(replayed.delivered == recording.size());
        matchsim_result compared = played;
        compared.views[1] = replayed.view;
        CHECK_MESSAGE(matchsim_agree(compared, difference), difference);
        CHECK(matchsim_hashes(replayed.view) == matchsim_hashes(played.views[0]));
        CHECK(replayed.view.score[0] == played.views[0].score[0]);
        CHECK(replayed.view.score[1] == played.views[0].score[1]);
    }
}
