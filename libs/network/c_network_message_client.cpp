#include "libs/network/c_network_message_client.h"

#include "libs/network/network_clock.h"

#include <cstring>
#include <vector>

namespace
{
const int init_result = 0; // success, in every program
const int default_message_capacity = 8192;
const int clock_stamp_size = 8;
}

c_network_message_client::c_network_message_client()
    : mConnected(false)
    , mAttempting(false)
    , mMessageCapacity(default_message_capacity)
    , mFill(0)
{
    set_object_name("c_network_message_client");
    mLists[0].set_pool(&mPool);
    mLists[1].set_pool(&mPool);
}

c_network_message_client::~c_network_message_client()
{
    release(0);
    // Whatever happened before, no receive thread may outlive the lists and the pool.
    mConnection.release(1);
    std::lock_guard<std::mutex> guard(mLock);
    pending_clear();
}

int c_network_message_client::init(int aMessageCapacity)
{
    mConnection.init(this);
    mMessageCapacity = aMessageCapacity;
    set_initialized();
    return init_result;
}

int c_network_message_client::release(int aForce)
{
    if (!aForce && !is_initialized())
        return 0;
    mConnection.release(1);
    mConnected.store(false);
    mAttempting.store(false); // an attempt ended by the release reports nothing
    {
        std::lock_guard<std::mutex> guard(mLock);
        discard_all();
    }
    set_uninitialized();
    return 1;
}

bool c_network_message_client::connect(const QNVString& aHost, int aPort, bool aNoNodelay)
{
    // A connection that is closed but has not reported its end yet does so from its thread
    // in a moment: wait for that report instead of refusing (the report is discarded below).
    if (mConnected.load() && !mConnection.is_open())
        mConnection.wait_closed();
    // An attempt whose result is not queued yet would put that old result behind the
    // discarding below, into the new connection's messages.
    if (mConnected.load() || mAttempting.load())
        return false;
    {
        std::lock_guard<std::mutex> guard(mLock);
        discard_all();
    }
    mAttempting.store(true); // before the thread starts: it may report at once
    if (mConnection.connect(aHost, aPort, aNoNodelay))
        return true;
    mAttempting.store(false);
    return false;
}

bool c_network_message_client::disconnect()
{
    if (!mConnection.is_open())
        return false;
    return mConnection.close(0);
}

bool c_network_message_client::send(int aType, const char* aBody, int aLength)
{
    if (!mConnected.load())
        return false;
    if (aLength < 0 || aLength > network_frame_max_body || (aLength > 0 && aBody == nullptr))
        return false;
    network_frame_write_header(mSendBuffer, aType, aLength);
    if (aLength > 0)
        std::memcpy(mSendBuffer + network_frame_header_size, aBody, static_cast<size_t>(aLength));
    return mConnection.send(mSendBuffer, network_frame_header_size + aLength);
}

bool c_network_message_client::send_request(int aType, const char* aBody, int aLength, int aTimeoutMs,
                                            int aReplyType)
{
    if (aReplyType == -1)
        aReplyType = aType;
    c_network_message* pending;
    {
        std::lock_guard<std::mutex> guard(mLock);
        pending = mPool.take_timed(aReplyType, mMessageCapacity, aTimeoutMs);
        if (pending == nullptr)
            return false;
        mPending.Insert(aReplyType, pending);
    }
    if (send(aType, aBody, aLength))
        return true;
    std::lock_guard<std::mutex> guard(mLock);
    // A connection loss may have discarded the entry meanwhile; then the record is no
    // longer ours to give back.
    if (pending_remove(pending))
        mPool.give_back(pending);
    return false;
}

c_network_message_list* c_network_message_client::collect()
{
    unsigned int now = network_tick_count();
    std::lock_guard<std::mutex> guard(mLock);
    pending_expire(now, mLists[mFill]);
    int filled = mFill;
    mFill = 1 - mFill;
    mLists[mFill].clear();
    return &mLists[filled];
}

int c_network_message_client::get_pending_count()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mPending.Count();
}

void c_network_message_client::on_connected(int aError)
{
    char body[4];
    network_write_int32(body, aError);
    std::lock_guard<std::mutex> guard(mLock);
    queue_message(type_connected, body, 4);
    mConnected.store(aError == 0);
    mAttempting.store(false);
}

void c_network_message_client::on_closed()
{
    std::lock_guard<std::mutex> guard(mLock);
    discard_filling_and_pending();
    queue_message(type_closed, nullptr, 0);
    // Cleared last: once the main thread sees "not connected", the event is queued.
    mConnected.store(false);
}

void c_network_message_client::on_error(int aError)
{
    char body[4];
    network_write_int32(body, aError);
    std::lock_guard<std::mutex> guard(mLock);
    discard_filling_and_pending();
    queue_message(type_lost, body, 4);
    mConnected.store(false);
}

int c_network_message_client::on_received(char* aData, int aLength)
{
    int consumed = 0;
    bool bad = false;
    {
        std::lock_guard<std::mutex> guard(mLock);
        for (;;)
        {
            int type = 0;
            int length = 0;
            network_frame_state state =
                network_frame_peek(aData + consumed, aLength - consumed, &type, &length);
            if (state == network_frame_incomplete)
                break;
            // A length that can never fit, or a clock frame too short for its stamp, ends
            // the connection: nothing after it can be framed reliably.
            if (state == network_frame_bad_length || (type == type_clock && length < clock_stamp_size))
            {
                bad = true;
                break;
            }
            queue_message(type, aData + consumed + network_frame_header_size, length);
            consumed += network_frame_header_size + length;
        }
    }
    if (bad)
        mConnection.close(c_network_connection::error_bad_frame);
    return consumed;
}

void c_network_message_client::queue_message(int aType, const char* aBody, int aLength)
{
    c_network_message* message = pending_take(aType);
    if (message == nullptr)
        message = mPool.take(aType, mMessageCapacity);
    if (message == nullptr)
        return;
    char elapsed[4];
    if (aType == type_clock && aLength >= clock_stamp_size)
    {
        network_write_int32(elapsed, network_clock_elapsed_ms(network_read_clock_stamp(aBody)));
        aBody = elapsed;
        aLength = 4;
    }
    // A body larger than the record would be cut silently: grow the record instead.
    if (aLength >= message->capacity)
        message->reserve(aLength + 1);
    message->set_body(aBody, aLength);
    mLists[mFill].add(message);
}

void c_network_message_client::discard_all()
{
    mLists[0].clear();
    mLists[1].clear();
    pending_clear();
}

void c_network_message_client::discard_filling_and_pending()
{
    mLists[mFill].clear();
    pending_clear();
}

// The pending table. Its storage removes only the earliest entry of a key, so removing
// one particular entry takes out every entry of that key and puts the others back in
// their order.

void c_network_message_client::pending_clear()
{
    for (pending_table::Node* node = mPending.First(); node; node = node->Next)
        mPool.give_back(static_cast<c_network_message*>(node->Value));
    mPending.Clear();
}

c_network_message* c_network_message_client::pending_take(int aType)
{
    pending_table::Node* node = mPending.Find(aType);
    if (node == nullptr)
        return nullptr;
    c_network_message* message = static_cast<c_network_message*>(node->Value);
    mPending.Remove(aType);
    return message;
}

bool c_network_message_client::pending_remove(c_network_message* aMessage)
{
    int key = aMessage->type;
    pending_table::Node* node = mPending.Find(key);
    std::vector<void*> keep;
    bool found = false;
    for (; node && node->Key == key; node = node->Next)
    {
        if (node->Value == aMessage)
            found = true;
        else
            keep.push_back(node->Value);
    }
    if (!found)
        return false;
    while (mPending.Remove(key))
    {
    }
    for (void* value : keep)
        mPending.Insert(key, value);
    return true;
}

void c_network_message_client::pending_expire(unsigned int aNowTick, c_network_message_list& aList)
{
    pending_table::Node* node = mPending.First();
    while (node)
    {
        int key = node->Key;
        bool any = false;
        pending_table::Node* end = node;
        for (; end && end->Key == key; end = end->Next)
            if (static_cast<c_network_message*>(end->Value)->has_timed_out(aNowTick))
                any = true;
        if (!any)
        {
            node = end;
            continue;
        }
        std::vector<void*> keep;
        for (pending_table::Node* n = node; n != end; n = n->Next)
        {
            c_network_message* message = static_cast<c_network_message*>(n->Value);
            if (message->timed_out)
            {
                message->length = 0;
                aList.add(message);
            }
            else
                keep.push_back(message);
        }
        int next_key = 0;
        bool has_next = end != nullptr;
        if (has_next)
            next_key = end->Key;
        while (mPending.Remove(key))
        {
        }
        for (void* value : keep)
            mPending.Insert(key, value);
        if (!has_next)
            break;
        // The tree may have been rebuilt: find the next key again.
        node = mPending.Find(next_key);
    }
}
