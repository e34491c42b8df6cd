/*
 * Checks how eight stamp bytes become a 64-bit number, and how that number becomes an elapsed time
 * in milliseconds that is not negative. The first case calls the two functions directly. The
 * second passes a stored frame to a client's on_received and reads the result from the collected
 * list, so no connection is involved.
 */
#include <doctest/doctest.h>

#include "libs/foundation/platform/QNVClock.h"
#include "libs/network/c_network_message_client.h"
#include "libs/network/network_clock.h"

#include <fstream>
#include <iterator>
#include <vector>

TEST_CASE("clock stamps of every sign give a bounded elapsed time")
{
    // The last byte is the highest one: 0x80 there sets bit 63 alone.
    const char negativeHigh[8] = {0, 0, 0, 0, 0, 0, 0, static_cast<char>(0x80)};
    CHECK(network_read_clock_stamp(negativeHigh) == 0x8000000000000000ull);
    CHECK(network_clock_elapsed_ms(network_read_clock_stamp(negativeHigh)) == 0);

    const char allOnes[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    CHECK(network_read_clock_stamp(allOnes) == ~0ull);
    CHECK(network_clock_elapsed_ms(~0ull) == 0);

    // 0x92 is negative as a signed char, so widening it without a mask would fill the upper half
    // with ones.
    const char lowOnly[8] = {0x78, 0x56, 0x34, static_cast<char>(0x92), 0, 0, 0, 0};
    CHECK(network_read_clock_stamp(lowOnly) == 0x92345678ull);

    // A stamp after now is not ours; one of now has barely elapsed; the clock's start
    // gives at most INT_MAX.
    const long long now = QNVClockNow();
    CHECK(network_clock_elapsed_ms(static_cast<unsigned long long>(now) + 1000000000ull) == 0);
    const int recent = network_clock_elapsed_ms(static_cast<unsigned long long>(now));
    CHECK(recent >= 0);
    CHECK(recent < 60000);
    CHECK(network_clock_elapsed_ms(0) >= 0);
}

TEST_CASE("a clock frame with a negative high word is queued with 0 elapsed")
{
    std::ifstream file(KV_FUZZ_CORPUS "/frames/regression-clock-stamp-negative.bin", std::ios::binary);
    REQUIRE(file);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // 16 header bytes plus the 8 byte stamp.
    REQUIRE(bytes.size() == 24);

    c_network_message_client client;
    client.init(256);
    CHECK(client.on_received(bytes.data(), static_cast<int>(bytes.size())) == 24);
    c_network_message_list* list = client.collect();
    REQUIRE(list->count() == 1);
    CHECK(list->get(0)->type == c_network_message_client::type_clock);
    CHECK(list->get(0)->get_int(-1) == 0);
    client.release(1);
}
