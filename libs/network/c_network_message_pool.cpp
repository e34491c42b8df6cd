/*
 * Recycles message records by index: mAll keeps each record at a fixed position until the pool is
 * destroyed, and mFree holds the positions ready for reuse. take draws on mFree before it
 * allocates, and give_back returns the position there.
 */
#include "libs/network/c_network_message_pool.h"

#include "libs/network/network_clock.h"

#include <cstdint>
#include <new>

c_network_message_pool::c_network_message_pool()
{
}

c_network_message_pool::~c_network_message_pool()
{
    // Records still in use are deleted too, so no pointer from take may be used after this.
    for (int i = 0; i < mAll.Count(); ++i)
        delete static_cast<c_network_message*>(mAll.Get(i));
    mAll.Clear();
    mFree.Clear();
}

c_network_message* c_network_message_pool::take(int aType, int aCapacity)
{
    c_network_message* message = nullptr;
    {
        std::lock_guard<std::mutex> guard(mLock);
        if (mFree.Count() > 0)
        {
            // The item is a number stored as a pointer; index 0 looks like null, so the branch
            // tests the count and not the item.
            int index = static_cast<int>(reinterpret_cast<intptr_t>(mFree.Get(0)));
            mFree.Delete(0, 1);
            message = static_cast<c_network_message*>(mAll.Get(index));
        }
        else
        {
            message = new (std::nothrow) c_network_message(aCapacity);
            if (message == nullptr)
                return nullptr;
            message->index = mAll.Add(message);
        }
    }
    message->type = aType;
    message->in_use = 1;
    message->timed_out = 0;
    message->timeout_ms = 0;
    message->start_tick = 0;
    message->length = 0;
    return message;
}

c_network_message* c_network_message_pool::take_timed(int aType, int aCapacity, int aTimeoutMs)
{
    c_network_message* message = take(aType, aCapacity);
    if (message)
    {
        message->timeout_ms = aTimeoutMs;
        message->start_tick = network_tick_count();
    }
    return message;
}

void c_network_message_pool::give_back(c_network_message* aMessage)
{
    if (aMessage == nullptr || !aMessage->in_use)
        return;
    // The fields are reset before the index is listed, because another thread may take the record
    // as soon as it is in mFree.
    aMessage->in_use = 0;
    aMessage->type = -1;
    aMessage->timed_out = 0;
    aMessage->timeout_ms = 0;
    std::lock_guard<std::mutex> guard(mLock);
    mFree.Add(reinterpret_cast<void*>(static_cast<intptr_t>(aMessage->index)));
}

int c_network_message_pool::count()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mAll.Count();
}

int c_network_message_pool::free_count()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mFree.Count();
}
