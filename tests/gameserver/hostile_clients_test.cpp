// The server against hostile clients and long uptime: a club by another case of its name,
// requests before a log-in or a second log-in, a client that stops reading, half frames and
// silent connections, a long run of short connections, and a slow password hash that must
// not hold up the other clubs.
#include "tests/gameserver/gameserver_test_support.h"

#include "libs/network/network_server_text.h"
#include "tools/gameserver/game_text.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_TEST_ASAN 1
#endif
#endif
#if defined(KV_TEST_ASAN)
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace
{
std::string LogIn(const char* aName, const char* aPassword)
{
    return std::string("dmy=0;name=") + aName + ";pwd=" + aPassword + ";";
}

std::string Value(const std::string& aText, const char* aKey)
{
    return get_key_value(aText.c_str(), aKey).c_str();
}

// The error of a lobby log-in on aClient.
std::string LobbyLogIn(RawClient& aClient, const char* aName, const char* aPassword)
{
    REQUIRE(aClient.Send(0, LogIn(aName, aPassword), true));
    return Value(aClient.ReadType(1), "error");
}

int ThreadCount()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    {
        (void)entry;
        ++count;
    }
    return count;
}

// Bytes the program holds on its heap (freed blocks not counted).
size_t HeapInUse()
{
#if defined(KV_TEST_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

long long Credits(game_server& aServer, const char* aName)
{
    club_record club;
    REQUIRE(aServer.store().club(aName, club));
    return std::atoll(club["credits"].c_str());
}

bool WaitOpen(game_server& aServer, size_t aCount)
{
    return RunUntil([] {}, [&] { return aServer.open_connections() == aCount; }, 10000);
}
} // namespace

TEST_CASE("Game server: a club is one club whatever the case of its name, in every lobby")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("names.db", true), error), error);
    REQUIRE(server.store().register_account("Selfie", "selfie@example.org", "selfie1") == game_store::ok);
    const game_ports ports = server.ports();
    for (const int port : {ports.lobby, ports.trade_lobby, ports.tournament_lobby, ports.competition_lobby})
    {
        CAPTURE(port);
        RawClient first(port);
        CHECK(LobbyLogIn(first, "Selfie", "selfie1") == "0");
        for (const char* name : {"SELFIE", "selfie"})
        {
            CAPTURE(name);
            RawClient again(port);
            CHECK(LobbyLogIn(again, name, "selfie1") == std::to_string(game_store::refused));
            CHECK(again.ClosedByServer(5000));
        }
        // Asked by another spelling of its own name: no challenge, no trade.
        if (port == ports.trade_lobby)
        {
            REQUIRE(first.Send(900, "name=SELFIE;"));
            CHECK(Value(first.ReadType(902), "error") != "0");
        }
        if (port == ports.lobby)
        {
            REQUIRE(first.Send(500, "name=sELFIE;"));
            CHECK(Value(first.ReadType(501), "error") != "0");
        }
    }
    // A club known under its registered name to the others: Alder challenges "selfie" and
    // is answered as "Selfie".
    {
        RawClient selfie(ports.lobby);
        REQUIRE(LobbyLogIn(selfie, "SELFIE", "selfie1") == "0");
        RawClient alder(ports.lobby);
        REQUIRE(LobbyLogIn(alder, "Alder", "alder1") == "0");
        REQUIRE(alder.Send(500, "name=selfie;"));
        CHECK(Value(alder.ReadType(501), "name") == "Selfie");
        CHECK(selfie.ReadType(510) == "name=Alder;");
    }
    // The store's own guard: one club on both sides of a change is refused.
    CHECK(server.store().change_two_clubs("Selfie", "sElfie",
                                          [](club_record& aFirst, club_record& aSecond)
                                          {
                                              aFirst["credits"] = "9000";
                                              aSecond["credits"] = "9000";
                                              return true;
                                          }) == game_store::refused);
    CHECK(Credits(server, "Selfie") == 1500);
}

TEST_CASE("Game server: a lobby answers nothing but the log-in before it, and takes one log-in a connection")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("anonymous.db", true), error), error);
    const game_ports ports = server.ports();
    for (const int port : {ports.lobby, ports.trade_lobby})
    {
        CAPTURE(port);
        RawClient alder(port);
        REQUIRE(LobbyLogIn(alder, "Alder", "alder1") == "0");
        // Loading, list and chat requests of a connection that never logged in: no reply,
        // and nobody hears of a club named "".
        RawClient anonymous(port);
        for (const int type : {110, 970, 100, 200, 500, 900})
            REQUIRE(anonymous.Send(type, type == 200 ? "txt=hello;" : "name=Alder;"));
        // Its first answer is its log-in's; Alder's first news is of Birch.
        REQUIRE(anonymous.Send(0, LogIn("Birch", "birch1"), true));
        int type = 0;
        std::string body;
        REQUIRE(anonymous.Read(type, body));
        CHECK(type == 1);
        CHECK(Value(body, "error") == "0");
        REQUIRE(anonymous.Send(port == ports.lobby ? 110 : 970, ""));
        CHECK(Value(alder.ReadType(300), "data").substr(0, 6) == "Birch:");

        // A second log-in on a connection that has one: refused, the connection ends, and
        // both names are free again once it has (each tried until the server let go).
        REQUIRE(anonymous.Send(0, LogIn("Cedar", "cedar1"), true));
        CHECK(Value(anonymous.ReadType(1), "error") == std::to_string(game_store::refused));
        CHECK(anonymous.ClosedByServer(5000));
        for (const char* name : {"Birch", "Cedar"})
        {
            CAPTURE(name);
            const std::string password = std::string(name) == "Birch" ? "birch1" : "cedar1";
            std::unique_ptr<RawClient> again;
            CHECK(RunUntil([] {},
                           [&]
                           {
                               again.reset(new RawClient(port));
                               return LobbyLogIn(*again, name, password.c_str()) == "0";
                           },
                           5000));
        }
    }
}

TEST_CASE("Game server: a client that stops reading is dropped, and the others are answered at once")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("stalled.db", true), error), error);
    const int port = server.ports().lobby;
    RawClient stalled(port);
    REQUIRE(LobbyLogIn(stalled, "Cedar", "cedar1") == "0");
    RawClient talker(port);
    REQUIRE(LobbyLogIn(talker, "Alder", "alder1") == "0");
    // Far more chat than the stalled client's queue and socket buffers hold.
    const std::string line = "txt=" + std::string(900, 'x') + ";";
    for (int i = 0; i < 24000; ++i)
        REQUIRE(talker.Send(200, line));

    // A newcomer's log-in and loading (which the stalled club hears of) are answered
    // well within a second each.
    RawClient newcomer(port);
    const auto timed = [&](int aType, const std::string& aText, bool aScrambled, int aReply)
    {
        const auto start = std::chrono::steady_clock::now();
        REQUIRE(newcomer.Send(aType, aText, aScrambled));
        CHECK(newcomer.ReadType(aReply, 5000).substr(0, 8) == "error=0;");
        return std::chrono::steady_clock::now() - start;
    };
    CHECK(timed(0, LogIn("Birch", "birch1"), true, 1) < std::chrono::seconds(1));
    CHECK(timed(110, "", false, 111) < std::chrono::seconds(1));
    CHECK(timed(100, "", false, 101) < std::chrono::seconds(1));
    // The stalled client has been dropped: what it reads now ends (the queue was full, or
    // had not moved for the stall time of 10 s at the latest).
    CHECK(stalled.ClosedByServer(15000));
    REQUIRE(talker.Send(200, "txt=still here;"));
    std::string heard;
    while ((heard = newcomer.ReadType(200)) != "" && heard != "from=Alder;txt=still here;")
    {
    }
    CHECK(heard == "from=Alder;txt=still here;");
}

TEST_CASE("Game server: a half frame and a silent connection time out; a logged-in club stays")
{
    game_server_setup setup = GameServerSetup("silent.db", true);
    setup.half_frame_ms = 300;
    setup.silent_ms = 600;
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(setup, error), error);
    const game_ports ports = server.ports();
    RawClient member(ports.lobby);
    REQUIRE(LobbyLogIn(member, "Alder", "alder1") == "0");
    RawClient half(ports.account);
    REQUIRE(half.SendBytes(peer_frame_bytes(1002, peer_scrambled("name=Alder;pwd=alder1;")).substr(0, 20)));
    RawClient silentLobby(ports.lobby);
    RawClient silentClub(ports.club);
    CHECK(half.ClosedByServer(5000));
    CHECK(silentLobby.ClosedByServer(5000));
    CHECK(silentClub.ClosedByServer(5000));
    // The member was silent longer than those, and is still served.
    REQUIRE(member.Send(100, ""));
    CHECK(member.ReadType(101).substr(0, 8) == "error=0;");
}

TEST_CASE("Game server: 100,000 short connections leave its threads and memory where they were")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("uptime.db", true), error), error);
    const int port = server.ports().master;
    const auto connections = [&](int aCount)
    {
        std::atomic<int> answered{0};
        std::vector<std::thread> clients;
        for (int t = 0; t < 4; ++t)
            clients.emplace_back(
                [&]
                {
                    for (int i = 0; i < aCount / 4; ++i)
                    {
                        RawClient client(port);
                        // Every other one asks for the world list; the others leave at once.
                        if (i % 2 == 0)
                        {
                            client.Send(1000, "version=1;", true);
                            if (client.ReadType(1000).substr(0, 8) == "error=0;")
                                ++answered;
                        }
                    }
                });
        for (std::thread& client : clients)
            client.join();
        return answered.load();
    };
    CHECK(connections(2000) == 1000);
    REQUIRE(WaitOpen(server, 0));
    const int threads = ThreadCount();
    const size_t heap = HeapInUse();

    // Idle connections take no thread of their own.
    {
        std::vector<std::unique_ptr<RawClient>> idle;
        for (int i = 0; i < 500; ++i)
            idle.emplace_back(new RawClient(server.ports().lobby));
        REQUIRE(WaitOpen(server, 500));
        CHECK(ThreadCount() == threads);
    }
    CHECK(connections(100000) == 50000);
    REQUIRE(WaitOpen(server, 0));
    CHECK(ThreadCount() == threads);
    // What 100,000 connections leave behind: within a bound that one record each would pass.
    const size_t after = HeapInUse();
    CHECK(after < heap + 1024 * 1024);
}

TEST_CASE("Game server: a slow password hash holds up no other club's request")
{
    game_store store;
    std::string error;
    REQUIRE_MESSAGE(store.open("slow.db", true, error), error);
    REQUIRE(store.seed());
    // A hash that takes seconds to check.
    store.set_password_rounds(400000);
    REQUIRE(store.register_account("Slow", "slow@example.org", "slow1") == game_store::ok);
    std::atomic<bool> done{false};
    std::thread slow(
        [&]
        {
            CHECK(store.log_in("Slow", "slow1", nullptr) == game_store::ok);
            done.store(true);
        });
    // While it is checked, Alder's club is read and changed at once, again and again.
    int during = 0;
    while (!done.load())
    {
        const auto start = std::chrono::steady_clock::now();
        club_record club;
        REQUIRE(store.club("Alder", club));
        CHECK(store.change_club("Alder", [](club_record& aClub) { aClub["shirt"] = "7"; return true; }) ==
              game_store::ok);
        CHECK(std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500));
        if (!done.load())
            ++during;
    }
    slow.join();
    CHECK(during > 0);
}

TEST_CASE("Game server: after a password change the old password no longer logs in, however often it did")
{
    game_store store;
    std::string error;
    REQUIRE_MESSAGE(store.open("changed.db", true, error), error);
    store.set_password_rounds(1);
    REQUIRE(store.seed());
    for (int i = 0; i < 2; ++i)
        REQUIRE(store.log_in("Alder", "alder1", nullptr) == game_store::ok);
    CHECK(store.log_in("Alder", "alder2", nullptr) == game_store::wrong_login);
    REQUIRE(store.change_password("Alder", "alder@example.org", "alder1", "alder2") == game_store::ok);
    CHECK(store.log_in("Alder", "alder1", nullptr) == game_store::wrong_login);
    CHECK(store.log_in("Alder", "alder2", nullptr) == game_store::ok);
    // The old password no longer changes it either.
    CHECK(store.change_password("Alder", "alder@example.org", "alder1", "alder3") == game_store::wrong_login);
}
