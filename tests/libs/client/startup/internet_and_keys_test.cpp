/*
 * Checks a TCP probe that has a time limit against a real loopback listener, and key reading
 * through a replaceable state source. HeldKeys answers in place of the keyboard from g_held, which
 * has to be set before each key call.
 */
#include "libs/client/startup/xni_internet_check.h"
#include "libs/client/startup/xni_keys.h"
#include "libs/foundation/platform/PlatformSockets.h"

#include <doctest/doctest.h>

#include <chrono>
#include <set>

TEST_CASE("internet check: a listening port answers yes, a closed one no within the bound")
{
    KvPlatform::SocketsStartup();
    int port = 0;
    uintptr_t listener = 0;
    REQUIRE(KvPlatform::SocketListenLoopback(port, 4, listener) == 0);
    CHECK(xni_probe_tcp("127.0.0.1", port, 2000));
    KvPlatform::SocketClose(listener);

    auto start = std::chrono::steady_clock::now();
    CHECK_FALSE(xni_probe_tcp("127.0.0.1", port, 2000));
    // The 2000 ms limit plus 500 ms of slack.
    CHECK(std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2500));
    CHECK_FALSE(xni_probe_tcp("0.0.0.0", port, 2000));
    KvPlatform::SocketsCleanup();
}

namespace
{
std::set<int> g_held;
int g_polls_until_release = 0;

bool HeldKeys(int key)
{
    // Starting from 5, four polls of K report it held; the fifth erases it and reports it up,
    // which ends the wait.
    if (key == 'K' && g_held.count(key) && --g_polls_until_release <= 0)
        g_held.erase(key);
    return g_held.count(key) != 0;
}
} // namespace

TEST_CASE("keys: the Shift bit asks for Shift held, its absence for Shift up")
{
    const xni_key_state_source source = HeldKeys;
    // 0x141 is the Shift bit 0x100 plus key 0x41, and 0x10 is the Shift key itself. Holding both
    // therefore answers 1 for 0x141 but 0 for plain 0x41.
    const struct
    {
        std::set<int> held;
        int key;
        int down;
    } cases[] = {
        {{0x10, 0x41}, 0x141, 1}, {{0x41}, 0x141, 0},      {{0x10}, 0x141, 0},
        {{0x41}, 0x41, 1},        {{0x10, 0x41}, 0x41, 0}, {{}, 0x41, 0},
    };
    for (const auto& c : cases)
    {
        CAPTURE(c.key);
        CAPTURE(c.held.size());
        g_held = c.held;
        CHECK(xni_key_down(c.key, source) == c.down);
        CHECK(xni_key_wait_release(c.key, 0, source) == c.down);
    }

    g_held = {};
    CHECK(xni_key_wait_release('K', 1, source) == 0);
    g_held = {'K'};
    g_polls_until_release = 5;
    CHECK(xni_key_wait_release('K', 1, source) == 1);
    CHECK(g_held.empty());
}
