/*
 * Sent bytes are copied into a queue, then handed over in sending order.
 */
#include "libs/match_engine/sim/fb_relay_transport.h"

#include "libs/match_engine/protocol/c_game_network.h"

bool fb_relay_transport::send(int type, const char* body, int length)
{
    if (length < 0)
        return false;
    queue.push_back({type, std::string(body, static_cast<std::size_t>(length))});
    return true;
}

void fb_deliver(fb_relay_transport& from, c_game_network& to)
{
    // Swapping first keeps the loop valid: messages queued during delivery wait for the next call.
    std::vector<fb_relayed_message> messages;
    messages.swap(from.queue);
    for (const fb_relayed_message& m : messages)
        to.receive_message(m.type, m.body.data(), static_cast<int>(m.body.size()));
}
