#include "libs/match_engine/protocol/c_message_client_transport.h"

#include "libs/network/c_network_message_client.h"

bool c_message_client_transport::send(int type, const char* body, int length)
{
    return m_client && m_client->send(type, body, length);
}
