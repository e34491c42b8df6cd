#pragma once

// A small HTTP/1.1 server for the launcher's archive downloads, run inside a test or
// benchmark program on 127.0.0.1 (port 6019 unless told otherwise). It reads one
// request per connection, answers it from a table of replies by path, and records
// every request text. A reply is a list of byte pieces sent with pauses between them,
// so a header can arrive split across packets, a body can stop short, or nothing at
// all can be sent.
//
//     http_peer http;
//     http.serve("/a.zip", http_reply::ok(bytes, 20));   // header cut after 20 bytes
//     REQUIRE(http.start());
//     ... download http://127.0.0.1/a.zip ...
//     CHECK(http.requests()[0].find("GET /a.zip HTTP/1.1\r\n") == 0);

#include "libs/update/UpdateProtocol.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The download port is fixed, so test programs of several builds running at once would
// meet on it (a client reaching another program's server, or a server where a test
// expects none). A test that uses the port holds this guard for its whole length: an
// exclusive listener on the port below it, which every program sees and which the system
// releases when the program ends, however it ends.
class http_port_guard
{
public:
    explicit http_port_guard(int aWaitMs = 180000);
    ~http_port_guard();
    http_port_guard(const http_port_guard&) = delete;
    http_port_guard& operator=(const http_port_guard&) = delete;
    bool held() const { return mHeld; }

private:
    uintptr_t mListen = 0;
    bool mHeld = false;
};

struct http_reply
{
    std::vector<std::string> pieces; // sent in order, each its own send
    int gap_ms = 0;                  // pause between pieces
    bool close_after = true;         // false: keep the connection open until stop

    // Status 200 with a content length and aBody; the header is cut after aSplit bytes
    // (0: sent whole) and the body follows as a third piece.
    static http_reply ok(const std::string& aBody, int aSplit = 0, int aGapMs = 20);
    // Any status line and header fields (CR LF ends added), then aBody.
    static http_reply status(int aStatus, const std::string& aFields = "", const std::string& aBody = "");
    // A 200 header declaring aDeclared bytes, of which only aBody is sent before closing.
    static http_reply cut_short(const std::string& aBody, size_t aDeclared);
    // Any bytes, then close.
    static http_reply raw(const std::string& aBytes);
    // Close without sending anything.
    static http_reply close_only();
    // Accept the request and send nothing, keeping the connection open.
    static http_reply stall();
};

class http_peer
{
public:
    http_peer();
    ~http_peer();
    http_peer(const http_peer&) = delete;
    http_peer& operator=(const http_peer&) = delete;

    // The reply for requests of aPath (as sent: "/a%20b.zip"); others get a 404.
    void serve(const std::string& aPath, const http_reply& aReply);
    // Listens on 127.0.0.1:aPort, waiting up to aWaitMs for the port to become free
    // (another test may still hold it). False when it stays taken.
    bool start(int aPort = kUpdateDownloadPort, int aWaitMs = 20000);
    void stop();

    std::vector<std::string> requests();
    bool wait_requests(size_t aCount, int aTimeoutMs);
    // Connections that ended (closed by either side).
    int finished();
    bool wait_finished(int aCount, int aTimeoutMs);

private:
    void accept_loop();
    void connection_loop(uintptr_t aSocket);

    std::mutex mLock;
    std::condition_variable mChanged;
    std::map<std::string, http_reply> mReplies;
    std::vector<std::string> mRequests;
    std::vector<std::thread> mThreads;
    int mFinished = 0;
    std::thread mAcceptThread;
    std::atomic<bool> mStop{false};
    uintptr_t mListen = 0;
    bool mStarted = false;
};
