// Test helpers of the lobby client: one client with a settings manager of its own (so two
// clients can talk to each other in one test), its lobby entry pointing at the scripted
// lobby server, a clock the test sets, and a loop that runs the clients' frames.
#pragma once

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/gamedata/lobby/c_lobby_entry.h"
#include "tests/libs/gamedata/gamedata_test_files.h"
#include "tests/peers/lobby_peer.h"
#include "tests/FrameLoop.h"

#include <doctest/doctest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>

inline float gLobbyClientSeconds = 0.0f;

inline float LobbyClientClock()
{
    return gLobbyClientSeconds;
}

inline std::string ReadLobbyClientFixture(const char* aName)
{
    std::ifstream in(std::filesystem::path(KV_TEST_SOURCE_DIR) / aName, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

struct LobbyClientSide
{
    LobbyClientSide(const char* aName, int aKind, int aPort)
    {
        data.settings.m_own_club.set_database(&data.db);
        data.settings.m_opponent_club.set_database(&data.db);
        client.set_settings(&data.settings);
        client.set_clock(LobbyClientClock);
        REQUIRE(client.init() == 0);
        entry.name = "Test lobby";
        entry.kind = aKind;
        entry.host = "127.0.0.1";
        entry.port = aPort;
        entry.further_value = 1;
        data.settings.m_own_club.account_name = aName;
        data.settings.m_curlanguage = "EN";
        client.select_lobby(&entry);
        client.set_login(aName, "secret");
    }

    c_account_data& own() { return data.settings.m_own_club; }
    c_account_data& opponent() { return data.settings.m_opponent_club; }

    GameDataOnPack data;
    c_lobby_entry entry;
    c_network_client_lobby client;
};

// Runs frames of the clients until aDone holds (true) or 5 s have passed (false).
inline bool RunFrames(std::initializer_list<LobbyClientSide*> aSides, const std::function<bool()>& aDone,
                      int aTimeoutMs = 5000)
{
    return run_frames(
        [&] {
            for (LobbyClientSide* side : aSides)
                side->client.update();
        },
        aDone, aTimeoutMs, 2);
}

// A lobby server of one kind with the clubs "Me" and "Bob" (club texts from the fixture,
// card texts given), started on a free port.
struct LobbyServer
{
    explicit LobbyServer(lobby_peer::kind_t aKind, const std::string& aMyCards = "credits=1000;",
                         const std::string& aBobCards = "credits=1000;")
        : lobby(aKind)
    {
        const std::string club = ReadLobbyClientFixture("club_reply.txt");
        lobby.add_club({"Me", 23, 1, club, aMyCards});
        lobby.add_club({"Bob", 40, 2, club, aBobCards});
    }

    int Start()
    {
        server.reset(new peer_server(lobby.script()));
        lobby.attach(server.get());
        REQUIRE(server->start(0));
        return server->port();
    }

    lobby_peer lobby;
    std::unique_ptr<peer_server> server;
};

// Waits until the last visit's connection has closed (a new one cannot start before).
inline void WaitClosed(LobbyClientSide& aSide)
{
    for (int i = 0; i < 1000 && aSide.client.get_message_client().is_connected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Connects and runs frames until the lobby is ready.
inline bool LogIn(LobbyClientSide& aSide)
{
    WaitClosed(aSide);
    aSide.client.connect();
    return RunFrames({&aSide}, [&] { return aSide.client.get_state() == c_network_client_lobby::kReady; });
}
