/*
 * Reads the steady clock, so changes to the system time do not shift the count.
 */
#include "network/network_clock.h"

#include <chrono>

unsigned int network_tick_count()
{
    using namespace std::chrono;
    return static_cast<unsigned int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
