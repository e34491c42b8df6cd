/*
 * Serves canned HTTP replies from threads of its own. One thread accepts connections and starts
 * another for each, which reads a request, records it, looks its path up and sends the reply's
 * pieces. mLock guards the reply table, the request list, the thread list and the finished count;
 * mChanged wakes waiting tests after a request is recorded or a connection ends. Blocking waits on
 * sockets are cut into 20 ms turns so that mStop is noticed quickly. The reply builders only fill
 * in pieces and flags, which connection_loop interprets.
 */
#include "tests/peers/http_peer.h"

#include "tests/peers/peer_socket.h"

#include <chrono>

namespace
{
// The port whose exclusive listener is the download port's guard.
const int guard_port = kUpdateDownloadPort - 1;

// Offers at most 4 MB per send and advances by what was really taken. If every send takes its
// whole chunk, 10 MB goes out as 4, 4 and 2. False means a failed send or a stop before the last
// byte; an empty string succeeds without sending.
bool send_all(peer_socket s, const std::string& aBytes, const std::atomic<bool>& aStop)
{
    size_t done = 0;
    while (done < aBytes.size() && !aStop.load())
    {
        int chunk = static_cast<int>(aBytes.size() - done < (1u << 22) ? aBytes.size() - done : (1u << 22));
        int sent = peer_send(s, aBytes.data() + done, chunk);
        if (sent <= 0)
            return false;
        done += static_cast<size_t>(sent);
    }
    return done == aBytes.size();
}

void sleep_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
}

// Tries at least once, even with a wait of 0, then every 100 ms until the deadline. Running out of
// time raises no error, so the caller must check held().
http_port_guard::http_port_guard(int aWaitMs)
{
    peer_sockets_start();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(aWaitMs);
    for (;;)
    {
        int port = guard_port;
        mListen = peer_listen_loopback(port, 1);
        if (mListen != 0)
        {
            mHeld = true;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return;
        sleep_ms(100);
    }
}

http_port_guard::~http_port_guard()
{
    if (mHeld)
        peer_close(mListen);
}

http_reply http_reply::ok(const std::string& aBody, int aSplit, int aGapMs)
{
    std::string header = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: " +
                         std::to_string(aBody.size()) + "\r\nConnection: close\r\n\r\n";
    http_reply reply;
    reply.gap_ms = aGapMs;
    // A split of 20 ends the first piece at "Con" and starts the second with "tent-Type". A split
    // at or beyond the header's length sends the header whole.
    if (aSplit > 0 && static_cast<size_t>(aSplit) < header.size())
    {
        reply.pieces.push_back(header.substr(0, static_cast<size_t>(aSplit)));
        reply.pieces.push_back(header.substr(static_cast<size_t>(aSplit)));
    }
    else
        reply.pieces.push_back(header);
    // An empty body adds no piece, so the reply ends with the header and its Content-Length of 0.
    if (!aBody.empty())
        reply.pieces.push_back(aBody);
    return reply;
}

http_reply http_reply::status(int aStatus, const std::string& aFields, const std::string& aBody)
{
    std::string header = "HTTP/1.1 " + std::to_string(aStatus) + " Status\r\n" + aFields;
    // Fields that already end in CR LF get no second one, because an empty line would end the
    // header there. No Content-Length is added; the caller passes it in aFields if the client
    // needs it.
    if (!aFields.empty() && aFields.compare(aFields.size() - 2, 2, "\r\n") != 0)
        header += "\r\n";
    header += "\r\n";
    return raw(header + aBody);
}

// aDeclared must be larger than the body to cut it short: with 100 declared and 40 bytes given,
// the connection ends 60 bytes early.
http_reply http_reply::cut_short(const std::string& aBody, size_t aDeclared)
{
    return raw("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(aDeclared) + "\r\n\r\n" + aBody);
}

http_reply http_reply::raw(const std::string& aBytes)
{
    http_reply reply;
    reply.pieces.push_back(aBytes);
    return reply;
}

// With no pieces and close_after left true, connection_loop goes straight to its graceful close.
http_reply http_reply::close_only()
{
    return http_reply();
}

http_reply http_reply::stall()
{
    http_reply reply;
    reply.close_after = false;
    return reply;
}

http_peer::http_peer()
{
}

// The threads use this object's members, so they must be joined before those are destroyed.
http_peer::~http_peer()
{
    stop();
}

// Replaces an earlier reply for the same path. It may be called while the server runs: a
// connection copies its reply under the same lock, so one already being sent does not change.
void http_peer::serve(const std::string& aPath, const http_reply& aReply)
{
    std::lock_guard<std::mutex> guard(mLock);
    mReplies[aPath] = aReply;
}

// Also returns false when already started. A restart after stop() keeps the replies, recorded
// requests and finished count, so waits must allow for the earlier totals.
bool http_peer::start(int aPort, int aWaitMs)
{
    peer_sockets_start();
    if (mStarted)
        return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(aWaitMs);
    for (;;)
    {
        int port = aPort;
        peer_socket s = peer_listen_loopback(port, 16);
        if (s != 0)
        {
            mListen = s;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        sleep_ms(200);
    }
    // The listener and both flags are set before the thread starts, since accept_loop reads
    // mListen and mStop at once.
    mStop.store(false);
    mStarted = true;
    mAcceptThread = std::thread(&http_peer::accept_loop, this);
    return true;
}

void http_peer::stop()
{
    if (!mStarted)
        return;
    // The accept thread ends first, so nothing polls the listener when it is closed and no new
    // connection thread can join the list afterwards.
    mStop.store(true);
    if (mAcceptThread.joinable())
        mAcceptThread.join();
    peer_close(mListen);
    mListen = 0;
    std::vector<std::thread> threads;
    {
        // The list is swapped out and joined without the lock. Connection threads need mLock to
        // record their request and their end, so joining while holding it would deadlock.
        std::lock_guard<std::mutex> guard(mLock);
        threads.swap(mThreads);
    }
    for (std::thread& t : threads)
        if (t.joinable())
            t.join();
    mStarted = false;
}

void http_peer::accept_loop()
{
    peer_socket listener = mListen;
    while (!mStop.load())
    {
        if (peer_wait_readable(listener, 20) != 1)
            continue;
        peer_socket s = peer_accept(listener);
        if (s == 0)
            continue;
        peer_set_nodelay(s);
        std::lock_guard<std::mutex> guard(mLock);
        mThreads.emplace_back(&http_peer::connection_loop, this, s);
    }
}

void http_peer::connection_loop(uintptr_t aSocket)
{
    peer_socket s = aSocket;
    std::string request;
    bool peerGone = false;
    // One request: up to its blank line (64 KB at most).
    while (!mStop.load() && request.size() < 65536 && request.find("\r\n\r\n") == std::string::npos &&
           request.find("\n\n") == std::string::npos)
    {
        int ready = peer_wait_readable(s, 20);
        if (ready < 0)
            break;
        if (ready == 0)
            continue;
        char buffer[4096];
        int got = peer_receive(s, buffer, sizeof(buffer));
        if (got <= 0)
        {
            peerGone = true;
            break;
        }
        request.append(buffer, static_cast<size_t>(got));
    }
    // The 404 stays in place when the path is unknown or the request line has no two spaces. Its
    // length of 9 is that of "not found".
    http_reply reply = http_reply::status(404, "Content-Length: 9", "not found");
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Recorded before anything is sent, and even when the client left early, so the text may
        // be partial or empty.
        mRequests.push_back(request);
        size_t start = request.find(' ');
        size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
        if (end != std::string::npos)
        {
            // For "GET /a.zip HTTP/1.1" the spaces are at 3 and 10, so the key is the 6 characters
            // from 4, "/a.zip".
            auto found = mReplies.find(request.substr(start + 1, end - start - 1));
            if (found != mReplies.end())
                reply = found->second;
        }
    }
    mChanged.notify_all();
    if (!peerGone)
    {
        for (size_t i = 0; i < reply.pieces.size() && !mStop.load(); ++i)
        {
            if (i > 0 && reply.gap_ms > 0)
                sleep_ms(reply.gap_ms);
            if (!send_all(s, reply.pieces[i], mStop))
                break;
        }
        if (!reply.close_after)
        {
            // Keep the connection until the client leaves or the server stops.
            char buffer[256];
            while (!mStop.load())
            {
                int ready = peer_wait_readable(s, 20);
                if (ready < 0 || (ready > 0 && peer_receive(s, buffer, sizeof(buffer)) <= 0))
                    break;
            }
        }
        else
        {
            // A graceful close: the client reads every byte, then sees the end.
            peer_shutdown(s, true);
            char buffer[256];
            // Reads and drops what the client still sends, because closing with unread data can
            // reset a TCP connection and lose the reply's tail. A silent client is given 100 waits
            // of 20 ms, about 2 seconds.
            for (int i = 0; i < 100 && !mStop.load(); ++i)
            {
                int ready = peer_wait_readable(s, 20);
                if (ready < 0 || (ready > 0 && peer_receive(s, buffer, sizeof(buffer)) <= 0))
                    break;
            }
        }
    }
    peer_close(s);
    {
        // Counted after the close, so wait_finished returning true means those sockets are already
        // closed here.
        std::lock_guard<std::mutex> guard(mLock);
        ++mFinished;
    }
    mChanged.notify_all();
}

std::vector<std::string> http_peer::requests()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mRequests;
}

bool http_peer::wait_requests(size_t aCount, int aTimeoutMs)
{
    std::unique_lock<std::mutex> guard(mLock);
    // The condition is tested before waiting, so a count reached earlier returns true at once;
    // false means the time ran out.
    return mChanged.wait_for(guard, std::chrono::milliseconds(aTimeoutMs),
                             [&] { return mRequests.size() >= aCount; });
}

int http_peer::finished()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mFinished;
}

bool http_peer::wait_finished(int aCount, int aTimeoutMs)
{
    std::unique_lock<std::mutex> guard(mLock);
    return mChanged.wait_for(guard, std::chrono::milliseconds(aTimeoutMs),
                             [&] { return mFinished >= aCount; });
}
