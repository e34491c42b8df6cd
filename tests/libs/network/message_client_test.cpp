/*
 * Drives c_network_message_client against a scripted local server and checks the records that
 * collect hands out. A receive thread cuts the byte stream into frames, matches replies to pending
 * requests and queues records; the test thread gathers them into a seen_list with pump, or calls
 * collect itself where the timing or the record matters. Connection events travel in the same
 * queue as negative types: -100 for a connect result, -101 for a local close, -102 for a loss with
 * its reason, -103 for a clock. Several cases slow the receive thread down through derived
 * clients, to hold open the short moments in which connect, disconnect and release could go wrong.
 */
#include <doctest/doctest.h>

#include "libs/foundation/platform/QNVClock.h"
#include "libs/network/network_frame.h"
#include "libs/network/network_scramble.h"
#include "libs/network/network_server_text.h"
#include "tests/libs/network/network_test_support.h"

#include <atomic>
#include <string>

namespace
{
typedef c_network_message_client client_t;

// Works on its own copy, since scramble_text changes the buffer in place; the caller's text stays
// readable for comparison.
std::string scrambled(std::string aText)
{
    scramble_text(&aText[0], static_cast<int>(aText.size()));
    return aText;
}

// A client whose receive thread lingers in on_connected, before or after the result is
// queued.
struct slow_reporting_client : client_t
{
    // With true the result can be collected while the thread is still busy for 300 ms; with false
    // the thread is busy first and the result is held back that long.
    explicit slow_reporting_client(bool aLingerAfter)
        : linger_after(aLingerAfter)
    {
    }
    bool linger_after;
    std::atomic<bool> inside{false};
    void on_connected(int aError) override
    {
        // True for the whole call, so the test can tell that the thread has not left yet,
        // whichever side of the sleep the result is queued on.
        inside = true;
        if (linger_after)
            client_t::on_connected(aError);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!linger_after)
            client_t::on_connected(aError);
        inside = false;
    }
};

// A client whose receive thread takes its time to report the end of a connection.
struct slow_closing_client : client_t
{
    void on_closed() override
    {
        // The sleep comes before the base call, so for 300 ms the connection has ended but its
        // last record is not queued.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client_t::on_closed();
    }
    void on_error(int aError) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client_t::on_error(aError);
    }
};

// A client that counts what its receive thread has handled, for waits on it.
struct counting_client : client_t
{
    std::atomic<int> handled_bytes{0};
    int on_received(char* aData, int aLength) override
    {
        // Counted only after the base class has dealt with the bytes, so once the total is reached
        // the messages in them can be collected.
        int used = client_t::on_received(aData, aLength);
        handled_bytes += used;
        return used;
    }
};

bool wait_until(const std::function<bool()>& aCondition, int aTimeoutMs)
{
    // Measured against a steady clock, so slow polls do not stretch the limit. The condition is
    // tested before the deadline, hence at least once even with a time-out of 0.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(aTimeoutMs);
    while (!aCondition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A server running aScript on a free port.
struct running_server
{
    explicit running_server(const peer_script& aScript)
        : server(aScript)
    {
        // Port 0 lets the system choose a free port, which server.port() then reports. Leaving the
        // scope stops the server, and some cases use that to get a port with no listener.
        REQUIRE(server.start(0, 20000));
        REQUIRE(server.port() != 0);
    }
    peer_server server;
};

// A server that accepts nobody and whose backlog is full, so the handshake of a client's
// connect waits until the server accepts again.
struct stalled_server : running_server
{
    stalled_server()
        : running_server(peer_script().backlog(0).hold_accept())
    {
        // These connections take up the little room the backlog has. They belong to the derived
        // struct, so they are destroyed before the server in the base.
        for (c_network_connection& f : fillers)
            f.connect("127.0.0.1", server.port(), false);
    }
    c_network_connection fillers[2];
};
}

TEST_SUITE("network")
{
    TEST_CASE("init answers 0 in every program and release undoes it once")
    {
        client_t client;
        CHECK_FALSE(client.is_initialized());
        CHECK(client.release(0) == 0);
        CHECK(client.init(8192) == 0);
        CHECK(client.is_initialized());
        CHECK(client.get_message_capacity() == 8192);
        CHECK(client.release(0) == 1);
        CHECK_FALSE(client.is_initialized());
        CHECK(client.release(0) == 0);
    }

    TEST_CASE("a scrambled request gets its matched reply")
    {
        peer_script script;
        script.on(1000, {peer_step::frame(1001, "error=0;club=Vale;", true)});
        running_server s(script);
        client_t client;
        client.init(49152);
        seen_list seen;
        REQUIRE(connect_client(client, s.server, seen));
        CHECK(client.is_connected());

        std::string body = scrambled("name=Kick;pwd=x;");
        // The arguments after the length are the time-out of 2000 ms and the reply type 1001 by
        // which the answer is matched.
        REQUIRE(client.send_request(1000, body.data(), static_cast<int>(body.size()), 2000, 1001));
        // Pending until its reply is matched, which the receiving thread may have done already.
        CHECK(client.get_pending_count() <= 1);

        // Read the reply text straight from the record, as the clients do.
        bool matched = false;
        // About 3 seconds at most: 300 rounds of 10 ms. The list is read before the next collect,
        // because a later collect recycles its records.
        for (int round = 0; round < 300 && !matched; ++round)
        {
            c_network_message_list* list = client.collect();
            for (int i = 0; i < list->count(); ++i)
            {
                c_network_message* m = list->get(i);
                if (m->type != 1001)
                    continue;
                matched = true;
                CHECK_FALSE(m->timed_out);
                QNVString text = m->get_text(true);
                CHECK(get_key_value(text, "club") == "Vale");
                CHECK(get_key_value(text, "error").ToInt(600) == 0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        CHECK(matched);
        CHECK(client.get_pending_count() == 0);
        REQUIRE(s.server.received().size() == 1);
        CHECK(s.server.received()[0].type == 1000);
        // The body went out scrambled, so equality with the plain text shows that the same
        // transformation is undone on the server's side.
        CHECK(s.server.received()[0].text(true) == "name=Kick;pwd=x;");
    }

    TEST_CASE("the receive cutter: frames together, a frame in pieces, any magic")
    {
        // Two frames in one write, 17 and 18 bytes: the cutter has to go on to the second after
        // taking the first.
        std::string two = peer_frame_bytes(7, "a") + peer_frame_bytes(8, "bb");
        std::string odd_magic = peer_frame_bytes(9, "m");
        // Overwrites only the first 8 bytes. Type and length behind them stay valid, so message 9
        // must still arrive.
        odd_magic.replace(0, 8, "XXXX\x01\x02\x03\x04", 8);
        peer_script script;
        script.on(1, {peer_step::raw(two)});
        // The frame has 16 + 11 = 27 bytes, cut at 5 and 20 into pieces of 5, 15 and 7. The first
        // cut falls inside the header, the second after the 4 body bytes "hell".
        script.on(2, {peer_step::split(10, "hello world", {5, 20}, 40)}); // three pieces, header cut
        script.on(3, {peer_step::raw(odd_magic)});
        script.on(4, {peer_step::frame(11, "")});
        running_server s(script);
        client_t client;
        client.init(8192);
        seen_list seen;
        REQUIRE(connect_client(client, s.server, seen));
        seen.clear();
        // The last type each request brings back, at index type - 1. Request 1 yields 7 and 8, so
        // waiting for 8 ensures both are in before request 2 goes out.
        const int last_reply[] = {8, 10, 9, 11};
        for (int type = 1; type <= 4; ++type)
        {
            REQUIRE(client.send(type, nullptr, 0));
            REQUIRE(pump(client, seen, 3000, has_type(last_reply[type - 1])));
        }
        REQUIRE(seen.size() == 5);
        CHECK(types_of(seen) == "7 8 10 9 11");
        CHECK(seen[0].body == "a");
        CHECK(seen[1].body == "bb");
        CHECK(seen[2].body == "hello world");
        CHECK(seen[3].body == "m");
        CHECK(seen[4].body.empty());
    }

    TEST_CASE("pending requests expire; a late reply arrives as a plain message")
    {
        peer_script script;
        script.on(20, {peer_step::wait(400), peer_step::frame(21, "late")});
        running_server s(script);
        client_t client;
        client.init(8192);
        seen_list seen;
        REQUIRE(connect_client(client, s.server, seen));
        seen.clear();

        // Expires after 150 ms while the server answers after 400 ms. The expiry queues an empty
        // record of the reply type 21 and removes the entry, so the real reply finds nothing to
        // match.
        REQUIRE(client.send_request(20, "x", 1, 150, 21));
        REQUIRE(client.send_request(30, nullptr, 0, 0, 31)); // time-out 0: never expires
        REQUIRE(pump(client, seen, 3000, has_count(2)));
        REQUIRE(seen.size() == 2);
        CHECK(seen[0].type == 21);
        CHECK(seen[0].timed_out);
        CHECK(seen[0].body.empty());
        CHECK(seen[1].type == 21);
        CHECK_FALSE(seen[1].timed_out);
        CHECK(seen[1].body == "late");
        CHECK(client.get_pending_count() == 1); // the request without a time-out waits on
    }

    TEST_CASE("requests sharing a reply type: expiry in order, the reply to the one left")
    {
        peer_script script;
        // doctest runs the whole case again for every SUBCASE, so each starts with a new server
        // and an empty pending list.
        running_server s(script);
        client_t client;
        client.init(8192);
        seen_list seen;
        REQUIRE(connect_client(client, s.server, seen));
        seen.clear();

        SUBCASE("both expire, the earlier first")
        {
            REQUIRE(client.send_request(40, "first", 5, 100, 41));
            REQUIRE(client.send_request(40, "second", 6, 100, 41));
            REQUIRE(pump(client, seen, 3000, has_count(2)));
            CHECK(types_of(seen) == "41 41");
            CHECK(seen[0].timed_out);
            CHECK(seen[1].timed_out);
            CHECK(client.get_pending_count() == 0);
        }
        SUBCASE("the later one expires first; the reply then goes to the earlier one")
        {
            // The entry made first has the longer time-out, so the one behind it must expire
            // without waiting for it. What remains is the 5000 ms request, and the pushed reply
            // has to settle that one.
            REQUIRE(client.send_request(40, "long", 4, 5000, 41));
            REQUIRE(client.send_request(40, "short", 5, 100, 41));
            REQUIRE(pump(client, seen, 3000, has_count(1)));
            CHECK(seen[0].timed_out);
            CHECK(client.get_pending_count() == 1);
            // push addresses the server's connection 0, so the server must have accepted the
            // client first; the client can know it is connected earlier than that.
            REQUIRE(s.server.wait_accepted(1, 1000));
            REQUIRE(s.server.push(0, {peer_step::frame(41, "reply")}));
            REQUIRE(pump(client, seen, 3000, has_count(2)));
            CHECK_FALSE(seen[1].timed_out);
            CHECK(seen[1].body == "reply");
            CHECK(client.get_pending_count() == 0);
        }
    }

    TEST_CASE("connection events: refused, dropped by the peer, closed locally, event order")
    {
        SUBCASE("a refused connect reports its socket error")
        {
            int port;
            {
                peer_script script;
                running_server s(script);
                port = s.server.port();
            } // stopped: nobody listens there now
            client_t client;
            client.init(8192);
            seen_list seen;
            // True only says that the attempt has started. Its failure comes later as a -100
            // record holding the socket error.
            REQUIRE(client.connect("127.0.0.1", port, false));
            REQUIRE(pump(client, seen, 5000, has_count(1)));
            CHECK(seen[0].type == client_t::type_connected);
            CHECK(seen[0].value == 10061); // connection refused
            CHECK_FALSE(client.is_connected());
            CHECK_FALSE(client.send(1, "x", 1));
        }
        SUBCASE("a peer that drops gives -102 with 3, then connect works again")
        {
            peer_script script;
            script.on(50, {peer_step::frame(51, "bye"), peer_step::close()});
            running_server s(script);
            client_t client;
            client.init(8192);
            seen_list seen;
            REQUIRE(connect_client(client, s.server, seen));
            REQUIRE(client.send(50, nullptr, 0));
            REQUIRE(pump(client, seen, 3000, has_type(client_t::type_lost)));
            CHECK(seen.back().value == 3);
            CHECK_FALSE(client.is_connected());
            seen.clear();
            REQUIRE(connect_client(client, s.server, seen));
            // Two accepts in total prove that the second connect really opened a new connection.
            CHECK(s.server.wait_accepted(2, 1000));
        }
        SUBCASE("event order: -100, messages, -101 after a local close; connect again")
        {
            peer_script script;
            script.on_accept({peer_step::frame(60, "hello")});
            running_server s(script);
            client_t client;
            client.init(8192);
            seen_list seen;
            REQUIRE(client.connect("127.0.0.1", s.server.port(), true));
            CHECK_FALSE(client.connect("127.0.0.1", s.server.port(), true)); // attempt running or open
            REQUIRE(pump(client, seen, 3000, has_type(60)));
            CHECK_FALSE(client.connect("127.0.0.1", s.server.port(), true));
            REQUIRE(client.disconnect());
            REQUIRE(pump(client, seen, 3000, has_type(client_t::type_closed)));
            CHECK(types_of(seen) == "-100 60 -101");
            CHECK(seen[0].value == 0);
            CHECK(seen[2].body.empty());
            CHECK_FALSE(client.disconnect()); // nothing open: nothing changes
            seen.clear();
            REQUIRE(connect_client(client, s.server, seen));
            REQUIRE(pump(client, seen, 3000, has_type(60)));
        }
        SUBCASE("the first close reason wins")
        {
            peer_script script;
            running_server s(script);
            client_t client;
            client.init(8192);
            seen_list seen;
            REQUIRE(connect_client(client, s.server, seen));
            // Closes the connection underneath the client with a nonzero code, which is reported
            // as a loss carrying that code. The second close must not replace 7 with 9.
            client.get_connection().close(7);
            client.get_connection().close(9);
            REQUIRE(pump(client, seen, 3000, has_type(client_t::type_lost)));
            CHECK(seen.back().value == 7);
        }
    }

    TEST_CASE("disconnect during a connection attempt leaves the attempt running")
    {
        stalled_server s;

        client_t client;
        client.init(8192);
        seen_list seen;
        // Gives the filling connections time to occupy the backlog; otherwise this client's
        // handshake could complete at once and there would be no running attempt to test.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        REQUIRE(client.connect("127.0.0.1", s.server.port(), false));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // There is no open connection yet, so disconnect has nothing to close and must not cancel
        // the attempt either.
        CHECK_FALSE(client.disconnect());
        s.server.resume_accept();
        REQUIRE(pump(client, seen, 8000, has_count(1)));
        CHECK(seen[0].type == client_t::type_connected);
        CHECK(seen[0].value == 0);
        CHECK(client.is_connected()); // the connection stays open
        // A close that had merely been postponed by the early disconnect would show up here as a
        // second record.
        CHECK_FALSE(pump(client, seen, 200, has_count(2)));
        REQUIRE(client.disconnect());
        REQUIRE(pump(client, seen, 3000, has_type(client_t::type_closed)));
    }

    TEST_CASE("connect is refused until the running attempt has queued its result")
    {
        int port;
        {
            peer_script script;
            running_server s(script);
            port = s.server.port();
        } // nobody listens there now: the attempt fails at once
        seen_list seen;

        SUBCASE("result not yet queued: refused, so no old result enters the new queue")
        {
            slow_reporting_client client(false);
            client.init(8192);
            REQUIRE(client.connect("127.0.0.1", port, false));
            // Waits until the thread is inside on_connected, where it holds the result back for
            // 300 ms; the second connect falls into that gap.
            for (int waited = 0; waited < 3000 && !client.inside.load(); waited += 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            REQUIRE(client.inside.load());
            CHECK_FALSE(client.connect("127.0.0.1", port, false));
            REQUIRE(pump(client, seen, 3000, has_count(1)));
            // Watches for 400 ms, longer than the 300 ms delay, so a result from a wrongly
            // accepted second attempt would be seen.
            CHECK_FALSE(pump(client, seen, 400, has_count(2)));
            CHECK(types_of(seen) == "-100");
            CHECK(seen[0].value != 0);
        }
        SUBCASE("result collected while the thread still finishes: accepted at once")
        {
            slow_reporting_client client(true);
            client.init(8192);
            REQUIRE(client.connect("127.0.0.1", port, false));
            REQUIRE(pump(client, seen, 3000, has_count(1)));
            // The record was queued before the sleep, so the thread is still in on_connected. The
            // next connect must be accepted all the same, since no old result can follow.
            CHECK(client.inside.load());
            CHECK(client.connect("127.0.0.1", port, false));
            seen.clear();
            REQUIRE(pump(client, seen, 3000, has_count(1)));
            CHECK_FALSE(pump(client, seen, 400, has_count(2)));
            CHECK(types_of(seen) == "-100");
        }
    }

    TEST_CASE("connect right after a close waits for the old thread's last report")
    {
        peer_script script;
        script.on(50, {peer_step::frame(51, "bye"), peer_step::close()});
        running_server s(script);
        slow_closing_client client;
        client.init(8192);
        seen_list seen;

        SUBCASE("closed here")
        {
            REQUIRE(connect_client(client, s.server, seen));
            REQUIRE(client.disconnect());
        }
        SUBCASE("closed by the peer")
        {
            REQUIRE(connect_client(client, s.server, seen));
            REQUIRE(client.send(50, nullptr, 0));
            // First the server's side has closed, then the client's socket is seen closed. The
            // delayed report is still to come at that point, which is the state the connect below
            // needs.
            REQUIRE(s.server.wait_disconnected(1, 3000));
            REQUIRE(wait_until([&] { return !client.get_connection().is_open(); }, 3000));
        }
        // The old connection's end is still being reported: the new one is not refused,
        // and that report does not reach the new connection's messages.
        CHECK(client.connect("127.0.0.1", s.server.port(), false));
        seen.clear();
        REQUIRE(pump(client, seen, 3000, has_count(1)));
        // The 400 ms exceed the 300 ms delay of the old thread's report, so a -101 or -102 leaking
        // into the new connection would be caught.
        CHECK_FALSE(pump(client, seen, 400, has_count(2)));
        CHECK(types_of(seen) == "-100");
        CHECK(seen[0].value == 0);
        CHECK(client.is_connected());
    }

    TEST_CASE("release during a connection attempt ends it without a word")
    {
        stalled_server s;
        client_t client;
        client.init(8192);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        REQUIRE(client.connect("127.0.0.1", s.server.port(), false));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // release waits for the blocking connect; let it complete a moment later.
        std::thread resume(
            [&]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                s.server.resume_accept();
            });
        // Returns 1 although the attempt had not finished: the client was initialised, and that is
        // what release undoes.
        CHECK(client.release(0) == 1);
        // The helper thread refers to s, so it has to end before s is destroyed.
        resume.join();
        CHECK_FALSE(client.is_connected());
        CHECK_FALSE(client.get_connection().is_open());
        seen_list seen;
        CHECK_FALSE(pump(client, seen, 300, has_count(1))); // nothing reported
        // The fresh socket was closed, not left open behind the released client.
        CHECK(s.server.wait_disconnected(1, 3000));
    }

    TEST_CASE("send limits: 32767 bytes go out, 32768 are refused")
    {
        peer_script script;
        running_server s(script);
        client_t client;
        client.init(8192);
        seen_list seen;
        CHECK_FALSE(client.send(1, "x", 1)); // not connected
        REQUIRE(connect_client(client, s.server, seen));
        // One byte over the limit. The accepted send further down uses the same buffer with a
        // length of 32767.
        std::string big(32768, 'b');
        CHECK_FALSE(client.send(70, big.data(), 32768));
        CHECK_FALSE(client.send(70, big.data(), -1));
        // The size is refused before an entry is made; otherwise a request that was not sent would
        // later expire with a reply nobody asked for.
        CHECK_FALSE(client.send_request(70, big.data(), 32768, 1000, 71));
        CHECK(client.get_pending_count() == 0);
        CHECK(client.is_connected()); // a refused send closes nothing
        REQUIRE(client.send(70, big.data(), 32767));
        REQUIRE(s.server.wait_frames(1, 3000));
        CHECK(s.server.received()[0].body.size() == 32767);
    }

    TEST_CASE("hostile frames close the connection with code 3 and nothing else")
    {
        // A clock frame with 4 body bytes where the stamp needs 8.
        std::string clock_short = peer_frame_bytes(-103, "1234");
        struct row
        {
            const char* name;
            std::string bytes;
        };
        // Bytes 12 to 15 hold the length, lowest byte first. FF FF FF FF is -1. F1 BF 00 00 is
        // 49137, which with the 16 byte header makes 49153, one more than 48 KB. FF FF FF 7F is
        // the largest int, so adding the header size to it would overflow. In the garbage row the
        // letters "age!" land in the length field and give a huge number.
        const row rows[] = {
            {"negative length", peer_frame_bytes(1, "").replace(12, 4, "\xFF\xFF\xFF\xFF", 4)},
            {"length past the buffer", peer_frame_bytes(1, "").replace(12, 4, "\xF1\xBF\x00\x00", 4)},
            {"largest int length", peer_frame_bytes(1, "").replace(12, 4, "\xFF\xFF\xFF\x7F", 4)},
            {"clock event without its stamp", clock_short},
            {"garbage", std::string("garbage!garbage!\xFF\xFF\xFF\xFFmore", 24)},
        };
        for (const row& r : rows)
        {
            CAPTURE(r.name);
            peer_script script;
            script.on(1, {peer_step::frame(2, "ok")});
            running_server s(script);
            client_t client;
            client.init(8192);
            seen_list seen;
            REQUIRE(connect_client(client, s.server, seen));
            // One normal exchange first, so the record order shows that a message before the bad
            // frame is delivered and nothing of the bad frame is.
            REQUIRE(client.send(1, nullptr, 0));
            REQUIRE(pump(client, seen, 3000, has_type(2)));
            REQUIRE(s.server.push(0, {peer_step::raw(r.bytes)}));
            REQUIRE(pump(client, seen, 3000, has_type(client_t::type_lost)));
            CHECK(types_of(seen) == "-100 2 -102");
            CHECK(seen.back().value == 3);
            CHECK(seen[1].body == "ok");
            // The client is intact: it connects again and exchanges messages.
            seen.clear();
            REQUIRE(connect_client(client, s.server, seen));
            REQUIRE(client.send(1, nullptr, 0));
            REQUIRE(pump(client, seen, 3000, has_type(2)));
            CHECK(seen.back().body == "ok");
        }
    }

    TEST_CASE("a truncated header followed by the peer's close is no message")
    {
        peer_script script;
        // The explicit size of 9 keeps the zero bytes, at which a plain C string would end. It
        // covers the 8 magic bytes and one byte of the type, so no length was ever received.
        script.on_accept({peer_step::raw(std::string("_QNV\0\0\0\0\x05", 9)), peer_step::close()});
        running_server s(script);
        client_t client;
        client.init(8192);
        seen_list seen;
        REQUIRE(client.connect("127.0.0.1", s.server.port(), false));
        REQUIRE(pump(client, seen, 3000, has_type(client_t::type_lost)));
        // -100 is dropped with the connection unless it was collected before the loss.
        std::string types = types_of(seen);
        // doctest cannot take an || apart inside CHECK, hence the second pair of parentheses.
        CHECK((types == "-100 -102" || types == "-102"));
        CHECK(seen.back().value == 3);
    }

    TEST_CASE("a clock frame turns into the milliseconds since its stamp")
    {
        peer_script script;
        running_server s(script);
        client_t client;
        client.init(8192);
        seen_list seen;
        REQUIRE(connect_client(client, s.server, seen));
        long long stamp = QNVClockNow();
        std::string body(8, '\0');
        // Writes the lowest byte first, the order in which network_read_clock_stamp reads:
        // 0x92345678 becomes 78 56 34 92 and four zeros.
        for (int i = 0; i < 8; ++i)
            body[static_cast<size_t>(i)] = static_cast<char>((stamp >> (8 * i)) & 0xFF);
        // Lets the stamp grow at least 60 ms old before it is sent, which gives the lower bound
        // checked below.
        REQUIRE(wait_until([&] { return QNVClockElapsedMs(stamp) >= 60; }, 1000));
        REQUIRE(s.server.push(0, {peer_step::frame(client_t::type_clock, body)}));
        REQUIRE(pump(client, seen, 3000, has_type(client_t::type_clock)));
        // The record holds an int of elapsed milliseconds in place of the 8 byte stamp.
        CHECK(seen.back().body.size() == 4);
        CHECK(seen.back().value >= 60);
        CHECK(seen.back().value < 5000);
    }

    TEST_CASE("bodies longer than the record capacity arrive whole")
    {
        // 20000 bytes against the capacity of 8192 given to init.
        std::string list(20000, 'p');
        peer_script script;
        script.on(100, {peer_step::frame(101, list)});
        running_server s(script);
        client_t client;
        client.init(8192);
        seen_list seen;
        REQUIRE(connect_client(client, s.server, seen));
        REQUIRE(client.send_request(100, nullptr, 0, 2000, 101));
        REQUIRE(client.send(100, nullptr, 0)); // and once more without a pending entry
        // Three, because the connect record is still in seen; the replies are at 1 and 2. One is
        // matched to the pending request and the other is a plain message, and neither may be cut
        // short.
        REQUIRE(pump(client, seen, 3000, has_count(3)));
        CHECK(seen[1].body == list);
        CHECK(seen[2].body == list);
    }

    TEST_CASE("collect: double buffer, and a loss drops what was not collected")
    {
        peer_script script;
        script.on(80, {peer_step::frame(81, "one"), peer_step::frame(82, "two")});
        // The pause lets 91 be queued before the loss, so that the loss has something uncollected
        // to drop.
        script.on(90, {peer_step::frame(91, "lost"), peer_step::wait(100), peer_step::close()});
        running_server s(script);
        counting_client client;
        client.init(8192);
        seen_list seen;
        REQUIRE(connect_client(client, s.server, seen));
        // Two calls in a row look at both lists, so neither holds a leftover from connecting.
        CHECK(client.collect()->count() == 0);
        CHECK(client.collect()->count() == 0);

        REQUIRE(client.send(80, nullptr, 0));
        // Two frames of 16 + 3 bytes, 38 in all. Waiting for the bytes avoids collecting after
        // only the first message, which would split the two over different lists.
        const int both = 2 * (network_frame_header_size + 3);
        REQUIRE(wait_until([&] { return client.handled_bytes.load() >= both; }, 3000));
        c_network_message_list* first = client.collect();
        REQUIRE(first->count() == 2);
        c_network_message* record = first->get(0);
        CHECK(record->type == 81);
        // Messages arriving now go to the other list; the handed-out records stay intact.
        REQUIRE(client.send_request(90, nullptr, 0, 0, 99));
        // The loss is queued before the client reports itself not connected.
        REQUIRE(wait_until([&] { return !client.is_connected(); }, 3000));
        CHECK(record->type == 81);
        CHECK(std::string(record->body, 3) == "one");
        CHECK(client.get_pending_count() == 0); // dropped with the connection
        // This collect swaps the lists: it hands out the one filled since the last call and
        // recycles the records of the first, so record must not be relied on for its message
        // afterwards.
        c_network_message_list* second = client.collect();
        REQUIRE(second != first);
        REQUIRE(second->count() == 1);
        CHECK(second->get(0)->type == client_t::type_lost); // 91 was not collected in time
        CHECK(record->in_use == 0);                         // recycled by this collect
    }
}
