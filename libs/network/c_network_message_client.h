#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/tables/TQNVStorage.h"
#include "libs/network/c_network_connection.h"
#include "libs/network/c_network_iconnection.h"
#include "libs/network/c_network_message.h"
#include "libs/network/c_network_message_list.h"
#include "libs/network/c_network_message_pool.h"
#include "libs/network/network_debug_base.h"
#include "libs/network/network_frame.h"

#include <atomic>
#include <mutex>

// Turns one connection into a stream of typed messages: frames outgoing messages, cuts
// incoming bytes into messages on the receive thread, turns connection events into
// messages, matches replies to pending requests or lets them expire, and hands everything
// to the main thread once per frame through a double-buffered message list.
class c_network_message_client : public c_network_iconnection, public network_debug_base
{
public:
    // Types of the connection events queued besides the received frames.
    static constexpr int type_connected = -100; // int32 result: 0 or the socket error
    static constexpr int type_closed = -101;    // closed locally, receive thread ended
    static constexpr int type_lost = -102;      // int32 code: 3 peer closed, 4 send failed, ...
    static constexpr int type_clock = -103;     // int32 milliseconds since the frame's clock stamp

    c_network_message_client();
    ~c_network_message_client();
    c_network_message_client(const c_network_message_client&) = delete;
    c_network_message_client& operator=(const c_network_message_client&) = delete;

    // Makes this client the owner of its connection and sets the body capacity of the
    // records it takes; answers 0 (success) in every program.
    int init(int aMessageCapacity);
    // Closes the connection, waits for its thread, drops every message and pending request.
    int release(int aForce);
    // Drops what is queued and pending, then starts a connection; the outcome arrives as
    // message -100. false while connected or while an attempt has not yet queued its -100;
    // a connection closed but still reporting its end is waited for.
    bool connect(const QNVString& aHost, int aPort, bool aNoNodelay);
    // Closes the connection with 0; -101 follows once the receive thread has ended.
    bool disconnect();
    // One frame of this type; false when not connected or the body is longer than 32767.
    bool send(int aType, const char* aBody, int aLength);
    // Registers a pending entry for aReplyType (-1: the request's own type) that expires
    // after aTimeoutMs (0: never), then sends.
    bool send_request(int aType, const char* aBody, int aLength, int aTimeoutMs, int aReplyType = -1);
    // This frame's messages; they stay valid until the next collect. Main thread only.
    c_network_message_list* collect();

    bool is_connected() const { return mConnected.load(); }
    int get_message_capacity() const { return mMessageCapacity; }
    int get_pending_count();
    c_network_connection& get_connection() { return mConnection; }

    // Receive-thread side (c_network_iconnection).
    void on_connected(int aError) override;
    void on_closed() override;
    void on_error(int aError) override;
    int on_received(char* aData, int aLength) override;

private:
    typedef TQNVStorage<int, void*> pending_table;

    void queue_message(int aType, const char* aBody, int aLength);
    void queue_event(int aType, const char* aBody, int aLength);
    void discard_all();
    void discard_filling_and_pending();
    void pending_clear();
    c_network_message* pending_take(int aType);
    bool pending_remove(c_network_message* aMessage);
    void pending_expire(unsigned int aNowTick, c_network_message_list& aList);

    c_network_connection mConnection;
    std::mutex mLock; // the lists, the fill index and the pending table
    std::atomic<bool> mConnected;
    std::atomic<bool> mAttempting; // from connect until the attempt's -100 is queued
    char mSendBuffer[network_frame_header_size + network_frame_max_body];
    c_network_message_pool mPool;
    int mMessageCapacity;
    c_network_message_list mLists[2];
    int mFill;
    pending_table mPending;
};
