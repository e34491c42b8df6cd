#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/network/c_network_message.h"

class c_network_message_pool;

// A list of message records (not owned) bound to the pool that clear gives them back to.
class c_network_message_list
{
public:
    c_network_message_list();
    c_network_message_list(const c_network_message_list&) = delete;
    c_network_message_list& operator=(const c_network_message_list&) = delete;

    void set_pool(c_network_message_pool* aPool);
    void add(c_network_message* aMessage);
    // The record at aIndex, null outside 0 .. count - 1.
    c_network_message* get(int aIndex) const;
    int count() const;
    // Gives every record back to the pool and empties the list.
    void clear();

private:
    QNVList mItems;
    c_network_message_pool* mPool;
};
