#include "Sources/Client/Engines/Football/protocol/c_message_client_transport.h"

#include "network/c_network_message_client.h"

bool c_message_client_transport::send(int type, const char* body, int length)
{
    return m_client && m_client->send(type, body, length);
}
