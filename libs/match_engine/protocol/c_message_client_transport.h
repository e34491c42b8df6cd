// The in-match network's transport over the lobby connection's message client.
#pragma once

#include "libs/match_engine/protocol/fb_match_transport.h"

class c_network_message_client;

class c_message_client_transport : public fb_match_transport
{
public:
    explicit c_message_client_transport(c_network_message_client* client)
        : m_client(client)
    {
    }
    bool send(int type, const char* body, int length) override;

private:
    c_network_message_client* m_client;
};
