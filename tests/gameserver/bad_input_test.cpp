// What a careless or hostile client sends: each gets an error reply or loses its own
// connection, every other client goes on, and nothing stored is half-changed.
#include "tests/gameserver/event_test_support.h"
#include "tests/gameserver/gameserver_test_support.h"

#include "libs/network/network_server_text.h"
#include "tools/gameserver/game_text.h"

TEST_CASE("Game server: bad requests get error replies and change nothing")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("bad.db", true), error), error);
    const game_ports ports = server.ports();
    c_network_client_request request;
    REQUIRE(request.init() == 0);
    const std::string longValue(game_text_max_value + 1, 'a');
    const struct
    {
        int port;
        int id;
        std::string text;
        int code;
    } cases[] = {
        {ports.account, 7777, "name=Alder;pwd=alder1;", game_store::bad_request},  // unknown id
        {ports.club, 1000, "name=Alder;pwd=alder1;", game_store::bad_request},     // not a club request
        {ports.account, 1002, "name=Alder;version=57;", game_store::wrong_login},   // no password
        {ports.account, 1002, "name=Alder;pwd=alder1", game_store::wrong_login},   // its ';' missing
        {ports.account, 1002, "name=Alder;junk;pwd=alder1;", game_store::bad_request},
        {ports.account, 1002, "name=Alder;pwd=alder1;x=" + longValue + ";", game_store::bad_request},
        {ports.account, 1000, "pwd=secret;name=ABCDEFGHIJKLMNOPQRSTU;email=a@b.org;", game_store::bad_request},
        {ports.account, 1000, "pwd=secret;name=Alder;email=a@b.org;", game_store::name_taken},
        {ports.account, 1006, "name=Alder;email=alder@example.org;pwd=wrong;newpwd=new1;", game_store::wrong_login},
        {ports.club, 1005, "name=Alder;pwd=alder1;formation=1,2,x,4,5,6,7,8,9,10,11,12,13,14;",
         game_store::bad_request},
        {ports.club, 1004, "name=Alder;pwd=alder1;shirt=100;", game_store::bad_request},
        {ports.club, 1004, "name=Alder;pwd=alder1;shirt=4294967395;", game_store::bad_request}, // 99 past 2^32
        {ports.club, 1004, "name=Alder;pwd=alder1;shirt=-4294967295;", game_store::bad_request},
        {ports.club, 3000, "name=Alder;pwd=nope;", game_store::wrong_login},
    };
    for (const auto& c : cases)
    {
        CAPTURE(c.id);
        CAPTURE(c.text.substr(0, 80));
        CHECK(GameRequest(request, c.port, c.id, c.text) == c.code);
    }
    // Many pairs: refused as a whole.
    std::string many;
    for (size_t i = 0; i <= game_text_max_pairs; ++i)
        many += "k" + std::to_string(i) + "=1;";
    CHECK(GameRequest(request, ports.account, 1002, many) == game_store::bad_request);

    // None of it changed Alder's club or password.
    REQUIRE(GameRequest(request, ports.account, 1002, "name=Alder;pwd=alder1;") == 0);
    CHECK(get_key_value(request.get_reply_text(), "formation") == "");
    CHECK(get_key_value(request.get_reply_text(), "shirt") == "0");
    request.release(1);
}

TEST_CASE("Game server: a broken connection ends only that client")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("broken.db", true), error), error);
    const game_ports ports = server.ports();

    // A length field beyond what any client can receive closes that connection.
    RawClient tooLong(ports.account);
    REQUIRE(tooLong.SendBytes(peer_frame_bytes(1002, "").substr(0, 12) + std::string("\xff\xff\xff\x7f", 4)));
    CHECK(tooLong.ClosedByServer(3000));
    // A client gone mid-frame, and one gone before its reply.
    {
        RawClient half(ports.account);
        REQUIRE(half.SendBytes(peer_frame_bytes(1002, peer_scrambled("name=Alder;pwd=alder1;")).substr(0, 20)));
    }
    {
        RawClient gone(ports.account);
        REQUIRE(gone.Send(1002, "name=Alder;pwd=alder1;", true));
    }
    // Others go on.
    c_network_client_request request;
    REQUIRE(request.init() == 0);
    CHECK(GameRequest(request, ports.account, 1002, "name=Birch;pwd=birch1;") == 0);
    request.release(1);

    // A lobby: a second log-in of the same club and a wrong password are refused.
    RawClient alder(ports.lobby);
    REQUIRE(alder.Send(0, "dmy=0;name=Alder;pwd=alder1;", true));
    CHECK(get_key_value(alder.ReadType(1).c_str(), "error") == "0");
    for (const char* login : {"dmy=0;name=Alder;pwd=alder1;", "dmy=0;name=Birch;pwd=wrong;"})
    {
        CAPTURE(login);
        RawClient refused(ports.lobby);
        REQUIRE(refused.Send(0, login, true));
        CHECK(get_key_value(refused.ReadType(1).c_str(), "error") != "0");
        CHECK(refused.ClosedByServer(3000));
    }

    // A match whose side disconnects: the other side's packages go nowhere, and it can
    // still chat with the lobby.
    RawClient birch(ports.lobby);
    REQUIRE(birch.Send(0, "dmy=0;name=Birch;pwd=birch1;", true));
    CHECK(get_key_value(birch.ReadType(1).c_str(), "error") == "0");
    REQUIRE(alder.Send(500, "name=Birch;"));
    CHECK(get_key_value(alder.ReadType(501).c_str(), "error") == "0");
    CHECK(birch.ReadType(510) == "name=Alder;");
    REQUIRE(birch.Send(520, "name=Alder;formation=;tactic=4-4-2;"));
    CHECK(get_key_value(alder.ReadType(530).c_str(), "team") == "1");
    CHECK(get_key_value(birch.ReadType(530).c_str(), "team") == "2");
    REQUIRE(alder.Send(-60, std::string("\x01\x02", 2)));
    CHECK(birch.ReadType(-60) == std::string("\x01\x02", 2));
    birch.Close();
    RawClient cedar(ports.lobby);
    REQUIRE(cedar.Send(0, "dmy=0;name=Cedar;pwd=cedar1;", true));
    CHECK(get_key_value(cedar.ReadType(1).c_str(), "error") == "0");
    REQUIRE(alder.Send(-60, "lost"));
    REQUIRE(alder.Send(200, "from=Someone;txt=still here;"));
    CHECK(cedar.ReadType(200) == "from=Alder;txt=still here;");
}

TEST_CASE("Game server: a refused change of two clubs leaves both as they were")
{
    game_store store;
    std::string error;
    REQUIRE_MESSAGE(store.open("two.db", true, error), error);
    REQUIRE(store.seed());
    const int outcome = store.change_two_clubs("Alder", "Birch",
                                               [](club_record& aFirst, club_record& aSecond)
                                               {
                                                   aFirst["credits"] = "1";
                                                   aSecond["credits"] = "2";
                                                   return false;
                                               });
    CHECK(outcome == game_store::refused);
    CHECK(store.change_club("Nobody", [](club_record&) { return true; }) == game_store::unknown_name);
    club_record alder;
    club_record birch;
    REQUIRE(store.club("Alder", alder));
    REQUIRE(store.club("Birch", birch));
    CHECK(alder["credits"] == "1500");
    CHECK(birch["credits"] == "1500");
}

TEST_CASE("Game server: the event lobbies answer bad input per client while their event runs")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(EventServerSetup("bad-events.db", true, 2), error), error);
    const int port = server.ports().tournament_lobby;
    server.store().register_account("Gus", "x@example.org", "secret");

    // A client that logs in but never loads: its requests are answered, its line-ups and
    // withdrawals without a pairing change nothing, and it does not enter the event.
    RawClient gus(port);
    REQUIRE(gus.Send(0, "dmy=0;name=Gus;pwd=secret;", true));
    CHECK(gus.ReadType(1).find("error=0;") == 0);
    const struct
    {
        int type;
        std::string text;
        int reply;
        std::string answer; // the start of the reply
    } cases[] = {
        {130, "", 131, "error=1;"},          // the competition's schedule in a tournament lobby
        {530, "formation=1,2;tactic=x;", 0, ""}, // a line-up without a pairing
        {530, std::string(3000, 'x') + ";", 0, ""},
        {510, "", 0, ""},                    // a withdrawal without a pairing
        {602, "reason=0;", 0, ""},           // a match end without a match
        {120, "", 121, "error=0;round=0;"},
    };
    for (const auto& c : cases)
    {
        CAPTURE(c.type);
        REQUIRE(gus.Send(c.type, c.text));
        if (c.reply != 0)
            CHECK(gus.ReadType(c.reply).find(c.answer) == 0);
    }

    {
        EventClubs clubs(server, c_network_client_lobby::kTournament, port, {"Hal", "Ivy"});
        LobbyClientSide& hal = clubs[0];
        LobbyClientSide& ivy = clubs[1];
        REQUIRE(clubs.Run([&] { return hal.client.get_challenge()->state == c_lobby_challenge::kPaired; }));
        // A line-up text that does not read is not a line-up: the match waits for both.
        SendRaw(hal, 530, "junk;more;");
        const int goals[2] = {1, 0};
        PlayPairing(clubs, hal, ivy, goals);
        SendRaw(hal, 530, "formation=;tactic=4-4-2;"); // too late: the match runs
        REQUIRE(clubs.Run([&] { return ivy.client.tournament.winner == "Hal"; }));
        CHECK(hal.client.get_state() == c_network_client_lobby::kReady);
        CHECK(ivy.client.get_state() == c_network_client_lobby::kReady);
        CHECK(server.store().result_count() >= 3);
    }
    // The watching client heard the whole event.
    CHECK(gus.ReadType(460).find("winner=Hal;") != std::string::npos);
    club_record gusClub;
    REQUIRE(server.store().club("Gus", gusClub));
    CHECK(gusClub["tscore"] == "0");
}
