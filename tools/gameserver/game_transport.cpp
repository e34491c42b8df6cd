/*
 * Serves many loopback clients with one epoll thread and a pool of workers. The epoll thread
 * accepts, reads and cuts bytes into frames, which wait in the connection's pending queue; a
 * worker's run_strand feeds them to the script and pushes the answers back. Ending goes the same
 * way: begin_close marks the connection, and its strand gives the close notice after the last
 * pending frame. mLock guards the map and the run queue, each connection's lock its own state.
 * mLock may be taken while a connection's lock is held, so the reverse order would risk a
 * deadlock.
 */
#include "tools/gameserver/game_transport.h"

#include "libs/network/network_frame.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
typedef unsigned long long ms_t;

ms_t now_ms()
{
    using namespace std::chrono;
    return static_cast<ms_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Connection numbers run from 0 to 0x7fffffff, so these two tags at the top of the 64-bit range
// cannot match one.
const uint64_t listener_tag = ~0ull;
const uint64_t wake_tag = ~0ull - 1;
// Frames waiting for one connection's handlers before its reading is held back, and
// below which it goes on; frames one turn of a worker handles before other connections'.
const size_t pending_high = 64;
const size_t pending_low = 16;
const int frames_per_turn = 32;
// The clock of the time-outs: one look over the connections a second.
const int tick_ms = 1000;
} // namespace

struct game_transport::connection
{
    int number = 0;
    int fd = -1;
    std::atomic<bool> settled{false};
    // The waiting thread's own.
    std::string in;
    ms_t partial_since = 0; // when a frame begun is still not whole (0: none)
    // Under the lock.
    std::mutex lock;
    std::deque<peer_frame> pending;
    bool running = false; // the handlers' turn is queued or running
    bool paused = false;  // reading is held back
    bool closing = false; // ended: the close notice comes after the pending frames
    bool dropped = false; // shut down by the server
    bool close_after = false;
    std::string out;
    size_t out_at = 0;
    ms_t last_frame = 0;
    ms_t last_progress = 0;
    uint32_t events = 0;

    size_t queued() const { return out.size() - out_at; }
    // The socket closes with the last reference, not in begin_close, so no thread holding the
    // record can touch a descriptor number the system has given to something else.
    ~connection()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

game_transport::game_transport(const peer_script& aScript, const game_transport_limits& aLimits)
    : mScript(aScript)
    , mLimits(aLimits)
{
}

game_transport::~game_transport()
{
    stop();
}

bool game_transport::start(int aPort)
{
    if (mStarted)
        return false;
    mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (mListen < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(aPort));
    socklen_t length = sizeof(address);
    if (::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(mListen, mScript.listen_backlog()) != 0 ||
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        ::close(mListen);
        mListen = -1;
        return false;
    }
    mPort = ntohs(address.sin_port);
    mEpoll = ::epoll_create1(EPOLL_CLOEXEC);
    mWake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event listening{};
    listening.events = EPOLLIN;
    listening.data.u64 = listener_tag;
    epoll_event waking{};
    waking.events = EPOLLIN;
    waking.data.u64 = wake_tag;
    if (mEpoll < 0 || mWake < 0 || ::epoll_ctl(mEpoll, EPOLL_CTL_ADD, mListen, &listening) != 0 ||
        ::epoll_ctl(mEpoll, EPOLL_CTL_ADD, mWake, &waking) != 0)
    {
        for (int* fd : {&mListen, &mEpoll, &mWake})
            if (*fd >= 0)
                ::close(*fd);
        mListen = mEpoll = mWake = -1;
        return false;
    }
    mStop.store(false);
    mStarted = true;
    // At least one worker, since close notices run on workers and stop waits for them.
    for (int i = 0; i < std::max(1, mLimits.workers); ++i)
        mWorkers.emplace_back(&game_transport::worker_loop, this);
    mIo = std::thread(&game_transport::io_loop, this);
    return true;
}

// Not to be called from a handler: it waits for every strand to finish and joins the workers, so a
// worker calling it would wait for itself.
void game_transport::stop()
{
    if (!mStarted)
        return;
    mStop.store(true);
    const uint64_t one = 1;
    if (::write(mWake, &one, sizeof(one)) < 0)
    {
        // the waiting thread still sees the stop at its next tick
    }
    // Joined first so that no connection is accepted after the map is copied below. The workers
    // stay up, as they have to run the close notices.
    mIo.join();
    // Every connection ends as if its client had gone: the close notices run.
    std::vector<std::shared_ptr<connection>> open;
    {
        std::lock_guard<std::mutex> guard(mLock);
        for (const auto& entry : mConnections)
            open.push_back(entry.second);
    }
    for (const auto& c : open)
        begin_close(c);
    open.clear();
    {
        std::unique_lock<std::mutex> guard(mLock);
        // run_strand erases a record after its close notice, so an empty map means all notices
        // have run.
        mGone.wait(guard, [this] { return mConnections.empty(); });
    }
    mWork.notify_all();
    for (std::thread& worker : mWorkers)
        worker.join();
    mWorkers.clear();
    for (int* fd : {&mListen, &mEpoll, &mWake})
        if (*fd >= 0)
            ::close(*fd);
    mListen = mEpoll = mWake = -1;
    mStarted = false;
}

size_t game_transport::open_connections()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mConnections.size();
}

std::shared_ptr<game_transport::connection> game_transport::find(int aConnection)
{
    std::lock_guard<std::mutex> guard(mLock);
    const auto found = mConnections.find(aConnection);
    return found == mConnections.end() ? nullptr : found->second;
}

void game_transport::io_loop()
{
    epoll_event events[64];
    ms_t next_tick = now_ms() + tick_ms;
    while (!mStop.load())
    {
        const ms_t now = now_ms();
        const int wait = now >= next_tick ? 0 : static_cast<int>(next_tick - now);
        const int count = ::epoll_wait(mEpoll, events, 64, wait);
        for (int i = 0; i < count; ++i)
        {
            const uint64_t tag = events[i].data.u64;
            if (tag == wake_tag)
                continue;
            if (tag == listener_tag)
            {
                accept_all();
                continue;
            }
            const std::shared_ptr<connection> c = find(static_cast<int>(tag));
            if (!c)
                continue;
            if (events[i].events & EPOLLOUT)
                write_to(c);
            if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP))
                read_from(c, (events[i].events & (EPOLLHUP | EPOLLERR)) != 0);
        }
        if (now_ms() >= next_tick)
        {
            check_time_outs();
            next_tick = now_ms() + tick_ms;
        }
    }
}

void game_transport::accept_all()
{
    for (;;)
    {
        const int fd = ::accept4(mListen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        auto c = std::make_shared<connection>();
        c->fd = fd;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        c->last_frame = c->last_progress = now_ms();
        {
            std::lock_guard<std::mutex> guard(mLock);
            if (mConnections.size() >= static_cast<size_t>(mLimits.max_connections))
                continue; // c's record closes the socket
            c->number = mNextNumber;
            mNextNumber = mNextNumber == 0x7fffffff ? 0 : mNextNumber + 1;
            mConnections[c->number] = c;
        }
        std::lock_guard<std::mutex> guard(c->lock);
        epoll_event wanted{};
        wanted.events = EPOLLIN | EPOLLRDHUP;
        wanted.data.u64 = static_cast<uint64_t>(c->number);
        c->events = wanted.events;
        ::epoll_ctl(mEpoll, EPOLL_CTL_ADD, fd, &wanted);
    }
}

void game_transport::watch(connection& aConnection)
{
    // Under the connection's lock.
    if (aConnection.closing)
        return;
    // Nothing queued means no EPOLLOUT, since a writable socket would otherwise wake the thread
    // without end. Paused with an empty queue gives 0, yet epoll still reports EPOLLHUP and
    // EPOLLERR, which read_from is told of through aHangUp.
    const uint32_t wanted = (aConnection.paused ? 0u : static_cast<uint32_t>(EPOLLIN | EPOLLRDHUP)) |
                            (aConnection.queued() > 0 ? static_cast<uint32_t>(EPOLLOUT) : 0u);
    if (wanted == aConnection.events)
        return;
    epoll_event changed{};
    changed.events = wanted;
    changed.data.u64 = static_cast<uint64_t>(aConnection.number);
    aConnection.events = wanted;
    ::epoll_ctl(mEpoll, EPOLL_CTL_MOD, aConnection.fd, &changed);
}

// Runs on the waiting thread alone, so in and partial_since need no lock. Frames cut out here are
// queued before begin_close is called, so a client that sends and hangs up still has them handled.
void game_transport::read_from(const std::shared_ptr<connection>& aConnection, bool aHangUp)
{
    connection& c = *aConnection;
    bool held;
    {
        std::lock_guard<std::mutex> guard(c.lock);
        if (c.closing)
            return;
        held = c.paused;
    }
    if (held && !aHangUp)
        return;
    if (held)
    {
        begin_close(aConnection); // what it sent before is still handled
        return;
    }
    char chunk[16384];
    bool ended = false;
    // At most a few chunks a turn: one busy client leaves time for the others.
    for (int turn = 0; turn < 8; ++turn)
    {
        const ssize_t got = ::recv(c.fd, chunk, sizeof(chunk), 0);
        if (got > 0)
        {
            c.in.append(chunk, static_cast<size_t>(got));
            if (c.in.size() > static_cast<size_t>(network_receive_buffer_size) * 2)
                break;
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        ended = true;
        break;
    }
    std::vector<peer_frame> frames;
    size_t used = 0;
    for (;;)
    {
        int type = 0;
        int length = 0;
        const network_frame_state state =
            network_frame_peek(c.in.data() + used, static_cast<int>(c.in.size() - used), &type, &length);
        if (state == network_frame_incomplete)
            break;
        // The frame border is lost after a bad length, so nothing later can be read; the frames
        // found before it are still handled.
        if (state == network_frame_bad_length)
        {
            ended = true;
            break;
        }
        peer_frame frame;
        frame.connection = c.number;
        frame.type = type;
        frame.body.assign(c.in.data() + used + network_frame_header_size, static_cast<size_t>(length));
        used += static_cast<size_t>(network_frame_header_size + length);
        frames.push_back(std::move(frame));
    }
    c.in.erase(0, used);
    const ms_t now = now_ms();
    // The clock of a half frame is not reset by more bytes of the same frame. Begun at 1000 and
    // still not whole at 4000, it keeps 1000 and so runs out at 11000 by default; if a frame was
    // completed at 4000 and the start of another is left over, that one counts from 4000.
    c.partial_since = c.in.empty() ? 0 : (c.partial_since != 0 && used == 0 ? c.partial_since : now);
    bool start = false;
    {
        std::lock_guard<std::mutex> guard(c.lock);
        if (!frames.empty())
            c.last_frame = now;
        for (peer_frame& frame : frames)
            c.pending.push_back(std::move(frame));
        if (c.pending.size() >= pending_high && !c.paused)
        {
            c.paused = true;
            watch(c);
        }
        // running is tested and set under one lock, so the connection is on the run queue or with
        // a worker at most once, which keeps its frames in order.
        if (!c.pending.empty() && !c.running)
            start = c.running = true;
    }
    if (start)
        schedule(aConnection);
    if (ended)
        begin_close(aConnection);
}

void game_transport::write_to(const std::shared_ptr<connection>& aConnection)
{
    connection& c = *aConnection;
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.closing || c.dropped)
        return;
    while (c.queued() > 0)
    {
        const ssize_t sent = ::send(c.fd, c.out.data() + c.out_at, c.queued(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0)
        {
            c.out_at += static_cast<size_t>(sent);
            c.last_progress = now_ms();
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        drop(c);
        return;
    }
    if (c.queued() == 0)
    {
        c.out.clear();
        c.out_at = 0;
        if (c.close_after)
        {
            drop(c);
            return;
        }
    }
    watch(c);
}

// True means sent or queued, not that the client has it. The socket is tried directly only when
// nothing is queued, because bytes sent past a waiting queue would arrive ahead of older ones.
bool game_transport::send_bytes(connection& aConnection, const std::string& aBytes)
{
    connection& c = aConnection;
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.closing || c.dropped || c.close_after)
        return false;
    size_t from = 0;
    if (c.queued() == 0)
    {
        c.out.clear();
        c.out_at = 0;
        // Restarts the stall clock: without it a queue begun now would be measured from an old
        // send, perhaps minutes ago.
        c.last_progress = now_ms();
        while (from < aBytes.size())
        {
            const ssize_t sent = ::send(c.fd, aBytes.data() + from, aBytes.size() - from, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0)
            {
                from += static_cast<size_t>(sent);
                continue;
            }
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                break;
            drop(c);
            return false;
        }
    }
    if (from == aBytes.size())
        return true;
    // With the default limit of 1048576, 1048000 bytes waiting and 600 left to send make 1048600,
    // so the client is dropped.
    if (c.queued() + (aBytes.size() - from) > mLimits.max_output)
    {
        drop(c); // a client that does not read: it goes, the senders go on
        return false;
    }
    c.out.append(aBytes, from, std::string::npos);
    watch(c);
    return true;
}

// Only shuts the socket down, since begin_close would take the lock the caller holds. Clearing
// paused lets watch ask for reads again, so the waiting thread gets the end of stream and calls
// begin_close.
void game_transport::drop(connection& aConnection)
{
    // Under the connection's lock. The waiting thread sees the hang-up and ends it.
    if (aConnection.dropped)
        return;
    aConnection.dropped = true;
    aConnection.paused = false;
    ::shutdown(aConnection.fd, SHUT_RDWR);
    watch(aConnection);
}

void game_transport::check_time_outs()
{
    std::vector<std::shared_ptr<connection>> all;
    {
        std::lock_guard<std::mutex> guard(mLock);
        all.reserve(mConnections.size());
        for (const auto& entry : mConnections)
            all.push_back(entry.second);
    }
    const ms_t now = now_ms();
    for (const auto& c : all)
    {
        // The waiting thread's own fields first, then the shared ones.
        bool expired = c->partial_since != 0 && now - c->partial_since >= static_cast<ms_t>(mLimits.half_frame_ms);
        {
            std::lock_guard<std::mutex> guard(c->lock);
            if (c->closing)
                continue;
            // Silence counts only while no frame is being handled or waiting and no bytes are
            // queued. By default a connection idle since 5000 ends at the first look from 35000
            // on, unless settled.
            const bool idle = !c->running && c->pending.empty() && c->queued() == 0;
            if (idle && !c->settled.load() && now - c->last_frame >= static_cast<ms_t>(mLimits.silent_ms))
                expired = true;
            if (c->queued() > 0 && now - c->last_progress >= static_cast<ms_t>(mLimits.stall_ms))
                expired = true;
            if (c->dropped)
                expired = true; // its hang-up may have been missed while reading was held
        }
        if (expired)
            begin_close(c);
    }
}

// Called by the waiting thread, or by stop once that thread has ended, so no frame is added after
// closing is set. A strand already running finds closing when pending is empty; otherwise one is
// started, if only for the notice. Frames still pending are handled, but send_bytes refuses their
// answers.
void game_transport::begin_close(const std::shared_ptr<connection>& aConnection)
{
    connection& c = *aConnection;
    bool start = false;
    {
        std::lock_guard<std::mutex> guard(c.lock);
        if (c.closing)
            return;
        c.closing = true;
        c.paused = false;
        ::epoll_ctl(mEpoll, EPOLL_CTL_DEL, c.fd, nullptr);
        ::shutdown(c.fd, SHUT_RDWR);
        if (!c.running)
            start = c.running = true;
    }
    if (start)
        schedule(aConnection);
}

void game_transport::schedule(const std::shared_ptr<connection>& aConnection)
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        mReady.push_back(aConnection);
    }
    mWork.notify_one();
}

void game_transport::worker_loop()
{
    for (;;)
    {
        std::shared_ptr<connection> next;
        {
            std::unique_lock<std::mutex> guard(mLock);
            // After stop the workers stay until the map is empty, because each connection still
            // needs a worker for its notice.
            mWork.wait(guard, [this] { return mReadyAt < mReady.size() || (mStop.load() && mConnections.empty()); });
            if (mReadyAt == mReady.size())
                return;
            next = std::move(mReady[mReadyAt++]);
            if (mReadyAt == mReady.size())
            {
                mReady.clear();
                mReadyAt = 0;
            }
        }
        run_strand(next);
    }
}

void game_transport::run_strand(const std::shared_ptr<connection>& aConnection)
{
    connection& c = *aConnection;
    for (int turn = 0;; ++turn)
    {
        peer_frame frame;
        {
            std::lock_guard<std::mutex> guard(c.lock);
            if (c.pending.empty())
            {
                if (!c.closing)
                {
                    c.running = false;
                    return;
                }
                break; // the close notice; running stays set: nothing runs for it again
            }
            if (turn >= frames_per_turn)
            {
                // Its turn is over: to the back of the queue.
                schedule(aConnection);
                // running stays set, so read_from does not queue the connection a second time.
                // Another worker may take the strand as soon as the lock is free, so this one must
                // leave at once.
                return;
            }
            frame = std::move(c.pending.front());
            c.pending.pop_front();
            // Reading stopped at 64 resumes with 15 left; the gap keeps it from switching at every
            // frame.
            if (c.paused && c.pending.size() < pending_low)
            {
                c.paused = false;
                watch(c);
            }
        }
        peer_steps steps;
        // The connection's lock is not held here: push takes it again, and one thread cannot lock
        // a std::mutex twice.
        if (mScript.steps_for(frame, steps))
            push(c.number, steps);
    }
    // The notice comes before the erase, so the number is still taken while it runs and stop
    // cannot see an empty map too early.
    mScript.closed(c.number);
    {
        std::lock_guard<std::mutex> guard(mLock);
        mConnections.erase(c.number);
    }
    mGone.notify_all();
}

// Steps are sent one by one under separate locks, so another thread's push can fall between two of
// them but not inside a frame. The first refusal gives up the rest; what went before stays sent.
bool game_transport::push(int aConnection, const peer_steps& aSteps)
{
    const std::shared_ptr<connection> c = find(aConnection);
    if (!c)
        return false;
    for (const peer_step& step : aSteps)
    {
        switch (step.kind)
        {
            case peer_step::send_frame:
                if (!send_bytes(*c, peer_frame_bytes(step.type, step.bytes)))
                    return false;
                break;
            case peer_step::send_raw:
                if (!send_bytes(*c, step.bytes))
                    return false;
                break;
            case peer_step::close_connection:
            {
                std::lock_guard<std::mutex> guard(c->lock);
                // With bytes still queued the drop is left to write_to; steps after this one are
                // ignored.
                c->close_after = true;
                if (c->queued() == 0)
                    drop(*c);
                return true;
            }
            default: break; // the servers' handlers send frames and close, nothing else
        }
    }
    return true;
}

// Lifts the silence limit alone; the half-frame and stalled-queue limits still apply. An unknown
// number does nothing.
void game_transport::settle(int aConnection)
{
    if (const std::shared_ptr<connection> c = find(aConnection))
        c->settled.store(true);
}
