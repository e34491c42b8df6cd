// Test helpers of the game server: a server on free loopback ports with its store in the
// test's work folder, and the request client run against one of its ports.
#pragma once

#include "libs/client/network/c_network_client_request.h"
#include "tools/gameserver/game_cards.h"
#include "tools/gameserver/game_server.h"

#include <doctest/doctest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

inline game_server_setup GameServerSetup(const std::string& aDatabase, bool aFresh)
{
    game_server_setup setup;
    setup.database = aDatabase;
    setup.fresh = aFresh;
    setup.quiet = true;
    std::string error;
    REQUIRE_MESSAGE(game_read_card_tables(KV_DATA_SOURCE_DIR "/gamedata/data", setup.cards, error), error);
    return setup;
}

// Calls aFrame every 2 ms until aDone holds or aTimeoutMs passes; whether it held.
inline bool RunUntil(const std::function<void()>& aFrame, const std::function<bool()>& aDone, int aTimeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(aTimeoutMs);
    for (;;)
    {
        aFrame();
        if (aDone())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// One request through the client as the screens send it (scrambled, plain reply); the
// result code (0 or the reply's error, or the client's own code).
inline int GameRequest(c_network_client_request& aClient, int aPort, int aId, const std::string& aText)
{
    aClient.set_server("127.0.0.1", aPort);
    aClient.set_request(aId, aText.c_str(), true, false);
    REQUIRE(aClient.start());
    REQUIRE(RunUntil([&] { aClient.update(); },
                     [&]
                     {
                         return aClient.get_state() == c_network_client_request::state_done ||
                                aClient.get_state() == c_network_client_request::state_failed;
                     }));
    return aClient.get_result_code();
}
