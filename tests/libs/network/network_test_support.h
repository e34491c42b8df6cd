#pragma once

// Helpers of the network tests: copies of collected messages (records are recycled by the
// next collect) and a loop that collects until a condition holds or time runs out.

#include "libs/network/c_network_message_client.h"
#include "tests/peers/peer_server.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct seen_message
{
    int type;
    bool timed_out;
    std::string body;
    int value; // the body's leading int32, or -1
};

typedef std::vector<seen_message> seen_list;

// Collects every 10 ms into aSeen until aUntil holds or aTimeoutMs passes; true when it held.
inline bool pump(c_network_message_client& aClient, seen_list& aSeen, int aTimeoutMs,
                 const std::function<bool(const seen_list&)>& aUntil)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(aTimeoutMs);
    for (;;)
    {
        c_network_message_list* list = aClient.collect();
        for (int i = 0; i < list->count(); ++i)
        {
            c_network_message* m = list->get(i);
            seen_list::value_type s;
            s.type = m->type;
            s.timed_out = m->timed_out != 0;
            s.body.assign(m->body, static_cast<size_t>(m->length));
            s.value = m->get_int(-1);
            aSeen.push_back(s);
        }
        if (aUntil(aSeen))
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Condition: a message of this type has been seen.
inline std::function<bool(const seen_list&)> has_type(int aType)
{
    return [aType](const seen_list& aSeen)
    {
        for (const seen_message& m : aSeen)
            if (m.type == aType)
                return true;
        return false;
    };
}

inline std::function<bool(const seen_list&)> has_count(size_t aCount)
{
    return [aCount](const seen_list& aSeen) { return aSeen.size() >= aCount; };
}

// The types seen, as text for readable checks: "-100 7 8".
inline std::string types_of(const seen_list& aSeen)
{
    std::string out;
    for (const seen_message& m : aSeen)
        out += (out.empty() ? "" : " ") + std::to_string(m.type);
    return out;
}

// A client connected to the server: -100 with 0 already collected.
inline bool connect_client(c_network_message_client& aClient, peer_server& aServer, seen_list& aSeen)
{
    const int accepted = aServer.accepted();
    if (!aClient.connect("127.0.0.1", aServer.port(), false))
        return false;
    if (!pump(aClient, aSeen, 3000, has_type(c_network_message_client::type_connected)))
        return false;
    for (const seen_message& m : aSeen)
        if (m.type == c_network_message_client::type_connected)
            // The client's connect can end before the server's accept has taken the connection:
            // what the test pushes to it then needs it there.
            return m.value == 0 && aServer.wait_accepted(accepted + 1, 10000);
    return false;
}
