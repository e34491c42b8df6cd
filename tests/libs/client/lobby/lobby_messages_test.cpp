/*
 * Calls the client's message handler directly with hand-made texts and checks what they do to the
 * challenge, the trade, the player records and the two sides. A reply or time-out takes effect
 * within the call, so it can be checked on the next line. Tests that need an open exchange log in
 * to a test server and have it ignore the request, which leaves the answer to the test. The others
 * use a client that was not connected, with a player list set by hand where one is needed.
 */
#include "tests/libs/client/lobby/lobby_client_support.h"

namespace
{
// Hands one message to the client as its poll would.
void Receive(LobbyClientSide& aSide, int aType, const std::string& aText, bool aTimedOut = false)
{
    // One more than the text length, so an empty text still asks for a size of 1 and not 0.
    c_network_message message(static_cast<int>(aText.size()) + 1);
    message.set_body(aText.data(), static_cast<int>(aText.size()));
    message.type = aType;
    message.timed_out = aTimedOut ? 1 : 0;
    aSide.client.handle_message(&message);
}

// Name and rank lead each entry; the rank 40 is what the pairing test expects to find in the
// opponent's record.
const char* const kPlayers = "Me:23:0:0:1:1,Bob:40:0:0:1:2";
} // namespace

TEST_CASE("Lobby client: match starts give the sides, and only a winner's logout counts")
{
    const std::string club = ReadLobbyClientFixture("club_reply.txt");
    for (int team = 1; team <= 2; ++team)
    {
        CAPTURE(team);
        // Nothing connects in this test, so the port number 1 is only a filler and the state stays
        // closed.
        LobbyClientSide me("Me", lobby_peer::free_play, 1);
        Receive(me, 530, "team=" + std::to_string(team) + ";" + club);
        CHECK(me.client.get_state() == c_network_client_lobby::kClosed);
        CHECK(me.own().team_side == team);
        // The message names only the own side; the other is its complement, so team 1 gives the
        // opponent 2 and team 2 gives him 1.
        CHECK(me.opponent().team_side == 3 - team);
        CHECK(me.client.get_challenge()->accepted == 1);
    }

    // The same logout=1 counts when the winner is Me and is dropped when it is Ann. With an empty
    // winner, logout=2 is kept and the challenge ends in kNone instead of kFinished.
    struct Case
    {
        const char* text;
        int logged_out;
        int state;
    } ends[] = {
        {"winner=Me;logout=1;pricewon=0;", 1, c_lobby_challenge::kFinished},
        {"winner=Ann;logout=1;pricewon=0;", 0, c_lobby_challenge::kFinished},
        {"winner=;logout=2;", 2, c_lobby_challenge::kNone},
    };
    for (const Case& end : ends)
    {
        CAPTURE(end.text);
        LobbyClientSide me("Me", lobby_peer::tournament, 1);
        // Starts at 9 so that the 4 checked below can only come from the ticketsleft key.
        me.entry.event_tickets_left = 9;
        Receive(me, 460, std::string(end.text) + "time=60;ticketsleft=4;");
        REQUIRE(me.client.get_result_code() == 0);
        CHECK(me.client.get_challenge()->logged_out == end.logged_out);
        CHECK(me.client.get_challenge()->state == end.state);
        CHECK(me.entry.event_tickets_left == 4);
    }
}

TEST_CASE("Lobby client: trade messages move the trade's phase and confirmations")
{
    LobbyClientSide me("Me", lobby_peer::trade, 1);
    LobbyTrade& trade = me.client.trade;
    REQUIRE(trade.SetPlayers(kPlayers, &me.data.db, &me.own()));
    // Confirmations are matched against this id: 3 below only marks the trade as changed, while 4
    // confirms it.
    trade.offer.get_my_items().trade_id = 4;

    Receive(me, 905, "tradeid=3;");
    CHECK(trade.partner_confirmed == 0); // confirms an older offer
    CHECK(trade.trade_changed == 1);
    Receive(me, 905, "tradeid=4;");
    CHECK(trade.partner_confirmed == 1);
    // Takes the partner's confirmation back, with no trade id needed.
    Receive(me, 906, "");
    CHECK(trade.partner_confirmed == 0);

    Receive(me, 903, "error=12;");
    CHECK(trade.trade_phase == 5);
    CHECK(trade.trade_result == 12);
    Receive(me, 903, "");
    CHECK(trade.trade_result == 600); // no "error" key
    Receive(me, 911, "");
    CHECK(trade.trade_phase == 3);
    // 912 moves the trade to phase 6. The 911 after it put the phase at 3 a moment ago and must
    // not do so again.
    Receive(me, 912, "");
    Receive(me, 911, "");
    CHECK(trade.trade_phase == 6); // the end state stays

    // A trade request in a trade lobby, unless the requester is blocked or unknown.
    Receive(me, 901, "name=bob;");
    // The request says bob and the record holds Bob: the name is found regardless of case, and the
    // challenge takes the record's spelling.
    CHECK(me.client.get_challenge()->state == c_lobby_challenge::kTradeReceived);
    CHECK(me.client.get_challenge()->opponent == "Bob");
    // Without this the state would still be kTradeReceived, and the kNone check after the two
    // refused requests could not hold.
    me.client.clear_challenge();
    trade.players.Find("Bob")->blocked = 1;
    Receive(me, 901, "name=Bob;");
    Receive(me, 901, "name=Nobody;");
    CHECK(me.client.get_challenge()->state == c_lobby_challenge::kNone);
}

TEST_CASE("Lobby client: challenges the lobby kind has no place for are declined")
{
    LobbyClientSide me("Me", lobby_peer::tournament, 1);
    REQUIRE(me.client.tournament.SetPlayers(kPlayers, &me.data.db, &me.own()));
    Receive(me, 510, "name=Bob;"); // a free-play challenge in a tournament
    CHECK(me.client.get_challenge()->state == c_lobby_challenge::kNone);
    Receive(me, 901, "name=Bob;"); // a trade request outside a trade lobby
    CHECK(me.client.get_challenge()->state == c_lobby_challenge::kNone);
    Receive(me, 540, "name=Bob;"); // the pairing is the tournament's own
    CHECK(me.client.get_challenge()->state == c_lobby_challenge::kPaired);
    // The message carries only a name; the rank is looked up in the player list set above.
    CHECK(me.opponent().rank == 40);
    Receive(me, 550, "");
    CHECK(me.client.get_challenge()->state == c_lobby_challenge::kNone);
    // The time-out is noted on the challenge alone, and the visit's own result code stays 0.
    CHECK(me.client.get_challenge()->timed_out == 1);
    CHECK(me.client.get_result_code() == 0);
}

TEST_CASE("Lobby client: an inspection that times out is marked as such")
{
    LobbyServer server(lobby_peer::free_play);
    // The server keeps silent on inspections, so the request stays open until the test hands in a
    // 701 itself.
    server.lobby.ignore(700);
    LobbyClientSide me("Me", lobby_peer::free_play, server.Start());
    REQUIRE(LogIn(me));
    // A name missing from the player list is refused at once, before any exchange begins.
    CHECK_FALSE(me.client.inspect_player("Nobody"));
    REQUIRE(me.client.inspect_player("Bob"));
    LobbyPlayer* bob = me.client.get_players()->Find("Bob");
    CHECK(bob->inspect_state == 1);
    Receive(me, 701, "", true);
    // The states seen here are 1 while waiting, 2 when the club is loaded, 3 after a time-out and
    // 4 when the club is refused.
    CHECK(bob->inspect_state == 3);

    // Accepted again because the time-out closed the earlier exchange.
    REQUIRE(me.client.inspect_player("Bob"));
    Receive(me, 701, "name=Bob;error=0;" + ReadLobbyClientFixture("club_reply.txt"));
    CHECK(bob->inspect_state == 2);
    CHECK(bob->club.squad.count() > 0);
    REQUIRE(me.client.inspect_player("Bob"));
    Receive(me, 701, "name=Bob;error=0;pcards=FF;"); // a club the record refuses
    CHECK(bob->inspect_state == 4);
    // The squad from the good reply is still there: a refused text does not empty the record.
    CHECK(bob->club.squad.count() > 0);
    CHECK(me.client.get_state() == c_network_client_lobby::kReady);
}

TEST_CASE("Lobby client: a queue reply keeps the challenge waiting, a time-out ends only the exchange")
{
    LobbyServer server(lobby_peer::free_play);
    server.lobby.ignore(500);
    LobbyClientSide me("Me", lobby_peer::free_play, server.Start());
    REQUIRE(LogIn(me));
    REQUIRE(me.client.challenge_player("Bob"));
    // A filled-in name is needed to show that a reply without a name key clears it.
    me.opponent().account_name = "Before";
    Receive(me, 501, "error=0;pos=3;");
    CHECK(me.client.get_challenge()->state == c_lobby_challenge::kSent);
    CHECK(me.opponent().account_name == "");
    CHECK(me.client.free_play.queue_position == 3);

    // The time-out is stored as 502 in the challenge's result, and the visit stays ready, so the
    // next challenge can be sent.
    Receive(me, 501, "", true);
    CHECK(me.client.get_challenge()->state == c_lobby_challenge::kNone);
    CHECK(me.client.get_challenge()->result == 502);
    CHECK(me.client.get_state() == c_network_client_lobby::kReady);

    REQUIRE(me.client.challenge_player("Bob"));
    Receive(me, 501, "error=9;name=Bob;");
    CHECK(me.client.get_challenge()->state == c_lobby_challenge::kNone);
    CHECK(me.client.get_challenge()->result == 9);
    CHECK(me.client.get_state() == c_network_client_lobby::kReady);
}
