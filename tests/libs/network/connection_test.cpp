/*
 * Runs c_network_connection against a scripted local server, first on its own with a recording
 * owner or none, then underneath a c_network_message_client. The cases cover what happens at the
 * edges: release while the receive thread is inside the owner, a full receive buffer, and sends
 * the peer is too slow to take. The receive thread reports into the owner while the test thread
 * reads, so the shared fields are atomic and progress is awaited by polling.
 */
#include <doctest/doctest.h>

#include "libs/network/c_network_connection.h"
#include "tests/libs/network/network_test_support.h"

#include <atomic>
#include <string>

namespace
{
// An owner that records what its connection reports, and can linger in on_received.
struct recording_owner : c_network_iconnection
{
    // -1 means no report yet, as 0 is the value of a successful connect.
    std::atomic<int> connected{-1};
    std::atomic<int> closed{0};
    std::atomic<int> error{0};
    std::atomic<int> received_bytes{0};
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    // Not atomic, so it has to be set before connect starts the receive thread.
    int linger_ms = 0;

    void on_connected(int aError) override
    {
        ++calls;
        connected = aError;
    }
    void on_closed() override
    {
        ++calls;
        ++closed;
    }
    void on_error(int aError) override
    {
        ++calls;
        error = aError;
    }
    int on_received(char*, int aLength) override
    {
        // Raised before the sleep and lowered after the bytes are counted, so a test that sees
        // true knows the receive thread is still in this call.
        inside = true;
        ++calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(linger_ms));
        received_bytes += aLength;
        inside = false;
        return aLength;
    }
};

// Polls every 5 ms and tests once more after the last sleep. It counts sleeps instead of reading a
// clock, so on a busy machine the real wait can exceed aTimeoutMs.
bool wait_until(const std::function<bool()>& aCondition, int aTimeoutMs)
{
    for (int waited = 0; waited < aTimeoutMs; waited += 5)
    {
        if (aCondition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return aCondition();
}
}

TEST_SUITE("network")
{
    TEST_CASE("release waits for the receive thread to leave the owner")
    {
        peer_script script;
        script.on_accept({peer_step::frame(1, "data")});
        peer_server server(script);
        REQUIRE(server.start(0, 20000));
        recording_owner owner;
        // Long against the 5 ms polling below, so release is called while the thread is still
        // inside on_received.
        owner.linger_ms = 400;
        c_network_connection connection;
        CHECK(connection.release(0) == 0); // never initialised: nothing to do
        connection.init(&owner);
        REQUIRE(connection.connect("127.0.0.1", server.port(), false));
        REQUIRE(wait_until([&] { return owner.inside.load(); }, 3000));
        CHECK(connection.release(0) == 1);
        // The owner may go away now: the thread has left it and reports nothing more.
        CHECK_FALSE(owner.inside.load());
        // Taken after release returned: a call that raises the counter in the next 100 ms would
        // come from a thread that release failed to wait for.
        int calls = owner.calls.load();
        CHECK_FALSE(wait_until([&] { return owner.calls.load() != calls; }, 100));
        CHECK(owner.closed.load() == 0);
        CHECK(owner.error.load() == 0);
    }

    TEST_CASE("without an owner received bytes are dropped; send on a closed connection is false")
    {
        peer_script script;
        script.on_accept({peer_step::frame(1, std::string(60000, 'z'))}); // more than the buffer
        peer_server server(script);
        REQUIRE(server.start(0, 20000));
        c_network_connection connection;
        REQUIRE(connection.connect("127.0.0.1", server.port(), false));
        REQUIRE(wait_until([&] { return connection.is_open(); }, 3000));
        // the full buffer does not end the connection
        CHECK_FALSE(wait_until([&] { return !connection.is_open(); }, 200));
        CHECK(connection.send("abc", 3));
        // Closing with 0 is a plain local close, which is why last_error is still 0 at the end.
        connection.close(0);
        CHECK_FALSE(connection.send("abc", 3));
        CHECK(connection.last_error() == 0);
    }

    TEST_CASE("a send that would block waits and completes: a 5 x 32 KB burst arrives whole")
    {
        // The server reads nothing for a while: the client's socket buffer fills up and
        // its sends have to wait; then the server reads everything.
        peer_script script;
        // The buffer of 16384 bytes holds only about half of one 32767 byte body, so the unread
        // data soon backs up to the client.
        script.receive_buffer(16384).on_accept({peer_step::wait(500)});
        peer_server server(script);
        // Alive for longer than the wait below: it stops reading once its life is over.
        REQUIRE(server.start(0, 90000));
        c_network_message_client client;
        client.init(8192);
        seen_list seen;
        REQUIRE(connect_client(client, server, seen));
        c_network_connection& connection = client.get_connection();
        std::string filler(32767, '.');
        int fillers = 0;
        // Sends until one has had to wait, however large the socket buffers of the system are. The
        // limit of 400 bodies, about 13 MB, ends the loop if no send ever waits; the check below
        // then fails.
        while (connection.get_send_waits() == 0 && fillers < 400)
        {
            REQUIRE(client.send(100, filler.data(), 32767));
            ++fillers;
        }
        CAPTURE(fillers);
        CHECK(connection.get_send_waits() > 0);
        std::string bodies[5];
        for (int i = 0; i < 5; ++i)
        {
            // Each body has its own letter, so bytes lost, repeated or mixed between frames show
            // up in the comparison.
            bodies[i] = std::string(32767, static_cast<char>('a' + i));
            REQUIRE(client.send(200 + i, bodies[i].data(), 32767));
        }
        // Generous: a loaded machine with the sanitizers reads a few megabytes slowly.
        bool all = server.wait_frames(static_cast<size_t>(fillers + 5), 80000);
        std::vector<peer_frame> frames = server.received();
        // Captured before the REQUIRE, so a failed wait also prints how many frames did arrive.
        CAPTURE(frames.size());
        REQUIRE(all);
        for (int i = 0; i < 5; ++i)
        {
            // The fillers were sent first, so the burst starts at index fillers; with 30 fillers
            // it is frames 30 to 34.
            const peer_frame& f = frames[static_cast<size_t>(fillers + i)];
            CHECK(f.type == 200 + i);
            CHECK(f.body == bodies[i]);
        }
        CHECK(client.is_connected());
    }

    TEST_CASE("a send that cannot complete in time closes the connection with 4")
    {
        peer_script script;
        // The server stays idle for 4000 ms, far beyond the 150 ms send time-out set below, so a
        // blocked send runs out of time before reading starts.
        script.receive_buffer(2048).on_accept({peer_step::wait(4000)});
        peer_server server(script);
        REQUIRE(server.start(0, 20000));
        c_network_message_client client;
        client.init(8192);
        seen_list seen;
        REQUIRE(connect_client(client, server, seen));
        client.get_connection().set_send_timeout(150);
        std::string body(32767, 'w');
        int sent = 0;
        // The loop normally ends with the send that times out. The cap of 2000 bodies, about 65
        // MB, only keeps it finite.
        while (sent < 2000 && client.send(300, body.data(), 32767))
            ++sent;
        CHECK(sent < 2000);
        REQUIRE(pump(client, seen, 3000, has_type(c_network_message_client::type_lost)));
        CHECK(seen.back().value == 4);
    }
}
