// Throughput and round trip of the message client through the scripted server on
// loopback: every frame goes to the server and is echoed back.
//   - 100,000 small messages (32-byte bodies) and 1,000 messages of 32 KB: messages per
//     second and MB/s (both directions counted once: bytes of bodies sent);
//   - 2,000 request/reply pairs, one at a time: median and 99th-percentile round trip.

#include "libs/network/c_network_message_client.h"
#include "tests/peers/peer_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace
{
typedef std::chrono::steady_clock clock_type;

double seconds_since(clock_type::time_point aStart)
{
    return std::chrono::duration<double>(clock_type::now() - aStart).count();
}

// Collects until aWanted echoes of aType arrived; false on loss or after 120 s.
bool drain(c_network_message_client& aClient, int aType, long long& aGot, long long aWanted)
{
    auto start = clock_type::now();
    while (aGot < aWanted)
    {
        c_network_message_list* list = aClient.collect();
        for (int i = 0; i < list->count(); ++i)
        {
            int type = list->get(i)->type;
            if (type == aType)
                ++aGot;
            else if (type == c_network_message_client::type_lost)
                return false;
        }
        if (list->count() == 0)
        {
            if (seconds_since(start) > 120)
                return false;
            std::this_thread::yield();
        }
    }
    return true;
}

bool stream(c_network_message_client& aClient, const char* aName, int aCount, int aSize)
{
    std::string body(static_cast<size_t>(aSize), 'k');
    long long got = 0;
    auto start = clock_type::now();
    for (int i = 0; i < aCount; ++i)
    {
        if (!aClient.send(5, body.data(), aSize))
        {
            std::printf("%s: send %d failed\n", aName, i);
            return false;
        }
        // Read what already came back now and then, so that neither side stalls.
        if ((i & 63) == 63)
            drain(aClient, 5, got, got);
    }
    if (!drain(aClient, 5, got, aCount))
    {
        std::printf("%s: only %lld of %d echoes\n", aName, got, aCount);
        return false;
    }
    double s = seconds_since(start);
    double mb = static_cast<double>(aCount) * aSize / (1024.0 * 1024.0);
    std::printf("%-22s %8d messages  %8.3f s  %10.0f messages/s  %8.2f MB/s\n", aName, aCount, s, aCount / s,
                mb / s);
    return true;
}

bool round_trips(c_network_message_client& aClient, int aCount)
{
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(aCount));
    for (int i = 0; i < aCount; ++i)
    {
        auto start = clock_type::now();
        if (!aClient.send_request(7, "ping=1;", 7, 5000, 7))
            return false;
        bool answered = false;
        while (!answered)
        {
            c_network_message_list* list = aClient.collect();
            for (int k = 0; k < list->count(); ++k)
                if (list->get(k)->type == 7)
                    answered = !list->get(k)->timed_out || (std::printf("request timed out\n"), false);
            if (!answered)
                std::this_thread::yield();
        }
        ms.push_back(seconds_since(start) * 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-22s %8d pairs     median %.3f ms  p99 %.3f ms\n", "request/reply", aCount,
                ms[ms.size() / 2], ms[ms.size() * 99 / 100]);
    return true;
}
}

int main()
{
    peer_script script;
    script.otherwise({peer_step::echo()});
    peer_server server(script);
    if (server.start_in_range(47400, 50, 600000) == 0)
    {
        std::printf("no free port for the server\n");
        return 1;
    }
    c_network_message_client client;
    client.init(8192); // records grow for the large bodies
    if (!client.connect("127.0.0.1", server.port(), false))
        return 1;
    long long connected = 0;
    if (!drain(client, c_network_message_client::type_connected, connected, 1) || !client.is_connected())
    {
        std::printf("connect failed\n");
        return 1;
    }
    bool ok = stream(client, "small (32 B)", 100000, 32) && stream(client, "large (32 KB)", 1000, 32767) &&
              round_trips(client, 2000);
    client.release(0);
    server.stop();
    return ok ? 0 : 1;
}
