#include <doctest/doctest.h>

#include "libs/client/network/c_network_client_request.h"
#include "libs/network/network_scramble.h"
#include "tests/libs/client/network/network_clients_test_support.h"
#include "tests/peers/request_peer.h"

#include <string>

namespace
{
typedef c_network_client_request client_t;
const int request_id = 7;

// Failure counts as an end too, so callers check the state or the code afterwards.
bool ended(const client_t& aClient)
{
    return aClient.get_state() == client_t::state_done || aClient.get_state() == client_t::state_failed;
}

// Runs one request of id 7 against the server until it ends.
void run_request(client_t& aClient, peer_server& aServer, const QNVString& aText, bool aScramble = true,
                 bool aUnscrambleReply = false)
{
    // Set on every run, since the client drops the address when a request ends.
    aClient.set_server("127.0.0.1", aServer.port());
    aClient.set_request(request_id, aText, aScramble, aUnscrambleReply);
    // A true result means that the attempt has begun, not that the server was reached; the outcome
    // comes through update.
    REQUIRE(aClient.start());
    CHECK(aClient.get_state() == client_t::state_connecting);
    REQUIRE(run_frames([&] { aClient.update(); }, [&] { return ended(aClient); }, 5000));
}

request_peer_setup replying(const std::string& aReply)
{
    request_peer_setup setup;
    setup.id = request_id;
    // The lambda holds its own copy of the reply, because the server calls it after this function
    // has returned.
    setup.reply_text = [aReply](const std::string&) { return aReply; };
    return setup;
}
} // namespace

TEST_CASE("request client: the reply's error value gives the state and the result code")
{
    struct reply_case
    {
        std::string reply;
        int state;
        int code;
    };
    // An error of 0 gives done, and another number gives failed with that number as the code. The
    // value may stand anywhere in the text. If it is missing, no number or cut before its ';', the
    // code is 600.
    const reply_case cases[] = {
        {"error=0;credits=40;", client_t::state_done, 0},
        {"reason=full;error=14;", client_t::state_failed, 14},
        {"credits=40;", client_t::state_failed, 600},
        {"error=abc;", client_t::state_failed, 600},
        {"error=0", client_t::state_failed, 600}, // cut before its ';'
        {"", client_t::state_failed, 600},
    };
    for (const reply_case& c : cases)
    {
        CAPTURE(c.reply);
        // A fresh server for each case makes received()[0] the request of that case.
        running_peer peer(request_peer_script(replying(c.reply)));
        client_t client;
        client.init();
        run_request(client, peer.server, "name=vale;pwd=x;");
        CHECK(client.get_state() == c.state);
        CHECK(client.get_result_code() == c.code);
        // The detail belongs to connection failures and stays 0 when the server's reply is what
        // failed.
        CHECK(client.get_result_detail() == 0);
        CHECK(client.get_reply_text() == c.reply.c_str()); // readable whatever the outcome
        REQUIRE(peer.server.wait_frames(1, 2000));
        CHECK(peer.server.received()[0].type == request_id);
        CHECK(peer.server.received()[0].text(true) == "name=vale;pwd=x;");
        CHECK(peer.server.wait_disconnected(1, 2000)); // each request closes its connection
    }
}

TEST_CASE("request client: plain and scrambled texts both ways")
{
    request_peer_setup setup = replying("error=0;list=a,b;");
    // The two directions are set apart from each other, and these values must match the last two
    // arguments of run_request below.
    setup.scrambled_requests = false;
    setup.scrambled_replies = true;
    running_peer peer(request_peer_script(setup));
    client_t client;
    client.init();
    run_request(client, peer.server, "type=lobbies;", false, true);
    CHECK(client.get_result_code() == 0);
    CHECK(client.get_reply_text() == "error=0;list=a,b;");
    CHECK(client.get_request_text() == "type=lobbies;");
    // The raw body is compared, so this shows that the request went out unscrambled.
    CHECK(peer.server.received()[0].body == "type=lobbies;");
}

TEST_CASE("request client: a scrambled text is sent whole even where scrambling made zero bytes")
{
    // The scrambler's own table as the text scrambles to zero bytes only.
    std::string table(18, '\0');
    // Scrambling 18 zero bytes leaves the table in the text, and scrambling that once more gives
    // zeros. Code that looked for a closing zero byte would take the length as 0 and send nothing.
    scramble_text(&table[0], 18);
    running_peer peer(request_peer_script(replying("error=0;")));
    client_t client;
    client.init();
    // The length is passed along, since the text may hold zero bytes of its own.
    run_request(client, peer.server, QNVString(table.data(), 18));
    CHECK(client.get_request_text().Length() == 18);
    REQUIRE(peer.server.wait_frames(1, 2000));
    CHECK(peer.server.received()[0].body == std::string(18, '\0'));
}

TEST_CASE("request client: a reply cut across several sends is put together")
{
    request_peer_setup setup = replying("error=0;club=Kickvale Rovers;");
    // Four cuts make five pieces, sent 40 ms apart, so the client runs frames while it holds part
    // of the reply. Acting on a part would fail, as "error=0" without its ';' already gives 600.
    setup.cuts = {3, 14, 16, 25};
    setup.gap_ms = 40;
    running_peer peer(request_peer_script(setup));
    client_t client;
    client.init();
    run_request(client, peer.server, "a=1;");
    CHECK(client.get_state() == client_t::state_done);
    CHECK(client.get_reply_text() == "error=0;club=Kickvale Rovers;");
}

TEST_CASE("request client: failures end with their codes")
{
    SUBCASE("no reply within the time-out: 502")
    {
        request_peer_setup setup = replying("");
        // The reply text is not used here, as the server stays silent.
        setup.answer = request_peer_setup::silence;
        running_peer peer(request_peer_script(setup));
        client_t client;
        client.init();
        client.set_reply_timeout_ms(150);
        run_request(client, peer.server, "a=1;");
        CHECK(client.get_result_code() == client_t::result_timed_out);
        CHECK(client.get_state() == client_t::state_failed);
        // The client closes the connection itself when the time runs out; the silent server does
        // not.
        CHECK(peer.server.wait_disconnected(1, 2000));
    }
    SUBCASE("the server drops the connection: 503 with the loss's code")
    {
        request_peer_setup setup = replying("");
        setup.answer = request_peer_setup::hang_up;
        running_peer peer(request_peer_script(setup));
        client_t client;
        client.init();
        run_request(client, peer.server, "a=1;");
        CHECK(client.get_result_code() == client_t::result_lost);
        CHECK(client.get_result_detail() == 3);
    }
    SUBCASE("nobody listens: 501 with the socket error")
    {
        client_t client;
        client.init();
        client.set_server("127.0.0.1", closed_port());
        client.set_request(request_id, "a=1;", true, false);
        // With an address set, start succeeds even though nobody listens. The refusal shows in a
        // later update.
        REQUIRE(client.start());
        REQUIRE(run_frames([&] { client.update(); }, [&] { return ended(client); }, 5000));
        CHECK(client.get_result_code() == client_t::result_not_connected);
        CHECK(client.get_result_detail() != 0);
    }
    SUBCASE("a start while a request is under way: 501, and the connection closes")
    {
        request_peer_setup setup = replying("");
        setup.answer = request_peer_setup::silence;
        running_peer peer(request_peer_script(setup));
        client_t client;
        client.init();
        client.set_server("127.0.0.1", peer.server.port());
        client.set_request(request_id, "a=1;", true, false);
        REQUIRE(client.start());
        // Waits until the request is sent and its reply is due, so that the second start meets a
        // request under way.
        REQUIRE(run_frames([&] { client.update(); },
                           [&] { return client.get_state() == client_t::state_waiting; }, 3000));
        // With an address given again, the second start can't fail for want of one, which would be
        // 505.
        client.set_server("127.0.0.1", peer.server.port());
        // The refused start also ends the first request: the client fails and its connection
        // closes.
        CHECK_FALSE(client.start());
        CHECK(client.get_state() == client_t::state_failed);
        CHECK(client.get_result_code() == client_t::result_not_connected);
        CHECK(peer.server.wait_disconnected(1, 2000));
    }
    SUBCASE("no server set: 505 at once, and every request needs its own")
    {
        running_peer peer(request_peer_script(replying("error=0;")));
        client_t client;
        client.init();
        client.set_request(request_id, "a=1;", true, false);
        // Without a server the failure is there on return, with no update needed.
        CHECK_FALSE(client.start());
        CHECK(client.get_state() == client_t::state_failed);
        CHECK(client.get_result_code() == client_t::result_no_server);
        // A failed start does not spoil the client: given a server, the same object completes a
        // request.
        run_request(client, peer.server, "a=1;");
        CHECK(client.get_result_code() == 0);
        CHECK_FALSE(client.start()); // the finished request forgot its server
        CHECK(client.get_result_code() == client_t::result_no_server);
    }
}

TEST_CASE("request client: an abandoned request handles no late reply")
{
    request_peer_setup setup = replying("error=9;");
    // The delay leaves time to abandon the request before the reply is sent.
    setup.gap_ms = 300;
    running_peer peer(request_peer_script(setup));
    client_t client;
    client.init();
    client.set_server("127.0.0.1", peer.server.port());
    client.set_request(request_id, "a=1;", true, false);
    REQUIRE(client.start());
    REQUIRE(run_frames([&] { client.update(); },
                       [&] { return client.get_state() == client_t::state_waiting; }, 3000));
    client.finish(0, 0);
    CHECK(client.get_state() == client_t::state_done);
    // The condition is never true, so the frames run for the whole 500 ms, longer than the 300 ms
    // delay. If the reply were handled, its error=9 would turn the state to failed and the code to
    // 9.
    run_frames([&] { client.update(); }, [] { return false; }, 500);
    CHECK(client.get_state() == client_t::state_done);
    CHECK(client.get_result_code() == 0);
    CHECK(client.get_reply_text() == "");
}

TEST_CASE("request client: a request started as soon as the last one ended")
{
    request_peer_setup setup;
    setup.id = request_id;
    // The reply repeats the request, so an answer left over from the round before would show by
    // its number.
    setup.reply_text = [](const std::string& aRequest) { return "error=0;" + aRequest; };
    running_peer peer(request_peer_script(setup));
    client_t client;
    client.init();
    // One client and one server serve all rounds without a pause, so each new connection opens
    // right after the last one closed. The client is set up by init once, not once a round.
    for (int i = 0; i < 20; ++i)
    {
        CAPTURE(i);
        run_request(client, peer.server, QNVString("n=") + QNVString::FromInt(i) + ";");
        CHECK(client.get_result_code() == 0);
        CHECK(client.get_reply_text() == QNVString("error=0;n=") + QNVString::FromInt(i) + ";");
    }
}
