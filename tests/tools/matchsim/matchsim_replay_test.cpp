/*
 * Plays short matches between two clients while recording the messages, then feeds the recording
 * to a replay and compares its checkpoint hashes and score with those of the played match. The
 * recording first goes through its byte form, so writing and reading it are tested on the way.
 * Matches with clubs of their own also carry their set-up, seed included, in the recording's
 * header. Two further tests check that a bad club record stops the replay's set-up, and that a
 * client's generator starts over for a second match.
 */
#include <doctest/doctest.h>

#include "tests/tools/matchsim/matchsim_test_support.h"

#include "tools/matchsim/MatchSimClient.h"
#include "tools/matchsim/MatchSimReplay.h"

#include "libs/gamedata/cards/PlayerCardDef.h"

#include <string>
#include <vector>

namespace
{
// Copies only what the replay needs to build the same match. The users, delay and jitter are left
// out, since their effect is already in the recorded messages. The set-up stays at its default
// until a caller fills it in.
matchsim_replay_options replay_options(const matchsim_options& match)
{
    matchsim_replay_options options;
    options.data_folder = match.data_folder;
    options.card_folder = match.card_folder;
    options.seed = match.seed;
    options.final = match.final;
    return options;
}

// The recording written to bytes and read back, as the server's file is; its set-up into
// `setup`.
std::vector<fb_recorded_message> through_bytes(const std::vector<fb_recorded_message>& recording,
                                               fb_recorded_setup& setup)
{
    // `setup` is both input and output: the header must be built from it before the reader below
    // writes into it.
    std::string bytes = fb_relay_recording_header(setup);
    for (const fb_recorded_message& message : recording)
        bytes += fb_relay_record_bytes(message);
    std::vector<fb_recorded_message> back;
    std::string error;
    REQUIRE_MESSAGE(fb_read_relay_recording(bytes.data(), bytes.size(), setup, back, error), error);
    REQUIRE(back.size() == recording.size());
    return back;
}

// For matches with the default clubs: the header is written from a default set-up, and what is
// read back of it is not passed on.
std::vector<fb_recorded_message> through_bytes(const std::vector<fb_recorded_message>& recording)
{
    fb_recorded_setup setup;
    std::vector<fb_recorded_message> back = through_bytes(recording, setup);
    setup.present = false;
    return back;
}

// A club record's text as the server keeps a club: a squad of sixteen from the player cards
// (every `step`-th from `first`, ranks 1 to 3, the form varied), no line-up (the game picks its
// default one), the tactic given, the coach cards given.
std::string club_text(const SoccerDatabase& database, int first, int step, const char* tactic, const char* coaches)
{
    std::string players;
    const int count = database.CardCount(SoccerDatabase::kPlayer);
    REQUIRE(count > 0);
    for (int i = 0; i < 16; ++i)
    {
        // The remainder plus one keeps the number between 1 and the card count, however far the
        // step runs. With `first` 2 and `step` 3 the squad takes cards 3, 6, 9 and so on, starting
        // over at the low numbers if the table ends.
        const PlayerCardDef* card = database.GetPlayerCard((first + i * step) % count + 1);
        REQUIRE(card);
        // The players get the ids 201 to 216 and the ranks 1, 2, 3, 1 and so on. The form stays
        // within 70 to 99: 70, 77, 84, 91, 98, then 75, as 35 % 30 is 5.
        players += (i ? "," : "") + std::to_string(201 + i) + "::" + std::to_string(1 + i % 3) + ":" +
                   std::to_string(card->ID) + ":0:::0:0:0:0:0:" + std::to_string(70 + (i * 7) % 30) +
                   ":0000000000:00000000000000000000";
    }
    return std::string("tactic=") + tactic + ";players=" + players + ";formation=;coaches=" + coaches +
           ";rank=4;shirt=2;";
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
    // One match with users, one with the AIs alone, and one with users whose messages arrive with
    // jitter.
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
        // The two clients must agree before the replay is judged, or a difference found later
        // could come from the match itself.
        REQUIRE_MESSAGE(matchsim_agree(played, difference), difference);

        const matchsim_replay_result replayed = matchsim_replay(replay_options(options), through_bytes(recording));
        REQUIRE(replayed.setup_status == 0);
        CHECK_MESSAGE(replayed.finished, replayed.end_fault);
        // Every recorded message was handed over; a replay that ended early would leave some
        // behind.
        CHECK(replayed.delivered == recording.size());
        // The replay takes the second client's place in a copy of the result, so matchsim_agree
        // compares it with the first client's view and can name the difference.
        matchsim_result compared = played;
        compared.views[1] = replayed.view;
        CHECK_MESSAGE(matchsim_agree(compared, difference), difference);
        CHECK(matchsim_hashes(replayed.view) == matchsim_hashes(played.views[0]));
        CHECK(replayed.view.score[0] == played.views[0].score[0]);
        CHECK(replayed.view.score[1] == played.views[0].score[1]);
    }
}

TEST_CASE("matchsim: two clients of recorded clubs, and their replay set up from the recording, reach the same hashes")
{
    matchsim_cards cards;
    std::string error;
    // The card database is needed here only to write the club texts; the clients get their card
    // folder through the options.
    REQUIRE_MESSAGE(cards.load_as_game(KV_CARD_DATA_SOURCE, error), error);
    struct row
    {
        uint32_t seed;
        int lobby_kind;
        const char* tactics[2];
    };
    // Seed 11's final goes to a shoot-out whose goals the keeper's client calls, the next kick
    // following each: the replay must take both in that order.
    for (const row& r : {row{3, 0, {"5-3-2", "4-2-4"}}, row{3, 1, {"4-3-3", "nonsense"}},
                         row{11, 1, {"4-3-3", "nonsense"}}})
    {
        CAPTURE(r.seed);
        CAPTURE(r.lobby_kind);
        matchsim_options options = matchsim_short_match(r.seed, 1);
        std::vector<fb_recorded_message> recording;
        options.record = &recording;
        options.clubs.present = true;
        options.clubs.lobby_kind = r.lobby_kind;
        options.clubs.finals = r.lobby_kind == 1;
        // The seed is stored in the set-up too, because the replay below must take it from there.
        options.clubs.seed = options.seed;
        options.clubs.names[0] = "Ash";
        options.clubs.names[1] = "Oak";
        // Different starts and steps give the sides different squads: cards 3, 6, 9 here against
        // 6, 8, 10 for the other club, as long as the table doesn't run out.
        options.clubs.clubs[0] = club_text(cards.database(), 2, 3, r.tactics[0], "");
        options.clubs.clubs[1] = club_text(cards.database(), 5, 2, r.tactics[1], "");
        const matchsim_result played = matchsim_play(options);
        // This holds for the tactic "nonsense" as well: a tactic name the game doesn't know must
        // not stop the set-up.
        REQUIRE(played.setup_status == 0);
        REQUIRE(played.finished);
        REQUIRE_MESSAGE(matchsim_agree(played, error), error);

        // The recorded clubs are not the default ones: the default clubs' hashes differ.
        matchsim_options defaults = options;
        defaults.clubs = fb_recorded_setup();
        // Without this the second match would record into the same vector, which is still to be
        // replayed below.
        defaults.record = nullptr;
        const matchsim_result plain = matchsim_play(defaults);
        // If the clubs' texts were ignored, the played match and its replay could still agree on
        // the default clubs; this check rules that out.
        CHECK(matchsim_hashes(plain.views[0]) != matchsim_hashes(played.views[0]));

        // Starts as a copy for the header to be written from and ends as what was read back, so
        // the replay gets its clubs from the bytes and not from the options.
        fb_recorded_setup setup = options.clubs;
        const std::vector<fb_recorded_message> back = through_bytes(recording, setup);
        matchsim_replay_options replay = replay_options(options);
        replay.seed = 99; // the recording's seed counts
        replay.setup = setup;
        const matchsim_replay_result replayed = matchsim_replay(replay, back);
        REQUIRE(replayed.setup_status == 0);
        CHECK_MESSAGE(replayed.finished, replayed.end_fault);
        CHECK(matchsim_hashes(replayed.view) == matchsim_hashes(played.views[0]));
        CHECK(replayed.view.score[0] == played.views[0].score[0]);
        CHECK(replayed.view.score[1] == played.views[0].score[1]);
    }
}

TEST_CASE("matchsim: a club record the game would refuse leaves the replay unset")
{
    fb_recorded_setup setup;
    setup.present = true;
    setup.names[0] = "Ash";
    setup.names[1] = "Oak";
    setup.clubs[0] = "tactic=4-4-2;";
    // This record has a letter in a field that club_text fills with a number or leaves empty, and
    // a card id far above the usual ones.
    setup.clubs[1] = "players=1:x:1:999999:0:::0:0:0:0:0:100:0000000000:00000000000000000000;";
    matchsim_replay_options replay = replay_options(matchsim_short_match(1, 1));
    replay.setup = setup;
    // The message list can be empty because the refusal comes from the set-up, before any message
    // matters.
    CHECK(matchsim_replay(replay, {}).setup_status == 8);
}

TEST_CASE("matchsim: a client's second match starts from the seed's generator state, whatever the first drew")
{
    const matchsim_options options = matchsim_short_match(4, 1);
    // The clubs of the second match (they outlive the clients, whose sides point at them).
    matchsim_cards cards;
    std::unique_ptr<matchsim_club> clubs[2];
    REQUIRE(matchsim_make_clubs(cards, clubs, options.card_folder, nullptr) == 0);
    // Both clients are built from the same arguments, so `fresh` shows the generator state that
    // `again` must return to.
    matchsim_client fresh(0, options.data_folder, options.card_folder, options.seed);
    matchsim_client again(0, options.data_folder, options.card_folder, options.seed);
    REQUIRE(fresh.status() == 0);
    REQUIRE(again.status() == 0);
    // The first match drew from the generator; the next match's reset and set-up start over.
    for (int i = 0; i < 37; ++i)
        again.match().random().next();
    REQUIRE(again.match().reset() == 0);
    matchsim_club* const sides[2] = {clubs[0].get(), clubs[1].get()};
    // The states are compared only after the sides are set up, because `fresh` was also left by
    // its constructor ready to play.
    REQUIRE(matchsim_set_up_sides(again.match(), sides, fb_match_rules()) == 0);
    CHECK(again.match().random().get_state() == fresh.match().random().get_state());
}
