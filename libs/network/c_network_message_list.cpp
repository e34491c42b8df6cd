/*
 * Holds message records in the order they were added, without owning them; it takes no lock
 * itself, so its callers must keep two threads from changing it at once.
 */
#include "libs/network/c_network_message_list.h"

#include "libs/network/c_network_message_pool.h"

c_network_message_list::c_network_message_list()
    : mPool(nullptr)
{
}

void c_network_message_list::set_pool(c_network_message_pool* aPool)
{
    mPool = aPool;
}

void c_network_message_list::add(c_network_message* aMessage)
{
    if (aMessage)
        mItems.Add(aMessage);
}

c_network_message* c_network_message_list::get(int aIndex) const
{
    if (aIndex < 0 || aIndex >= mItems.Count())
        return nullptr;
    return static_cast<c_network_message*>(mItems.Get(aIndex));
}

int c_network_message_list::count() const
{
    return mItems.Count();
}

void c_network_message_list::clear()
{
    // With no pool set, the records would leave the list without becoming free for reuse.
    if (mPool)
        for (int i = 0; i < mItems.Count(); ++i)
            mPool->give_back(static_cast<c_network_message*>(mItems.Get(i)));
    mItems.Clear();
}
