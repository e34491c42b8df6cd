// Test helpers of the game server: a server on free loopback ports with its store in the
// test's work folder, and the request client run against one of its ports.
#pragma once

#include "libs/client/network/c_network_client_request.h"
#include "tools/gameserver/game_cards.h"
#include "tools/gameserver/game_server.h"
#include "tests/FrameLoop.h"

#include <doctest/doctest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

inline game_server_setup GameServerSetup(const std::string& aDatabase, bool aFresh)
{
    game_server_setup setup;
    setup.database = aDatabase;
    setup.fresh = aFresh;
    setup.quiet = true;
    std::string error;
    REQUIRE_MESSAGE(game_read_card_tables(KV_DATA_SOURCE_DIR "/gamedata/data", setup.cards, error), error);
    return setup;
}

// Calls aFrame every 2 ms until aDone holds or aTimeoutMs passes; whether it held.
inline bool RunUntil(const std::function<void()>& aFrame, const std::function<bool()>& aDone, int aTimeoutMs = 30000)
{
    return run_frames(aFrame, aDone, aTimeoutMs, 2);
}

// One request through the client as the screens send it (scrambled unless told, plain reply); the
// result code (0 or the reply's error, or the client's own code).
inline int GameRequest(c_network_client_request& aClient, int aPort, int aId, const std::string& aText,
                       bool aScrambled = true)
{
    aClient.set_server("127.0.0.1", aPort);
    aClient.set_request(aId, aText.c_str(), aScrambled, false);
    REQUIRE(aClient.start());
    REQUIRE(RunUntil([&] { aClient.update(); },
                     [&]
                     {
                         return aClient.get_state() == c_network_client_request::state_done ||
                                aClient.get_state() == c_network_client_request::state_failed;
                     }));
    return aClient.get_result_code();
}

#include "libs/network/network_frame.h"
#include "tests/peers/peer_script.h"
#include "tests/peers/peer_socket.h"

// A client that writes any bytes and reads whole frames, for what the game's clients
// never send.
class RawClient
{
public:
    explicit RawClient(int aPort)
    {
        peer_sockets_start();
        mSocket = peer_connect_loopback(aPort, 2000);
        REQUIRE(mSocket != 0);
    }
    ~RawClient() { Close(); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool SendBytes(const std::string& aBytes)
    {
        size_t done = 0;
        while (done < aBytes.size())
        {
            const int n = peer_send(mSocket, aBytes.data() + done, static_cast<int>(aBytes.size() - done));
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    bool Send(int aType, const std::string& aText, bool aScrambled = false)
    {
        return SendBytes(peer_frame_bytes(aType, aScrambled ? peer_scrambled(aText) : aText));
    }
    // The next frame; false on time-out or when the server closed the connection.
    bool Read(int& aType, std::string& aBody, int aTimeoutMs = 3000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(aTimeoutMs);
        for (;;)
        {
            int length = 0;
            if (network_frame_peek(mBuffer.data(), static_cast<int>(mBuffer.size()), &aType, &length) ==
                network_frame_complete)
            {
                aBody = mBuffer.substr(network_frame_header_size, static_cast<size_t>(length));
                mBuffer.erase(0, static_cast<size_t>(network_frame_header_size + length));
                return true;
            }
            if (std::chrono::steady_clock::now() >= end || !Fill(10))
                return false;
        }
    }
    // The body of the next frame of aType (others skipped); "" when none came.
    std::string ReadType(int aType, int aTimeoutMs = 3000)
    {
        int type = 0;
        std::string body;
        while (Read(type, body, aTimeoutMs))
            if (type == aType)
                return body;
        return std::string();
    }
    // Whether the server ends the connection within aTimeoutMs.
    bool ClosedByServer(int aTimeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(aTimeoutMs);
        while (std::chrono::steady_clock::now() < end)
            if (!Fill(10))
                return mEnded;
        return false;
    }
    void Close()
    {
        if (mSocket)
            peer_close(mSocket);
        mSocket = 0;
    }

private:
    // Reads what is there; false once the connection has ended.
    bool Fill(int aMs)
    {
        const int ready = peer_wait_readable(mSocket, aMs);
        if (ready == 0)
            return true;
        char chunk[8192];
        const int got = ready < 0 ? -1 : peer_receive(mSocket, chunk, sizeof(chunk));
        if (got <= 0)
        {
            mEnded = true;
            return false;
        }
        mBuffer.append(chunk, static_cast<size_t>(got));
        return true;
    }

    peer_socket mSocket = 0;
    std::string mBuffer;
    bool mEnded = false;
};
