/*
 * Plays a script to real clients over loopback sockets, with one accepting thread and one thread
 * per connection. Received bytes gather in a buffer, are cut into frames, and the script picks
 * steps for each frame; run_steps then queues or sends the bytes. Tests follow progress through
 * lists and counters guarded by mLock, and mChanged wakes the waiting calls. The stop flag, the
 * lifetime and each connection's open flag are polled, so the threads end by themselves, but stop
 * must still join them.
 */
#include "tests/peers/peer_server.h"

#include "libs/network/network_frame.h"
#include "tests/peers/peer_socket.h"

#include <chrono>

struct peer_server::connection
{
    int number = 0;
    std::mutex socket_lock; // the socket's number: only its own thread closes it
    peer_socket socket = 0;
    std::mutex send_lock; // steps of this connection, pushes and relays may meet
    std::atomic<bool> open{true};
    std::thread thread;
    std::string output; // replies to one received chunk, sent together (own thread only)
    bool batching = false;
};

namespace
{
// The longest a thread waits for a socket before it looks at the stop flag and the lifetime again.
const int poll_ms = 20;

// The connection whose thread is running (none on other threads).
thread_local const peer_server::connection* current_connection = nullptr;

unsigned int now_ms()
{
    using namespace std::chrono;
    // The 32-bit count wraps after about 49 days, so times are compared by their signed
    // difference, not directly.
    return static_cast<unsigned int>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}

peer_server::peer_server(const peer_script& aScript)
    : mScript(aScript)
{
}

peer_server::~peer_server()
{
    stop();
}

bool peer_server::start(int aPort, int aLifetimeMs)
{
    peer_sockets_start();
    if (mStarted)
        return false;
    int port = aPort;
    // The port goes in as a local variable and is read back afterwards, since a request for port 0
    // ends with a real number.
    peer_socket s = peer_listen_loopback(port, mScript.listen_backlog());
    if (s == 0)
        return false;
    mListen = s;
    mPort = port;
    mDeadline = now_ms() + static_cast<unsigned int>(aLifetimeMs);
    mStop.store(false);
    mAcceptHeld.store(mScript.accept_held());
    mStarted = true;
    // The thread starts last because accept_loop reads the listener, deadline and flags set above.
    mAcceptThread = std::thread(&peer_server::accept_loop, this);
    return true;
}

int peer_server::start_in_range(int aFirst, int aCount, int aLifetimeMs)
{
    for (int port = aFirst; port < aFirst + aCount; ++port)
        if (start(port, aLifetimeMs))
            return port;
    return 0;
}

bool peer_server::expired() const
{
    // The signed difference holds across the wrap: with a deadline of 5 and a time of 4294967294
    // it is -7, so not yet expired. This needs lifetimes below 2^31 ms.
    return static_cast<int>(now_ms() - mDeadline) >= 0;
}

void peer_server::stop()
{
    // Tests mStarted rather than mStop, because the end of the lifetime sets mStop too, while the
    // threads still have to be joined and the listener closed.
    if (!mStarted)
        return;
    mStop.store(true);
    // Joined first, so that no connection is added after the list is copied and each one already
    // has its thread object.
    if (mAcceptThread.joinable())
        mAcceptThread.join();
    std::vector<std::shared_ptr<connection>> connections;
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Copied so that mLock is free during the joins: the ending threads take it in
        // close_connection and would deadlock otherwise.
        connections = mConnections;
    }
    // A connection blocked in a send to a client that does not read must wake up too.
    for (auto& c : connections)
        end_connection(*c);
    for (auto& c : connections)
        if (c->thread.joinable())
            c->thread.join();
    peer_close(mListen);
    mListen = 0;
    mStarted = false;
}

void peer_server::accept_loop()
{
    peer_socket listener = mListen;
    while (!mStop.load() && !expired())
    {
        // While held, the listener is not touched, so connecting clients stay in its backlog.
        if (mAcceptHeld.load())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(poll_ms));
            continue;
        }
        if (peer_wait_readable(listener, poll_ms) <= 0)
            continue;
        peer_socket s = peer_accept(listener);
        if (s == 0)
            continue;
        int rcvbuf = mScript.receive_buffer_size();
        if (rcvbuf > 0)
            peer_set_receive_buffer(s, rcvbuf);
        peer_set_nodelay(s);
        auto c = std::make_shared<connection>();
        c->socket = s;
        {
            std::lock_guard<std::mutex> guard(mLock);
            // The number is the index in mConnections, which push relies on. Entries stay in the
            // list after a connection ends, so numbers are not reused.
            c->number = static_cast<int>(mConnections.size());
            mConnections.push_back(c);
        }
        mChanged.notify_all();
        c->thread = std::thread(&peer_server::connection_loop, this, c);
    }
    mStop.store(true); // lifetime over: the connections end too
}

void peer_server::connection_loop(std::shared_ptr<connection> aConnection)
{
    connection& c = *aConnection;
    // Marks this thread as the connection's owner; queue_out, flush_out and close_connection act
    // differently on other threads.
    current_connection = &c;
    // Runs before the first read and outside batching, so a greeting is sent at once.
    run_steps(c, mScript.accept_steps(), nullptr);
    std::string buffer;
    char chunk[16384];
    while (c.open.load() && !mStop.load() && !expired())
    {
        int ready = peer_wait_readable(c.socket, poll_ms);
        if (ready == 0)
            continue;
        int got = ready < 0 ? -1 : peer_receive(c.socket, chunk, sizeof(chunk));
        if (got <= 0)
            break;
        buffer.append(chunk, static_cast<size_t>(got));
        // Counts the bytes of whole frames handled so far. They are erased together after the
        // loop, and an incomplete frame stays in the buffer until the next chunk completes it.
        size_t used = 0;
        c.batching = true; // replies to this chunk go out in one send
        for (;;)
        {
            int type = 0;
            int length = 0;
            network_frame_state state = network_frame_peek(
                buffer.data() + used, static_cast<int>(buffer.size() - used), &type, &length);
            if (state == network_frame_incomplete)
                break;
            if (state == network_frame_bad_length)
            {
                // Without a valid length the start of the next frame cannot be found, so the
                // connection ends.
                c.open.store(false);
                break;
            }
            peer_frame frame;
            frame.connection = c.number;
            frame.type = type;
            frame.body.assign(buffer.data() + used + network_frame_header_size, static_cast<size_t>(length));
            used += static_cast<size_t>(network_frame_header_size + length);
            if (mScript.keeps_frames())
            {
                std::lock_guard<std::mutex> guard(mLock);
                // Stored before the script is asked, so wait_frames may return before the reply
                // has been sent.
                mReceived.push_back(frame);
            }
            mChanged.notify_all();
            peer_steps steps;
            bool taken;
            if (mScript.is_concurrent())
                taken = mScript.steps_for(frame, steps);
            else
            {
                // Held while the steps are chosen, not while they run, so a pause on one
                // connection does not stall the others.
                std::lock_guard<std::mutex> guard(mScriptLock);
                taken = mScript.steps_for(frame, steps);
            }
            if (taken)
                run_steps(c, steps, &frame);
            else if (mScript.relays())
            {
                std::string bytes = peer_frame_bytes(frame.type, frame.body);
                std::vector<std::shared_ptr<connection>> others;
                {
                    std::lock_guard<std::mutex> guard(mLock);
                    // Copied because the sends below can block, and mLock must not be held
                    // meanwhile.
                    others = mConnections;
                }
                for (auto& other : others)
                    if (other.get() != &c && other->open.load())
                        send_all(*other, bytes.data(), static_cast<int>(bytes.size()));
            }
            // A step may have closed the connection; the frames left in the chunk then get no
            // answer.
            if (!c.open.load())
                break;
        }
        c.batching = false;
        flush_out(c);
        buffer.erase(0, used);
    }
    close_connection(c);
    current_connection = nullptr;
}

void peer_server::queue_out(connection& aConnection, const std::string& aBytes)
{
    // The output string has no lock, so just the owning thread may append to it. Pushes from other
    // threads send directly and can overtake replies still batched.
    if (current_connection != &aConnection || !aConnection.batching)
    {
        send_all(aConnection, aBytes.data(), static_cast<int>(aBytes.size()));
        return;
    }
    aConnection.output += aBytes;
}

void peer_server::flush_out(connection& aConnection)
{
    if (current_connection != &aConnection || aConnection.output.empty())
        return;
    send_all(aConnection, aConnection.output.data(), static_cast<int>(aConnection.output.size()));
    aConnection.output.clear();
}

bool peer_server::send_all(connection& aConnection, const char* aData, int aLength)
{
    // Held until the whole buffer is out, so that bytes sent by two threads do not mix within one
    // call.
    std::lock_guard<std::mutex> guard(aConnection.send_lock);
    int done = 0;
    while (done < aLength)
    {
        if (!aConnection.open.load())
            return false;
        // A send may take part of the data, so the loop goes on from where it stopped.
        int n = peer_send(aConnection.socket, aData + done, aLength - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

void peer_server::run_steps(connection& aConnection, const peer_steps& aSteps, const peer_frame* aReceived)
{
    for (const peer_step& step : aSteps)
    {
        if (!aConnection.open.load() || mStop.load())
            return;
        switch (step.kind)
        {
            case peer_step::send_frame:
                queue_out(aConnection, peer_frame_bytes(step.type, step.bytes));
                break;
            case peer_step::send_split:
            {
                // Earlier replies must leave first, to keep the order and to keep them out of the
                // first piece.
                flush_out(aConnection);
                std::string bytes = peer_frame_bytes(step.type, step.bytes);
                size_t from = 0;
                for (int cut : step.cuts)
                {
                    size_t to = static_cast<size_t>(cut);
                    // Skips cuts that are repeated, out of order or outside the frame; a negative
                    // one becomes huge and is skipped too. For a 30-byte frame, cuts 5, 5, 12, 40
                    // give the pieces 0-5, 5-12 and 12-30.
                    if (to <= from || to >= bytes.size())
                        continue;
                    send_all(aConnection, bytes.data() + from, static_cast<int>(to - from));
                    from = to;
                    std::this_thread::sleep_for(std::chrono::milliseconds(step.ms));
                }
                send_all(aConnection, bytes.data() + from, static_cast<int>(bytes.size() - from));
                break;
            }
            case peer_step::send_raw: queue_out(aConnection, step.bytes); break;
            case peer_step::echo_frame:
                // Accept steps and pushed steps have no received frame, so an echo does nothing
                // there.
                if (aReceived)
                    queue_out(aConnection, peer_frame_bytes(aReceived->type, aReceived->body));
                break;
            case peer_step::pause:
                // Replies queued before the pause must reach the client before it, not after. The
                // wait is made of short sleeps so that stop can cut it short.
                flush_out(aConnection);
                for (unsigned int start = now_ms();
                     static_cast<int>(now_ms() - start) < step.ms && !mStop.load();)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                break;
            case peer_step::close_connection:
                // Must come before the close, as send_all refuses to send once the connection is
                // not open.
                flush_out(aConnection);
                close_connection(aConnection);
                return;
        }
    }
}

void peer_server::end_connection(connection& aConnection)
{
    // Takes socket_lock but not send_lock: a blocked send holds send_lock, and the shutdown below
    // is what wakes it.
    std::lock_guard<std::mutex> guard(aConnection.socket_lock);
    aConnection.open.store(false);
    if (aConnection.socket != 0)
        peer_shutdown(aConnection.socket, false);
}

void peer_server::close_connection(connection& aConnection)
{
    // Other threads only end the connection (a blocked send or wait wakes up); its own
    // thread closes the socket as it leaves, so no thread uses a closed number.
    end_connection(aConnection);
    if (current_connection != &aConnection)
        return;
    {
        // Waits for a send by another thread to finish before the socket number goes away.
        std::lock_guard<std::mutex> sending(aConnection.send_lock);
        std::lock_guard<std::mutex> guard(aConnection.socket_lock);
        // After a close step the connection loop calls this again; the zero socket keeps the
        // disconnect from being counted and reported twice.
        if (aConnection.socket == 0)
            return;
        peer_close(aConnection.socket);
        aConnection.socket = 0;
    }
    {
        std::lock_guard<std::mutex> lock(mLock);
        ++mDisconnected;
    }
    {
        // The close handler shares this lock with the choice of steps, also when the script is
        // concurrent, so it should not block for long.
        std::lock_guard<std::mutex> guard(mScriptLock);
        mScript.closed(aConnection.number);
    }
    mChanged.notify_all();
}

bool peer_server::push(int aConnection, const peer_steps& aSteps)
{
    std::shared_ptr<connection> c;
    {
        std::lock_guard<std::mutex> guard(mLock);
        if (aConnection < 0 || aConnection >= static_cast<int>(mConnections.size()))
            return false;
        c = mConnections[static_cast<size_t>(aConnection)];
    }
    if (!c->open.load())
        return false;
    // Pauses block the caller, and a close step merely ends the connection, leaving the socket to
    // its own thread. The result says that the connection was open at the start, not that the
    // bytes arrived.
    run_steps(*c, aSteps, nullptr);
    return true;
}

std::vector<peer_frame> peer_server::received()
{
    std::lock_guard<std::mutex> guard(mLock);
    // A copy, so the caller can read it while more frames come in.
    return mReceived;
}

bool peer_server::wait_frames(size_t aCount, int aTimeoutMs)
{
    std::unique_lock<std::mutex> lock(mLock);
    // Counts all frames kept so far, not new ones, so it returns at once when enough are there.
    // With keep_frames(false) the list stays empty and a positive count times out.
    return mChanged.wait_for(lock, std::chrono::milliseconds(aTimeoutMs),
                             [&] { return mReceived.size() >= aCount; });
}

int peer_server::accepted()
{
    std::lock_guard<std::mutex> guard(mLock);
    // Includes connections that have ended since.
    return static_cast<int>(mConnections.size());
}

bool peer_server::wait_accepted(int aCount, int aTimeoutMs)
{
    std::unique_lock<std::mutex> lock(mLock);
    return mChanged.wait_for(lock, std::chrono::milliseconds(aTimeoutMs),
                             [&] { return static_cast<int>(mConnections.size()) >= aCount; });
}

int peer_server::disconnected()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mDisconnected;
}

bool peer_server::wait_disconnected(int aCount, int aTimeoutMs)
{
    std::unique_lock<std::mutex> lock(mLock);
    // The count rises after the socket is closed but before the close handler has run.
    return mChanged.wait_for(lock, std::chrono::milliseconds(aTimeoutMs),
                             [&] { return mDisconnected >= aCount; });
}
