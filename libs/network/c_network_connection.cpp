#include "libs/network/c_network_connection.h"

#include "libs/network/network_clock.h"

#include <cstring>

namespace
{
const int level_ipproto_tcp = 6;    // IPPROTO_TCP
const int option_tcp_nodelay = 1;   // TCP_NODELAY
const int code_would_block = 10035; // WSAEWOULDBLOCK
const int default_send_timeout_ms = 5000;
}

c_network_connection::c_network_connection()
    : mOwner(nullptr)
    , mPort(0)
    , mNoNodelay(false)
    , mOpen(false)
    , mConnecting(false)
    , mStop(false)
    , mSendTimeoutMs(default_send_timeout_ms)
    , mSendWaits(0)
    , mLastError(0)
{
    set_object_name("c_network_connection");
}

c_network_connection::~c_network_connection()
{
    // A receive thread that outlived its connection object would write into freed memory:
    // stop it and wait for it even when the owner forgot to release.
    mOwner.store(nullptr);
    mStop.store(true);
    close(0);
    join_thread();
}

int c_network_connection::init(c_network_iconnection* aOwner)
{
    mOwner.store(aOwner);
    set_initialized();
    return 0;
}

bool c_network_connection::connect(const QNVString& aHost, int aPort, bool aNoNodelay)
{
    if (mOpen.load() || mConnecting.load())
        return false;
    // The earlier thread has closed its socket and has ended or is ending.
    join_thread();
    mHost = aHost;
    mPort = aPort;
    mNoNodelay = aNoNodelay;
    mStop.store(false);
    {
        std::lock_guard<std::mutex> guard(mLock);
        mLastError = 0;
    }
    mConnecting.store(true);
    if (!mThread.Start([this] { receive_loop(); }))
    {
        mConnecting.store(false);
        return false;
    }
    return true;
}

bool c_network_connection::send(const char* aData, int aLength)
{
    if (!mOpen.load())
        return false;
    if (aData == nullptr || aLength <= 0)
        return aLength == 0;
    int done = 0;
    int idle_rounds = 0;
    unsigned int start = network_tick_count();
    while (done < aLength)
    {
        int sent = 0;
        int code;
        {
            std::lock_guard<std::mutex> guard(mLock);
            if (!mOpen.load())
                return false; // closed meanwhile; the close recorded its own reason
            code = mSocket.Send(aData + done, aLength - done, sent);
        }
        if (code == 0 && sent > 0)
        {
            done += sent;
            idle_rounds = 0;
            continue;
        }
        if (code != 0 && code != code_would_block)
        {
            close(code);
            return false;
        }
        // The socket's send buffer is full: wait for the peer to read, within the bound.
        if (idle_rounds == 0)
            ++mSendWaits;
        if (network_tick_count() - start >= static_cast<unsigned int>(mSendTimeoutMs))
        {
            close(error_send_failed);
            return false;
        }
        if (++idle_rounds < 64)
            KvPlatform::YieldThread();
        else
            KvPlatform::SleepMs(1);
    }
    return true;
}

bool c_network_connection::close(int aError)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mOpen.load())
    {
        mLastError = aError;
        mOpen.store(false);
        mSocket.Close();
    }
    return true;
}

int c_network_connection::release(int aForce)
{
    if (!aForce && !is_initialized())
        return 0;
    mOwner.store(nullptr);
    mStop.store(true);
    close(0);
    join_thread();
    set_uninitialized();
    return 1;
}

void c_network_connection::wait_closed()
{
    if (!mOpen.load() && !mConnecting.load())
        join_thread();
}

int c_network_connection::last_error()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mLastError;
}

void c_network_connection::join_thread()
{
    // Released from inside an owner callback, the join lets the thread end by itself.
    mThread.Join();
}

void c_network_connection::receive_loop()
{
    int result = mSocket.Connect(mHost.c_str(), mPort, QNVSocket::QNV_SOCKET_TCP);
    bool stopped = false;
    {
        std::lock_guard<std::mutex> guard(mLock);
        if (result == 0)
        {
            if (mStop.load())
            {
                // Released while connecting: end without a word.
                mSocket.Close();
                stopped = true;
            }
            else
                mOpen.store(true);
        }
        mConnecting.store(false);
    }
    if (stopped)
        return;
    c_network_iconnection* owner = mOwner.load();
    if (owner)
        owner->on_connected(result);
    if (result != 0)
        return;

    {
        std::lock_guard<std::mutex> guard(mLock);
        if (mOpen.load())
        {
            mSocket.SetBlocking(false);
            if (!mNoNodelay)
                mSocket.SetOption(level_ipproto_tcp, option_tcp_nodelay, 1);
        }
    }

    int fill = 0;
    int code = 0;
    for (;;)
    {
        // A bounded wait: a close from another thread between this read of the socket and the
        // wait would leave an endless wait on a handle that may already name another socket.
        code = mSocket.WaitReadable(1);
        if (code == QNVSocket::QNV_SOCKET_TIMED_OUT)
        {
            if (!mOpen.load())
            {
                code = 0;
                break;
            }
            continue;
        }
        if (code != 0)
            break;
        int received = 0;
        {
            std::lock_guard<std::mutex> guard(mLock);
            code = mSocket.Receive(mBuffer + fill, network_receive_buffer_size - fill, received);
        }
        if (code != 0)
            break;
        owner = mOwner.load();
        if (owner == nullptr)
        {
            fill = 0;
            continue;
        }
        int total = fill + received;
        int consumed = owner->on_received(mBuffer, total);
        if (consumed < 0 || consumed > total)
            consumed = total; // an owner that misreports must not move memory out of range
        if (consumed > 0)
        {
            std::memmove(mBuffer, mBuffer + consumed, static_cast<size_t>(total - consumed));
            fill = total - consumed;
        }
        else
            fill = total;
        if (!mOpen.load())
            break; // closed by the owner or the main thread
    }
    close(code);
    int error = last_error();
    owner = mOwner.load();
    if (owner)
    {
        if (error != 0)
            owner->on_error(error);
        else
            owner->on_closed();
    }
}
