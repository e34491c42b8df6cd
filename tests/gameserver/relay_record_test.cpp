// Two headless clients of the match engine play a match through the local server's relay over
// the game's lobby client, their sides set up from the clubs the server recorded; the server
// records the match's messages, and the recording replays into a third match without a side
// of its own, set up from the recording, which reaches the clients' hashes.
#include "tests/gameserver/event_test_support.h"
#include "tests/tools/matchsim/matchsim_test_support.h"

#include "tools/matchsim/MatchSimClient.h"
#include "tools/matchsim/MatchSimReplay.h"
#include "tools/matchsim/MatchSimWatch.h"

#include <filesystem>

namespace
{
// One club's client: the lobby connection carries what its match sends and receives.
struct relayed_client
{
    relayed_client(int team, LobbyClientSide& lobby, const matchsim_options& options,
                   const fb_recorded_setup* clubs = nullptr)
        : lobby(lobby)
        , client(team, options.data_folder, options.card_folder, clubs ? clubs->seed : options.seed, false, {}, {},
                 clubs)
        , watch(client.match(), client.clock(), false)
    {
        client.user().set_enabled(options.users);
    }

    void frame(float real_time)
    {
        lobby.client.update();
        client.network().receive(lobby.client.get_messages());
        client.frame(real_time);
        for (const fb_relayed_message& message : client.outbox().queue)
            lobby.client.get_message_client().send(message.type, message.body.data(),
                                                   static_cast<int>(message.body.size()));
        client.outbox().queue.clear();
        watch.after_frame(view);
    }

    LobbyClientSide& lobby;
    matchsim_client client;
    matchsim_watch watch;
    matchsim_view view;
};

// Ash challenges Oak, Oak accepts: the server starts their match.
void start_match(EventClubs& clubs)
{
    REQUIRE(clubs[0].client.challenge_player("Oak"));
    REQUIRE(clubs.Run([&] { return clubs[1].client.get_challenge()->state == c_lobby_challenge::kReceived; }));
    REQUIRE(clubs[1].client.answer_challenge("4-4-2", ""));
    REQUIRE(clubs.Run([&]
                      { return clubs[0].client.get_challenge()->accepted == 1 && clubs[1].client.get_challenge()->accepted == 1; }));
}

std::string only_file(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().string());
    REQUIRE(files.size() == 1);
    return files[0];
}
} // namespace

TEST_CASE("Game server: a match through the relay is counted at its end and recorded, and its recording replays to the clients' hashes")
{
    const std::string folder = "relay-records";
    std::filesystem::remove_all(folder);
    game_server_setup setup = GameServerSetup("relay-record.db", true);
    setup.relay_record = folder;
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(setup, error), error);
    EventClubs clubs(server, 0, server.ports().lobby, {"Ash", "Oak"});
    start_match(clubs);

    // The recording begins with the match's set-up: the clubs as the match start handed them
    // over, challenger first, the free-play lobby's rules, the seed the game's clients keep.
    std::vector<fb_recorded_message> recording;
    fb_recorded_setup recorded;
    REQUIRE_MESSAGE(fb_load_relay_recording(only_file(folder), recorded, recording, error), error);
    REQUIRE(recorded.present);
    CHECK(recorded.names[0] == "Ash");
    CHECK(recorded.names[1] == "Oak");
    CHECK(recorded.lobby_kind == 0);
    CHECK(recorded.seed == 0);
    CHECK(recorded.clubs[1].find("tactic=4-4-2;") != std::string::npos);
    CHECK(recorded.clubs[0].find("players=") != std::string::npos);

    // Ash challenged: its client plays team 0; both clients set their sides up from the
    // recorded clubs as the game's clients do. The frames step the clocks 40 ms each, a little
    // faster than the wall clock, so the relay's messages arrive a frame or so late.
    matchsim_options options = matchsim_short_match(1, 1);
    options.users = false;
    relayed_client ash(0, clubs[0], options, &recorded);
    relayed_client oak(1, clubs[1], options, &recorded);
    REQUIRE(ash.client.status() == 0);
    REQUIRE(oak.client.status() == 0);
    ash.client.begin();
    oak.client.begin();
    float real_time = 0.0f;
    const bool ended = run_frames(
        [&]
        {
            real_time += options.frame_step;
            ash.frame(real_time);
            oak.frame(real_time);
        },
        [&] { return (ash.watch.ended() && oak.watch.ended()) || real_time > 400.0f; }, 120000, 2);
    REQUIRE(ended);
    REQUIRE(ash.watch.ended());
    REQUIRE(oak.watch.ended());
    CHECK_MESSAGE(ash.watch.end_fault().empty(), ash.watch.end_fault());
    ash.watch.describe_end(ash.client.now(), ash.view);
    oak.watch.describe_end(oak.client.now(), oak.view);
    matchsim_result played;
    played.views[0] = ash.view;
    played.views[1] = oak.view;
    CHECK_MESSAGE(matchsim_agree(played, error), error);
    REQUIRE(!ash.view.checkpoints.empty());

    // The client that decided the end sent it: the server counted the match at once, and each
    // side heard its game result (202).
    club_record records[2];
    REQUIRE(RunUntil([&] { ash.frame(real_time += options.frame_step); oak.frame(real_time); },
                     [&]
                     {
                         return server.store().club("Ash", records[0]) && server.store().club("Oak", records[1]) &&
                                std::atoi(records[0]["gmscore"].c_str()) + std::atoi(records[1]["gmscore"].c_str()) > 0;
                     }));
    const int ash_goals = ash.view.score[0];
    const int oak_goals = ash.view.score[1];
    CHECK(std::atoi(records[0]["gmwon"].c_str()) == (ash_goals > oak_goals ? 1 : 0));
    CHECK(std::atoi(records[1]["gmwon"].c_str()) == (oak_goals > ash_goals ? 1 : 0));
    CHECK(std::atoi(records[0]["gmdraw"].c_str()) == (ash_goals == oak_goals ? 1 : 0));

    // The recording, read back from the server's file, replays to the same hashes.
    recording.clear();
    REQUIRE_MESSAGE(fb_load_relay_recording(only_file(folder), recorded, recording, error), error);
    CHECK(recording.size() > 100);
    matchsim_replay_options replay;
    replay.data_folder = options.data_folder;
    replay.card_folder = options.card_folder;
    replay.setup = recorded;
    const matchsim_replay_result replayed = matchsim_replay(replay, recording);
    REQUIRE(replayed.setup_status == 0);
    CHECK_MESSAGE(replayed.finished, replayed.end_fault);
    CHECK(replayed.delivered == recording.size());
    for (int side = 0; side < 2; ++side)
    {
        CAPTURE(side);
        matchsim_result compared = played;
        compared.views[1 - side] = replayed.view;
        CHECK_MESSAGE(matchsim_agree(compared, error), error);
    }
    server.stop();
    std::filesystem::remove_all(folder);
}

TEST_CASE("Game server: a side that leaves a running match: the other side's in-match link ends as the other side having left")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("relay-left.db", true), error), error);
    EventClubs clubs(server, 0, server.ports().lobby, {"Ash", "Oak"});
    start_match(clubs);
    matchsim_options options = matchsim_short_match(1, 1);
    options.users = false;
    relayed_client ash(0, clubs[0], options);
    relayed_client oak(1, clubs[1], options);
    ash.client.begin();
    oak.client.begin();
    float real_time = 0.0f;
    REQUIRE(run_frames(
        [&]
        {
            real_time += options.frame_step;
            ash.frame(real_time);
            oak.frame(real_time);
        },
        [&] { return ash.client.now() > 8.0f; }, 60000, 2));
    CHECK(ash.client.network().get_link_state() == c_game_network::LINK_UP);
    // Oak's program ends without a word: its connection closes.
    clubs[1].client.get_message_client().disconnect();
    REQUIRE(run_frames(
        [&]
        {
            real_time += options.frame_step;
            ash.frame(real_time);
        },
        [&] { return ash.client.network().get_link_state() == c_game_network::LINK_ENDED; }, 10000, 2));
}

TEST_CASE("Game server: a side's quit ends the match early on both sides, and the store counts it as abandoned")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("relay-quit.db", true), error), error);
    EventClubs clubs(server, 0, server.ports().lobby, {"Ash", "Oak"});
    start_match(clubs);
    matchsim_options options = matchsim_short_match(1, 1);
    options.users = false;
    relayed_client ash(0, clubs[0], options);
    relayed_client oak(1, clubs[1], options);
    ash.client.begin();
    oak.client.begin();
    float real_time = 0.0f;
    const auto both = [&]
    {
        real_time += options.frame_step;
        ash.frame(real_time);
        oak.frame(real_time);
    };
    REQUIRE(run_frames(both, [&] { return oak.client.now() > 8.0f; }, 60000, 2));
    // Oak's yes in the quit dialog, as the game state answers it: the end-game command written
    // and sent, the packages sent at once.
    REQUIRE(oak.client.match().get_current_state() == MATCH_STATE_PLAY);
    oak.client.match().add_command_end_game(oak.client.now(), END_GAME_ABANDONED, true);
    oak.client.network().flush();
    REQUIRE(run_frames(both, [&] { return ash.client.application_state() >= 0 && oak.client.application_state() >= 0; },
                       10000, 2));
    CHECK(ash.client.application_state() == MATCH_MENU_STATE);
    CHECK(oak.client.application_state() == MATCH_MENU_STATE);
    // Oak's end reached the server, which ended the match with it: abandoned, it counts nothing
    // for either club. Ash leaves the lobby after its match; Oak, out of its match already,
    // hears no departure.
    REQUIRE(RunUntil([&] { oak.lobby.client.update(); }, [&] { return server.store().result_count() >= 1; }));
    // Oak's lobby chat tells it of no earnings, in figures.
    const auto earned = [&]
    {
        LobbyChatList* chat = oak.lobby.client.get_chat();
        for (int i = 0; i < chat->Count(); ++i)
            if (std::string(chat->Get(i)->text.c_str()).rfind("Oak earned ", 0) == 0)
                return std::string(chat->Get(i)->text.c_str());
        return std::string();
    };
    REQUIRE(RunUntil([&] { oak.lobby.client.update(); }, [&] { return !earned().empty(); }));
    CHECK(earned().rfind("Oak earned 0 credits and 0 points in the match against Ash (", 0) == 0);
    clubs[0].client.get_message_client().disconnect();
    REQUIRE(RunUntil([&] { both(); }, [&] { return oak.lobby.client.get_challenge()->declined != 0 || real_time > 20.0f; }));
    CHECK(oak.lobby.client.get_challenge()->declined == 0);
    club_record records[2];
    REQUIRE(server.store().club("Ash", records[0]));
    REQUIRE(server.store().club("Oak", records[1]));
    for (club_record& club : records)
        for (const char* figure : {"gmwon", "gmlost", "gmdraw"})
            CHECK(std::atoi(club[figure].c_str()) == 0);
}
