/*
 * Takes the lobby client through whole visits against a test server: log-in, loading, ready, and
 * several ways a visit can end. The server records the frames it receives, so the tests can check
 * the order and text of what was sent as well as the state reached. Progress is awaited with
 * RunFrames and a condition instead of a fixed delay. A finished visit forgets its lobby, so
 * select_lobby has to come before the next connect on the same client.
 */
#include "tests/libs/client/lobby/lobby_client_support.h"

#include <set>

namespace
{
std::vector<int> Types(peer_server& aServer)
{
    std::vector<int> types;
    for (const peer_frame& frame : aServer.received())
        types.push_back(frame.type);
    return types;
}
} // namespace

TEST_CASE("Lobby client: each lobby kind logs in, loads and gets ready")
{
    struct Case
    {
        lobby_peer::kind_t kind;
        // The message types the server must have received by the time the client is ready, in
        // exactly this order and with nothing extra.
        std::vector<int> sent;
    } cases[] = {
        {lobby_peer::free_play, {0, 100, 110}},
        {lobby_peer::tournament, {0, 100, 120, 110}},
        {lobby_peer::competition, {0, 100, 130, 110}},
        {lobby_peer::trade, {0, 100, 970}},
    };
    for (const Case& test : cases)
    {
        CAPTURE(test.kind);
        LobbyServer server(test.kind);
        LobbyClientSide me("Me", test.kind, server.Start());
        REQUIRE(LogIn(me));
        CHECK(Types(*server.server) == test.sent);
        CHECK(me.client.get_result_code() == 0);

        // The log-in body is the only scrambled lobby text.
        const std::string login = server.server->received()[0].text(true);
        // The key "dmy=" is four characters long, so the semicolon's position less 4 is the
        // filler's length: in "dmy=00;" it stands at 6, which gives 2.
        const size_t zeros = login.find(';') - 4;
        CHECK(login.compare(0, 4, "dmy=") == 0);
        // The range is tested first, so the string of zeros is only built for a length of 1 to 3.
        CHECK((zeros >= 1 && zeros <= 3 && login.substr(4, zeros) == std::string(zeros, '0')));
        CHECK(login.substr(4 + zeros) == ";name=Me;pwd=secret;");

        CHECK(me.entry.prize_type == 2);
        CHECK(me.entry.prize_value == 100);
        CHECK(me.entry.prize_percentage == 10.0f);
        CHECK(me.entry.fixed_prize == 5);
        CHECK(me.own().credits == 1500);
        // REQUIRE and not CHECK, because the next line goes through the pointer.
        REQUIRE(me.client.get_players() != nullptr);
        CHECK(me.client.get_players()->Count() == 2);
        // A trade lobby has no game list at all, which is null here and not an empty list.
        CHECK((me.client.get_games() != nullptr) == (test.kind != lobby_peer::trade));
    }
}

TEST_CASE("Lobby client: over many log-ins every filler length occurs")
{
    LobbyServer server(lobby_peer::free_play);
    LobbyClientSide me("Me", lobby_peer::free_play, server.Start());
    std::set<size_t> lengths;
    // If the three lengths were equally likely, 24 log-ins would miss one of them in about 0.02
    // percent of runs: 3 times (2/3) to the power 24.
    for (int i = 0; i < 24; ++i)
    {
        // The finish at the end of the previous round forgot the lobby, so it is chosen again, and
        // the old connection must be closed before a new one starts.
        me.client.select_lobby(&me.entry);
        WaitClosed(me);
        me.client.connect();
        // The server keeps the frames of earlier rounds, so the search for the log-in starts
        // behind them.
        const size_t before = server.server->received().size();
        std::string login;
        REQUIRE(RunFrames({&me},
                          [&]
                          {
                              const std::vector<peer_frame> frames = server.server->received();
                              for (size_t f = before; f < frames.size(); ++f)
                                  if (frames[f].type == 0)
                                      login = frames[f].text(true);
                              return !login.empty();
                          }));
        lengths.insert(login.find(';') - 4);
        // Ends the visit as soon as the log-in is seen; the loading that follows does not matter
        // here.
        me.client.finish(0, 0);
    }
    // Three different lengths, the smallest 1 and the largest 3, leave only the set 1, 2, 3.
    CHECK(lengths.size() == 3);
    CHECK(*lengths.begin() == 1);
    CHECK(*lengths.rbegin() == 3);
}

TEST_CASE("Lobby client: log-in failures end with their codes")
{
    SUBCASE("no lobby chosen: 505 and no connection")
    {
        LobbyServer server(lobby_peer::free_play);
        LobbyClientSide me("Me", lobby_peer::free_play, server.Start());
        me.client.select_lobby(nullptr);
        me.client.connect();
        CHECK(me.client.get_state() == c_network_client_lobby::kFailed);
        CHECK(me.client.get_result_code() == 505);
        // A state of kFailed alone would not show that nothing was sent out, so the server is
        // asked for an accepted connection as well.
        CHECK_FALSE(server.server->wait_accepted(1, 200));
    }
    SUBCASE("nobody listening: 501 with the socket error")
    {
        // A server is started just to obtain a port and is gone at the end of the inner block, so
        // the number was valid a moment ago and nobody listens on it now.
        int port = 0;
        {
            peer_server closed{peer_script()};
            REQUIRE(closed.start(0));
            port = closed.port();
        }
        LobbyClientSide me("Me", lobby_peer::free_play, port);
        me.client.connect();
        REQUIRE(RunFrames({&me}, [&] { return me.client.get_state() == c_network_client_lobby::kFailed; }));
        CHECK(me.client.get_result_code() == 501);
        CHECK(me.client.get_result_detail() != 0);
    }
    SUBCASE("a refused log-in keeps the ban texts and closes the lobby's clock")
    {
        LobbyServer server(lobby_peer::free_play);
        server.lobby.set_reply(1, "error=5;bandate=2026-12-31;banreason=cheating;");
        LobbyClientSide me("Me", lobby_peer::free_play, server.Start());
        // A value other than 0, so that the refusal can be seen to clear it.
        me.entry.seconds_first = 600;
        me.client.connect();
        REQUIRE(RunFrames({&me}, [&] { return me.client.get_state() == c_network_client_lobby::kFailed; }));
        CHECK(me.client.get_result_code() == 5);
        CHECK(me.entry.seconds_first == 0);
        CHECK(me.own().ban_date == "2026-12-31");
        CHECK(me.own().ban_reason == "cheating");
    }
    SUBCASE("a trade lobby answered with a game list: 506")
    {
        // The two ends differ in kind on purpose: the client visits a trade lobby, where the game
        // list pushed below has no place.
        LobbyServer server(lobby_peer::free_play);
        LobbyClientSide me("Me", lobby_peer::trade, server.Start());
        me.client.connect();
        // The list has to arrive during loading, so the push waits until the log-in is through.
        REQUIRE(RunFrames({&me}, [&] { return me.client.get_state() == c_network_client_lobby::kLoading; }));
        server.server->push(0, {peer_step::frame(111, "error=0;list=;")});
        REQUIRE(RunFrames({&me}, [&] { return me.client.get_state() == c_network_client_lobby::kFailed; }));
        CHECK(me.client.get_result_code() == 506);
    }
}

TEST_CASE("Lobby client: a lost connection gives 503, after 1440 idle seconds 510")
{
    struct Case
    {
        float idle;
        int code;
    } cases[] = {{1439.0f, 503}, {1440.0f, 510}};
    for (const Case& test : cases)
    {
        CAPTURE(test.idle);
        // The clock is global and is set before the log-in, because the log-in stamps the last
        // activity with it.
        gLobbyClientSeconds = 5000.0f;
        LobbyServer server(lobby_peer::free_play);
        LobbyClientSide me("Me", lobby_peer::free_play, server.Start());
        REQUIRE(LogIn(me));
        CHECK(me.client.get_last_activity() == 5000);
        // The limit is inclusive: 1439 seconds after the stamp is still a lost connection, and
        // 1440 is already the idle end.
        gLobbyClientSeconds = 5000.0f + test.idle;
        server.server->push(0, {peer_step::close()});
        REQUIRE(RunFrames({&me}, [&] { return me.client.get_state() == c_network_client_lobby::kFailed; }));
        CHECK(me.client.get_result_code() == test.code);
        CHECK(me.client.get_lobby_kind() == -1);
    }
    // Other tests share this clock, so it goes back to zero.
    gLobbyClientSeconds = 0.0f;
}

TEST_CASE("Lobby client: log-off, bans and the free lobby request")
{
    LobbyServer server(lobby_peer::free_play);
    LobbyClientSide me("Me", lobby_peer::free_play, server.Start());
    REQUIRE(LogIn(me));

    // One free request at a time; its reply lands in the record, not in the models.
    CHECK(me.client.send_request(604, "chip=1;", 20000));
    // Refused while the first request has no reply yet; the first one is left untouched and gets
    // its answer below.
    CHECK_FALSE(me.client.send_request(604, "chip=2;", 20000));
    server.server->push(0, {peer_step::frame(604, "error=0;chips=3;")});
    REQUIRE(RunFrames({&me}, [&] { return me.client.get_request_status()->done == 1; }));
    CHECK(me.client.get_request_status()->result == 0);
    CHECK(me.client.get_request_status()->reply == "error=0;chips=3;");
    CHECK(me.client.get_request_status()->id == -1);

    // Banned while in the lobby: the check with finishing ends the visit with 511 once.
    server.server->push(0, {peer_step::frame(320, "error=0;bandate=2027-01-01;banreason=spam;")});
    // With false the check only reports the ban and leaves the visit running, which makes it
    // usable as the wait condition.
    REQUIRE(RunFrames({&me}, [&] { return me.client.check_banned(false); }));
    CHECK(me.own().ban_reason == "spam");
    CHECK(me.client.check_banned(true));
    CHECK(me.client.get_result_code() == 511);
    // The visit is already over, so a second call finds nothing to finish and returns false.
    CHECK_FALSE(me.client.check_banned(true));

    // Logging off: chat is no longer read, the log-off reply is.
    CHECK(me.client.get_lobby_kind() == -1); // finish forgot the lobby
    me.client.select_lobby(&me.entry);
    REQUIRE(LogIn(me));
    REQUIRE(me.client.logoff("4-4-2", "101,102"));
    CHECK(me.client.get_state() == c_network_client_lobby::kLoggingOff);
    // Counted before the push, so the line sent during the log-off would show as one more.
    const int lines = me.client.get_chat()->Count();
    const int connection = server.lobby.connection_of("Me");
    server.server->push(connection, {peer_step::frame(200, "from=Bob;txt=hello;")});
    REQUIRE(RunFrames({&me}, [&] { return me.client.get_state() == c_network_client_lobby::kLoggedOff; }));
    CHECK(me.client.get_chat()->Count() == lines);
    const std::vector<peer_frame> frames = server.server->received();
    // The log-off is the last frame the server got: nothing is sent after it.
    CHECK(frames.back().type == 10);
    // The first argument of logoff goes out as the tactic and the second as the formation, and the
    // text puts the formation first.
    CHECK(frames.back().text() == "formation=101,102;tactic=4-4-2;");
}
