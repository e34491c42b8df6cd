/*
 * Holds one message body in a heap buffer it owns, with a time-out measured in ticks. set_body
 * fills the buffer up to its capacity, reserve enlarges it, and the getters read the current
 * length as text or as an integer.
 */
#include "libs/network/c_network_message.h"

#include "libs/network/network_frame.h"
#include "libs/network/network_scramble.h"

#include <cstdlib>
#include <cstring>

c_network_message::c_network_message(int aCapacity)
    : type(-1)
    , body(nullptr)
    , length(0)
    , in_use(0)
    , index(-1)
    , capacity(0)
    , timed_out(0)
    , timeout_ms(0)
    , start_tick(0)
{
    if (aCapacity > 0)
    {
        body = static_cast<char*>(std::malloc(static_cast<size_t>(aCapacity)));
        // When the allocation fails capacity stays 0, and set_body then stores nothing.
        if (body)
            capacity = aCapacity;
    }
}

c_network_message::~c_network_message()
{
    std::free(body);
    body = nullptr;
    capacity = 0;
}

void c_network_message::set_body(const char* aData, int aLength)
{
    if (aLength < 0)
        aLength = 0;
    // One byte always stays unused: with capacity 16, a length of 20 is cut to 15.
    if (aLength >= capacity)
        aLength = capacity > 0 ? capacity - 1 : 0;
    length = aLength;
    timed_out = 0;
    if (aLength != 0 && aData != nullptr)
        std::memcpy(body, aData, static_cast<size_t>(aLength));
}

bool c_network_message::has_timed_out(unsigned int aNowTick)
{
    if (timeout_ms == 0)
        return false;
    // Unsigned difference so that a wrap of the tick count does not matter.
    if (aNowTick - start_tick >= static_cast<unsigned int>(timeout_ms))
        timed_out = 1;
    // Once set, the flag persists until the next set_body, though a timeout_ms of 0 still yields
    // false above.
    return timed_out != 0;
}

QNVString c_network_message::get_text(bool aUnscramble)
{
    if (length <= 0 || body == nullptr)
        return QNVString();
    if (aUnscramble)
        scramble_text(body, length);
    return QNVString(body, length);
}

int c_network_message::get_int(int aDefault) const
{
    if (length < 4 || body == nullptr)
        return aDefault;
    return network_read_int32(body);
}

bool c_network_message::reserve(int aCapacity)
{
    if (aCapacity <= capacity)
        return true;
    // The result is held apart from body so that a failed realloc leaves the old buffer and
    // capacity in force.
    char* grown = static_cast<char*>(std::realloc(body, static_cast<size_t>(aCapacity)));
    if (grown == nullptr)
        return false;
    body = grown;
    capacity = aCapacity;
    return true;
}
