#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/network/c_network_message.h"

#include <mutex>

// Owns every message record of one message client and hands them out again: a record
// given back goes on the free-index list and is reused, so that after the first messages
// nothing is allocated per message. The lock covers only the two lists; a record's other
// fields belong to whichever thread has just taken or is giving back the record.
class c_network_message_pool
{
public:
    c_network_message_pool();
    ~c_network_message_pool();
    c_network_message_pool(const c_network_message_pool&) = delete;
    c_network_message_pool& operator=(const c_network_message_pool&) = delete;

    // A free record (which keeps the capacity it was created with) or a new one of
    // aCapacity bytes; type set, in use, no body, no time-out. Null only when out of memory.
    c_network_message* take(int aType, int aCapacity);
    // take, with a time-out that starts now.
    c_network_message* take_timed(int aType, int aCapacity, int aTimeoutMs);
    // Marks the record free and puts it on the free-index list. Records that are not in
    // use (already given back) are ignored, so that one record is never handed out twice.
    void give_back(c_network_message* aMessage);

    int count();      // records created
    int free_count(); // records on the free-index list

private:
    std::mutex mLock;
    QNVList mAll;  // c_network_message*, owned
    QNVList mFree; // indices into mAll, stored as the items
};
