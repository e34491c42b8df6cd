// The friends server through the game's own friends client: log-in with the stored list,
// adding and removing friends, presence, private chat, the close notice on a second
// log-in, the club rankings, and the list kept over a restart.
#include "libs/client/network/c_network_client_friends.h"
#include "libs/gamedata/lobby/c_ranking_list.h"
#include "tests/gameserver/gameserver_test_support.h"
#include "tools/gameserver/friends_ranking.h"

#include <algorithm>
#include <initializer_list>

namespace
{
// One club's friends client against the server.
struct FriendsSide
{
    FriendsSide(const char* aName, int aPort, const char* aLocation = "Lobby")
    {
        REQUIRE(client.init() == 0);
        client.set_server("127.0.0.1", aPort);
        client.set_login(aName, aLocation);
        client.set_reply_timeout_ms(20000);
        client.connect();
    }
    ~FriendsSide() { client.release(1); }
    c_friend_entry* Friend(const char* aName) { return client.get_friend(client.find_friend(aName)); }

    c_network_client_friends client;
};

bool Frames(std::initializer_list<FriendsSide*> aSides, const std::function<bool()>& aDone)
{
    return RunUntil(
        [&]
        {
            for (FriendsSide* side : aSides)
                side->client.update();
        },
        aDone);
}

bool LoggedIn(FriendsSide& aSide)
{
    return Frames({&aSide}, [&] { return aSide.client.get_state() != c_network_client_friends::state_connecting &&
                                         aSide.client.get_state() != c_network_client_friends::state_logging_in; }) &&
           aSide.client.get_state() == c_network_client_friends::state_logged_in;
}
} // namespace

TEST_CASE("Game server: friends, presence and private chat over the friends client")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("friends.db", true), error), error);
    const int port = server.ports().friends;
    REQUIRE(port != 0);

    FriendsSide alder("Alder", port);
    REQUIRE(LoggedIn(alder));
    CHECK(alder.client.get_friend_count() == 0);

    // Adding: an offline club comes back offline; unknown names and oneself are refused
    // and the entry the client added goes again.
    REQUIRE(alder.client.add_friend("birch"));
    REQUIRE(alder.client.add_friend("Nobody"));
    REQUIRE(alder.client.add_friend("ALDER"));
    REQUIRE(Frames({&alder}, [&] { return alder.client.get_friend_count() == 1 && alder.Friend("birch") &&
                                          alder.Friend("birch")->location == "Offline"; }));
    CHECK(alder.Friend("birch")->online == 0);

    // Birch comes online: Alder hears of it; Birch's own add sees Alder online.
    FriendsSide birch("Birch", port, "Trade");
    REQUIRE(LoggedIn(birch));
    REQUIRE(Frames({&alder, &birch}, [&] { return alder.Friend("Birch")->online == 1; }));
    CHECK(alder.Friend("Birch")->location == "Trade");
    REQUIRE(birch.client.add_friend("Alder"));
    REQUIRE(Frames({&alder, &birch}, [&] { return birch.Friend("Alder") && birch.Friend("Alder")->online == 1; }));
    CHECK(birch.Friend("Alder")->location == "Lobby");

    // Chat: in order, with the connection's name as sender; a new location reaches Alder.
    REQUIRE(birch.client.send_chat("Alder", "hello"));
    REQUIRE(birch.client.send_chat("Alder", "a match later?"));
    REQUIRE(birch.client.update_location("Club"));
    REQUIRE(Frames({&alder, &birch}, [&]
                   { return alder.Friend("Birch")->chat_line_count() == 2 && alder.Friend("Birch")->location == "Club"; }));
    CHECK(alder.Friend("Birch")->chat_line(0) == "hello");
    CHECK(alder.Friend("Birch")->chat_line(1) == "a match later?");
    CHECK(alder.client.get_chat_from() == "birch"); // the entry's name as Alder typed it

    // Birch logs in a second time: the first connection gets the close notice; Alder
    // sees Birch offline once the second ends too.
    {
        FriendsSide again("Birch", port, "Lobby");
        REQUIRE(LoggedIn(again));
        REQUIRE(Frames({&alder, &birch, &again}, [&] { return birch.client.was_closed_by_server(); }));
        CHECK(again.client.get_friend_count() == 1);
        again.client.finish(0, 0);
    }
    REQUIRE(Frames({&alder}, [&] { return alder.Friend("Birch")->online == 0; }));
    CHECK(alder.Friend("Birch")->location == "Offline");

    // The list is stored: after a restart Alder still has Birch; a removal is stored too.
    alder.client.finish(0, 0);
    server.stop();
    REQUIRE_MESSAGE(server.start(GameServerSetup("friends.db", false), error), error);
    FriendsSide later("Alder", server.ports().friends);
    REQUIRE(LoggedIn(later));
    REQUIRE(later.client.get_friend_count() == 1);
    CHECK(later.Friend("Birch") != nullptr);
    REQUIRE(later.client.remove_friend("Birch"));
    REQUIRE(RunUntil([] {}, [&] { return server.store().friends("Alder").empty(); }));
    later.client.finish(0, 0);
    FriendsSide last("Alder", server.ports().friends);
    REQUIRE(LoggedIn(last));
    CHECK(last.client.get_friend_count() == 0);

    // A name no club has is refused at log-in with its code.
    FriendsSide stranger("Stranger", server.ports().friends);
    REQUIRE(Frames({&stranger}, [&] { return stranger.client.get_state() == c_network_client_friends::state_failed; }));
    CHECK(stranger.client.get_result_code() == game_store::unknown_name);
}

TEST_CASE("Game server: club rankings of the friends server")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("rankings.db", true), error), error);
    REQUIRE(server.store().change_club("Cedar", [](club_record& c) { c["rank"] = "3"; c["gmwon"] = "7"; return true; }) ==
            game_store::ok);
    FriendsSide alder("Alder", server.ports().friends);
    REQUIRE(LoggedIn(alder));

    REQUIRE(alder.client.search(0, "birch", 0));
    REQUIRE(alder.client.search(2, "Alder", 0));
    REQUIRE(Frames({&alder}, [&] { return alder.client.get_search_result(0)->state >= c_ranking_list::kFailed &&
                                          alder.client.get_search_result(2)->state >= c_ranking_list::kFailed; }));
    // Cedar leads on rank, then Alder and Birch by name; the page around Birch holds all.
    const c_ranking_list* clubs = alder.client.get_search_result(0);
    REQUIRE(clubs->state == c_ranking_list::kFilled);
    REQUIRE(clubs->count() == 3);
    CHECK(clubs->get_entry(0)->name == "Cedar");
    CHECK(clubs->get_entry(0)->position == 1);
    CHECK(clubs->get_entry(0)->values[0] == 3);
    CHECK(clubs->get_entry(0)->values[1] == 7);
    CHECK(clubs->get_entry(2)->name == "Birch");
    // The players of a club: its squad's cards.
    const c_ranking_list* players = alder.client.get_search_result(2);
    REQUIRE(players->state == c_ranking_list::kFilled);
    CHECK(players->count() == starting_squad_size);
    CHECK(players->get_entry(0)->player_card >= 1);

    REQUIRE(alder.client.search(1, "", 57)); // places from 50: none
    REQUIRE(Frames({&alder}, [&] { return alder.client.get_search_result(1)->state >= c_ranking_list::kFailed; }));
    CHECK(alder.client.get_search_result(1)->state == c_ranking_list::kFailed);
}

TEST_CASE("Club rankings: pages and their edges")
{
    ranking_clubs clubs;
    for (int i = 0; i < 25; ++i)
    {
        club_record club;
        club["rank"] = std::to_string(i % 5);
        club["gmwon"] = std::to_string(i);
        clubs.emplace_back("C" + std::to_string(i), club);
    }
    clubs.emplace_back("bad:name", club_record());
    const struct
    {
        const char* request;
        int top;       // -1: refused
        const char* first; // the first entry's name
        int count;
    } cases[] = {
        {"type=0;name=c24;echo=0;", 0, "C24", 10},        // the leader: the page starts at the top
        {"type=0;name=C0;echo=0;", 15, "C21", 10},        // the last: the page ends at the bottom
        {"type=0;name=C12;echo=0;", 7, "C13", 10},        // in the middle: centred
        {"type=0;pos=0;rank=2;echo=1;", 15, "C21", 10},   // from place 20: the last full page
        {"type=0;pos=0;rank=3;echo=1;", -1, "", 0},       // beyond the table
        {"type=0;pos=0;rank=-1;echo=1;", -1, "", 0},
        {"type=0;name=bad:name;echo=0;", -1, "", 0},      // such names are left out
        {"type=1;name=C3;echo=2;", -1, "", 0},            // no squad
        {"type=7;echo=0;", -1, "", 0},
    };
    for (const auto& c : cases)
    {
        CAPTURE(c.request);
        game_text request;
        REQUIRE(request.parse(c.request));
        game_text reply;
        REQUIRE(reply.parse(ranking_reply(clubs, request)));
        CHECK(reply.get("echo") == request.get("echo"));
        if (c.top < 0)
        {
            CHECK(reply.number("error", 0) != 0);
            continue;
        }
        CHECK(reply.number("error", -1) == 0);
        CHECK(reply.number("top", -1) == c.top);
        const std::string page = reply.get("page");
        CHECK(page.substr(0, page.find(':')) == c.first);
        CHECK(std::count(page.begin(), page.end(), ',') + 1 == c.count);
    }
}
