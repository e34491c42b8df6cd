#pragma once

// Helpers of the client tests: a scripted server on a free port of 127.0.0.1, and a loop
// that runs a client's frame until a condition holds.

#include "tests/peers/peer_server.h"
#include "tests/FrameLoop.h"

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

// A port on which nobody listens: taken from the system, then given back.
inline int closed_port()
{
    peer_server server{peer_script()};
    REQUIRE(server.start(0, 1000));
    const int port = server.port();
    server.stop();
    return port;
}
