#pragma once

// Helpers of the client tests: a scripted server on a free port of 127.0.0.1, and a loop
// that runs a client's frame until a condition holds.

#include "tests/peers/peer_server.h"

#include <doctest/doctest.h>

#include <chrono>
#include <functional>
#include <thread>

struct running_peer
{
    explicit running_peer(const peer_script& aScript)
        : server(aScript)
    {
        REQUIRE(server.start(0, 20000));
        REQUIRE(server.port() != 0);
    }
    peer_server server;
};

// Calls aFrame every 5 ms until aDone holds or aTimeoutMs passes; whether it held.
inline bool run_frames(const std::function<void()>& aFrame, const std::function<bool()>& aDone,
                       int aTimeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(aTimeoutMs);
    for (;;)
    {
        aFrame();
        if (aDone())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A port on which nobody listens: taken from the system, then given back.
inline int closed_port()
{
    peer_server server{peer_script()};
    REQUIRE(server.start(0, 1000));
    const int port = server.port();
    server.stop();
    return port;
}
