/*
 * Feeds a lobby client broken server texts through a test server and checks that its visible state
 * survives them. Two degrees are told apart: the texts in the case table fail the whole visit with
 * 506, while out-of-range queue and countdown numbers are dropped and the visit goes on. Both
 * tests work by comparison: known values are put in place, the bad messages are pushed, frames run
 * until a condition shows they were handled, and the state is read again.
 */
#include "tests/libs/client/lobby/lobby_client_support.h"

namespace
{
std::string Overlong()
{
    return std::string(1100, 'x');
}

// What the screens can see of the lobby: players, chat, queue, the records.
std::string Visible(LobbyClientSide& aSide)
{
    // A result reads for example "Me:23,Bob:40,chat 0 queue 0 opp Before:3 sides 12 credits 1500",
    // with the own side before the opponent's and no separator between them. A field the client
    // must protect has to be added here, or a change to it goes unnoticed.
    std::string out;
    // A list the lobby does not have is left out of the text, so two reads without it still
    // compare equal.
    if (LobbyPlayerList* players = aSide.client.get_players())
        for (int i = 0; i < players->Count(); ++i)
            out += std::string(players->Get(i)->name.c_str()) + ":" + std::to_string(players->Get(i)->rank) +
                   ",";
    if (LobbyChatList* chat = aSide.client.get_chat())
        out += "chat " + std::to_string(chat->Count());
    out += " queue " + std::to_string(aSide.client.free_play.queue_position);
    out += " opp " + std::string(aSide.opponent().account_name.c_str()) + ":" +
           std::to_string(aSide.opponent().rank);
    out += " sides " + std::to_string(aSide.own().team_side) + std::to_string(aSide.opponent().team_side);
    out += " credits " + std::to_string(aSide.own().credits);
    return out;
}
} // namespace

TEST_CASE("Lobby client: hostile server texts end the visit with 506 and change nothing")
{
    struct Case
    {
        const char* what;
        // The same number picks the server's lobby and the client's, so both ends agree on the
        // kind.
        int kind;
        bool challenge_first; // a challenge waits for its reply 501
        int type;
        std::string text;
    } cases[] = {
        {"a side that does not exist", 0, false, 530, "team=7;credits=5;"},
        {"no side", 0, false, 530, "credits=5;"},
        {"a club text the record refuses", 0, false, 530, "team=1;pcards=FF;"},
        {"a negative rank", 0, true, 501, "error=0;name=Bob;rank=-5;ecnt=0;"},
        {"a rank past every int", 0, true, 501, "error=0;name=Bob;rank=99999999999;ecnt=0;"},
        {"an overlong name", 0, true, 501, "error=0;name=" + Overlong() + ";rank=1;ecnt=0;"},
        {"a queue position out of range", 0, true, 501, "error=0;pos=-7;name=Bob;rank=1;ecnt=0;"},
        {"a player entry of two fields", 0, false, 300, "data=Eve:1;"},
        {"a player with a huge rank", 0, false, 300, "data=Eve:99999999:0:0:1;"},
        {"games in a trade lobby", 3, false, 400, "game=g1:Me:0:Bob:0:0;"},
        {"an offer before any trade", 3, false, 910, "tradeid=1;credits=0;player=3;"},
        {"a trade pair with an overlong name", 3, false, 908, "p1=" + Overlong() + ";p2=Bob;start=1;"},
        {"a pending start with an overlong opponent", 2, false, 451, "opp=" + Overlong() + ";time=5;"},
        {"a pending start in the past", 2, false, 451, "opp=Bob;time=-5;"},
        {"a ban with an overlong reason", 0, false, 320, "error=0;bandate=x;banreason=" + Overlong() + ";"},
        {"a round status with a huge round count", 2, false, 440, "error=0;status=0;round=1;"},
    };
    for (const Case& test : cases)
    {
        const std::string what = test.what;
        CAPTURE(what);
        LobbyServer server(static_cast<lobby_peer::kind_t>(test.kind));
        server.lobby.ignore(500); // the test answers the challenge itself
        LobbyClientSide me("Me", test.kind, server.Start());
        // The text round=1 is harmless by itself; this value in the entry is what makes the round
        // unacceptable, so it must be set before the message arrives.
        if (test.type == 440)
            me.entry.further_value = 40; // 2^40 players
        REQUIRE(LogIn(me));
        if (test.challenge_first)
            REQUIRE(me.client.challenge_player("Bob"));
        // Set after the challenge and right before the first reading, so that a half-applied text
        // such as name=Bob;rank=-5 would show as a difference.
        me.opponent().account_name = "Before";
        me.opponent().rank = 3;
        const std::string before = Visible(me);
        // The hostile message, then a chat line and a game result with an error of its
        // own: nothing after the finish is applied, so its cause stays readable.
        const int connection = server.lobby.connection_of("Me");
        // All three go out in one push. If the later two were still applied, the chat line would
        // raise the count in Visible and error=77 could take the place of 506.
        server.server->push(connection, {peer_step::frame(test.type, test.text),
                                         peer_step::frame(200, "from=Bob;txt=after;"),
                                         peer_step::frame(12, "error=77;")});
        REQUIRE(RunFrames({&me}, [&] { return me.client.get_state() == c_network_client_lobby::kFailed; }));
        CHECK(me.client.get_result_code() == 506);
        me.client.select_lobby(&me.entry); // the models are read through the chosen kind
        CHECK(Visible(me) == before);
    }
}

TEST_CASE("Lobby client: out-of-range queue and countdown values are ignored")
{
    LobbyServer server(lobby_peer::free_play);
    LobbyClientSide me("Me", lobby_peer::free_play, server.Start());
    REQUIRE(LogIn(me));
    const int connection = server.lobby.connection_of("Me");
    // A valid position comes first, so that the bad ones have something to overwrite.
    server.server->push(connection, {peer_step::frame(570, "pos=4;")});
    REQUIRE(RunFrames({&me}, [&] { return me.client.free_play.queue_position == 4; }));
    // The chat line is last in the same push: once it is counted, the four bad values before it
    // have been handled, and no fixed wait is needed.
    server.server->push(connection,
                        {peer_step::frame(570, "pos=-3;"), peer_step::frame(570, "pos=99999999999;"),
                         peer_step::frame(560, "time=-1;"), peer_step::frame(560, "time=5000000;"),
                         peer_step::frame(200, "from=Bob;txt=marker;")});
    REQUIRE(RunFrames({&me}, [&] { return me.client.get_chat()->Count() > 0; }));
    // The old value stays as it was: -3 is not raised to 0, and the huge number is not cut down to
    // fit.
    CHECK(me.client.free_play.queue_position == 4);
    CHECK(me.client.free_play.queue_state == LobbyFreePlay::kQueued);
    CHECK(me.client.get_state() == c_network_client_lobby::kReady);
}
