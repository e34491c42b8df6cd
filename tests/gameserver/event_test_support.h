// Test helpers of the event lobbies: a server whose events start soon after the test's
// clubs are in and wait long after an end, clubs logged in through the game's lobby client, and
// one match of a pairing played through the relay with its result texts.
#pragma once

#include "tests/gameserver/gameserver_test_support.h"
#include "tests/libs/client/lobby/lobby_client_support.h"

#include <memory>
#include <string>
#include <vector>

inline game_server_setup EventServerSetup(const std::string& aDatabase, bool aFresh, int aClubs = 3)
{
    game_server_setup setup = GameServerSetup(aDatabase, aFresh);
    setup.events.clubs = aClubs; // the countdown starts once all the test's clubs are in
    setup.events.start_ms = 300;
    setup.events.pause_ms = 600000; // no second event during a test
    setup.events.answer_ms = 30000;
    setup.events.rounds = 1; // the prize from 2 clubs on, as the test clients' lobby entry says
    return setup;
}

// Clubs in one event lobby, logged in one after the other (the event's order).
struct EventClubs
{
    EventClubs(game_server& aServer, int aKind, int aPort, const std::vector<std::string>& aNames)
    {
        for (const std::string& name : aNames)
        {
            aServer.store().register_account(name, "x@example.org", "secret");
            sides.emplace_back(new LobbyClientSide(name.c_str(), aKind, aPort));
            REQUIRE(LogIn(*sides.back()));
        }
    }
    ~EventClubs()
    {
        for (auto& side : sides)
            side->client.finish(0, 0);
    }
    LobbyClientSide& operator[](size_t aIndex) { return *sides[aIndex]; }
    // Runs every club's frames until aDone holds (30 s at most).
    bool Run(const std::function<bool()>& aDone)
    {
        return run_frames(
            [&]
            {
                for (auto& side : sides)
                    side->client.update();
            },
            aDone, 30000, 2);
    }

    std::vector<std::unique_ptr<LobbyClientSide>> sides;
};

inline void SendRaw(LobbyClientSide& aSide, int aType, const std::string& aText)
{
    REQUIRE(aSide.client.get_message_client().send(aType, aText.data(), static_cast<int>(aText.size())));
}

// Both paired clubs send their line-ups and the match starts; team 1 (aFirst) scores
// aGoals[0], team 2 aGoals[1], both sides report every goal and then the end aEnd.
inline void PlayPairing(EventClubs& aClubs, LobbyClientSide& aFirst, LobbyClientSide& aSecond,
                        const int aGoals[2], const std::string& aEnd = "reason=0;")
{
    REQUIRE(aClubs.Run(
        [&]
        {
            return aFirst.client.get_challenge()->state == c_lobby_challenge::kPaired &&
                   aSecond.client.get_challenge()->state == c_lobby_challenge::kPaired;
        }));
    for (LobbyClientSide* side : {&aFirst, &aSecond})
    {
        side->client.get_challenge()->accepted = 0;
        REQUIRE(side->client.auto_challenge("4-3-3", ""));
    }
    REQUIRE(aClubs.Run(
        [&] {
            return aFirst.client.get_challenge()->accepted == 1 &&
                   aSecond.client.get_challenge()->accepted == 1;
        }));
    CHECK(aFirst.own().team_side == 1);
    CHECK(aSecond.own().team_side == 2);
    for (int team = 1; team <= 2; ++team)
        for (int goal = 0; goal < aGoals[team - 1]; ++goal)
            for (LobbyClientSide* side : {&aFirst, &aSecond})
                SendRaw(*side, 600, "id=101;team=" + std::to_string(team) + ";");
    SendRaw(aFirst, 602, aEnd);
    SendRaw(aSecond, 602, aEnd);
}
