#pragma once

// The game server's connections: one role's listener on 127.0.0.1, speaking the client's
// framing, answering through a peer_script (its handlers, its close notice).
//
// One thread waits on every socket of the role at once (epoll), so an idle connection
// costs nothing; a small pool of workers runs the handlers. The frames of one connection
// are handled one after another in the order they came; frames of different connections
// run side by side. A connection that ends gives back its record at once; no thread is
// ever its own.
//
// Hostile clients: what a connection is sent waits in a bounded queue, and a client that
// stops reading is dropped when the queue is full or has not moved for a while, never
// holding up a sender. A frame begun and not finished, and a connection that sends no
// frame, time out; a connection that floods frames is read no further until its
// handlers caught up.

#include "tests/peers/peer_script.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct game_transport_limits
{
    size_t max_output = 1 << 20; // bytes queued for one connection before it is dropped
    int stall_ms = 10000;        // a queue that has not moved for this long: dropped too
    int half_frame_ms = 10000;   // a frame begun and not finished
    int silent_ms = 30000;       // no frame since the connection came (or since the last
                                 // one, until the role settles it)
    int workers = 2;
    int max_connections = 4096; // more at once are closed as they come
};

class game_transport
{
public:
    game_transport(const peer_script& aScript, const game_transport_limits& aLimits);
    ~game_transport();
    game_transport(const game_transport&) = delete;
    game_transport& operator=(const game_transport&) = delete;

    // Listens on 127.0.0.1:aPort (0: a free one); false when the port cannot be had. It
    // runs until stop.
    bool start(int aPort);
    // Ends every connection (their close notices run) and the threads.
    void stop();
    int port() const { return mPort; }

    // Queues frames (or raw bytes) for a connection and runs a close step after them;
    // false when that connection is not open. Never blocks on the client.
    bool push(int aConnection, const peer_steps& aSteps);
    // The connection stays however long it is silent (a club logged in to a lobby).
    void settle(int aConnection);
    size_t open_connections();

    struct connection;

private:
    void io_loop();
    void accept_all();
    void read_from(const std::shared_ptr<connection>& aConnection, bool aHangUp);
    void write_to(const std::shared_ptr<connection>& aConnection);
    void check_time_outs();
    void begin_close(const std::shared_ptr<connection>& aConnection);
    void schedule(const std::shared_ptr<connection>& aConnection);
    void worker_loop();
    void run_strand(const std::shared_ptr<connection>& aConnection);
    bool send_bytes(connection& aConnection, const std::string& aBytes);
    void drop(connection& aConnection);
    void watch(connection& aConnection);
    std::shared_ptr<connection> find(int aConnection);

    peer_script mScript;
    game_transport_limits mLimits;
    int mPort = 0;
    int mListen = -1;
    int mEpoll = -1;
    int mWake = -1; // an eventfd: stop wakes the waiting thread
    std::atomic<bool> mStop{false};
    bool mStarted = false;
    std::thread mIo;
    std::vector<std::thread> mWorkers;

    std::mutex mLock; // the connection map and the run queue
    std::condition_variable mWork; // a connection is ready for its handlers
    std::condition_variable mGone; // a connection's record went
    std::map<int, std::shared_ptr<connection>> mConnections;
    std::vector<std::shared_ptr<connection>> mReady; // taken from mReadyAt on
    size_t mReadyAt = 0;
    int mNextNumber = 0;
};
