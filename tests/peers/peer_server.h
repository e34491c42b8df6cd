#pragma once

// The scripted test server: the one peer that every network test talks to.
//
// It listens on 127.0.0.1 only, on a port the test chooses, speaks the client's framing
// ("_QNV" header, little-endian ints) and its text scrambler (both taken from the network
// library's inline headers, so the two can never drift apart), and plays whatever server
// role the test's peer_script describes: world, account, club, lobby, friends, update or
// the match relay. It runs inside the test program on its own threads (one to accept,
// one per connection) and stops by itself when its lifetime ends, at the latest.
//
// Typical use:
//     peer_script script;
//     script.on(1001, {peer_step::frame(1001, "error=0;list=;", true)});
//     peer_server server(script);
//     int port = server.start_in_range(47300, 20);    // 0 when no port was free
//     ... connect the client to 127.0.0.1:port, drive it ...
//     server.wait_frames(1, 2000);                     // what the client sent
//     CHECK(server.received()[0].text(true) == "name=x;");
//
// Tests may also push steps to a connection at any moment (push), e.g. a lobby message
// that the server sends on its own, and read what arrived (received, wait_frames) and
// how many clients came and went (accepted, wait_accepted, wait_disconnected).

#include "tests/peers/peer_script.h"

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class peer_server
{
public:
    explicit peer_server(const peer_script& aScript);
    ~peer_server();
    peer_server(const peer_server&) = delete;
    peer_server& operator=(const peer_server&) = delete;

    // Listens on 127.0.0.1:aPort (0: a free port, see port()); false when the port cannot
    // be had. The server stops by itself after aLifetimeMs.
    bool start(int aPort, int aLifetimeMs = 30000);
    // Tries aCount ports from aFirst on; the port taken, 0 when none.
    int start_in_range(int aFirst, int aCount, int aLifetimeMs = 30000);
    // Closes every connection and the listener and waits for the threads.
    void stop();
    int port() const { return mPort; }
    // Starts accepting when the script held it back.
    void resume_accept() { mAcceptHeld.store(false); }

    // Runs steps on connection aConnection (accept order, 0-based) from the calling
    // thread; false when that connection is not open.
    bool push(int aConnection, const peer_steps& aSteps);

    std::vector<peer_frame> received();
    // Waits until at least aCount frames arrived; false on time-out.
    bool wait_frames(size_t aCount, int aTimeoutMs);
    int accepted();
    bool wait_accepted(int aCount, int aTimeoutMs);
    // Connections that the client (or a close step) ended.
    int disconnected();
    bool wait_disconnected(int aCount, int aTimeoutMs);

    struct connection;

private:
    void accept_loop();
    void connection_loop(std::shared_ptr<connection> aConnection);
    void run_steps(connection& aConnection, const peer_steps& aSteps, const peer_frame* aReceived);
    bool send_all(connection& aConnection, const char* aData, int aLength);
    void queue_out(connection& aConnection, const std::string& aBytes);
    void flush_out(connection& aConnection);
    void end_connection(connection& aConnection);
    void close_connection(connection& aConnection);
    bool expired() const;

    peer_script mScript;
    std::mutex mScriptLock;
    std::mutex mLock; // connections, received frames, counters
    std::condition_variable mChanged;
    std::vector<std::shared_ptr<connection>> mConnections;
    std::vector<peer_frame> mReceived;
    int mDisconnected = 0;
    std::thread mAcceptThread;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mAcceptHeld{false};
    uintptr_t mListen = 0; // the listening socket
    int mPort = 0;
    unsigned int mDeadline = 0;
    bool mStarted = false;
};
