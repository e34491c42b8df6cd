#pragma once

#include "libs/foundation/platform/PlatformThread.h"
#include "libs/foundation/platform/QNVSocket.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/network/c_network_iconnection.h"
#include "libs/network/network_debug_base.h"
#include "libs/network/network_frame.h"

#include <atomic>
#include <mutex>

// One TCP connection to a game server with its own receive thread. The thread connects
// (blocking), reports the result to the owner, then waits for data and hands every
// unconsumed byte of its 49152-byte buffer to the owner's on_received. close records the
// first reason; the thread reports on_closed (local close, code 0) or on_error (the code).
class c_network_connection : public network_debug_base
{
public:
    // Codes recorded by close besides the socket's own.
    static constexpr int error_peer_closed = 3; // zero bytes received
    static constexpr int error_send_failed = 4; // a send could not complete in time
    // The owner found a frame it cannot accept (a length the buffer can never hold, a
    // short clock stamp): closed early, reported as a frame that never fits (3).
    static constexpr int error_bad_frame = 3;

    c_network_connection();
    ~c_network_connection();
    c_network_connection(const c_network_connection&) = delete;
    c_network_connection& operator=(const c_network_connection&) = delete;

    int init(c_network_iconnection* aOwner);
    // Starts a connection attempt on a new receive thread. false while the socket is open,
    // while an earlier attempt is still running, or when the thread cannot be created.
    bool connect(const QNVString& aHost, int aPort, bool aNoNodelay);
    // Sends every byte. A send that would block waits (up to the send time-out) and goes
    // on; when it cannot complete the connection is closed with error_send_failed.
    bool send(const char* aData, int aLength);
    // Closes the socket if it is open, recording aError; always true.
    bool close(int aError);
    // Forgets the owner, closes with 0 and waits until the receive thread has ended.
    int release(int aForce);
    // Once the socket is closed (by either side), waits until the receive thread has ended
    // and made its last report; returns at once while the socket is open or an attempt runs.
    void wait_closed();

    // The code recorded by the close that closed the open socket.
    int last_error();
    bool is_open() const { return mOpen.load(); }
    // How long a send may wait for a socket that would block (milliseconds).
    void set_send_timeout(int aMs) { mSendTimeoutMs = aMs; }
    // How many sends had to wait for the socket so far.
    int get_send_waits() const { return mSendWaits.load(); }

private:
    void receive_loop();
    void join_thread();

    std::mutex mLock; // orders close, send and receive calls
    QNVSocket mSocket;
    std::atomic<c_network_iconnection*> mOwner;
    QNVString mHost;
    int mPort;
    bool mNoNodelay;
    KvPlatform::Thread mThread;
    std::atomic<bool> mOpen;       // socket connected
    std::atomic<bool> mConnecting; // an attempt is running on the thread
    std::atomic<bool> mStop;       // release asked the thread to end
    int mSendTimeoutMs;
    std::atomic<int> mSendWaits;
    char mBuffer[network_receive_buffer_size];
    int mLastError;
};
