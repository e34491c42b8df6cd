/*
 * Wraps the KvPlatform socket calls for test code, folding each status and out-parameter into one
 * return value. A socket travels as a plain number where 0 means none, while byte counts keep 0 as
 * a real result and report errors as -1. peer_sockets_start belongs before the rest, as no other
 * function here starts the socket layer.
 */
#include "tests/peers/peer_socket.h"

#include "libs/foundation/platform/PlatformSockets.h"

#include <cstring>

namespace
{
struct sockets_user
{
    sockets_user() { KvPlatform::SocketsStartup(); }
    ~sockets_user() { KvPlatform::SocketsCleanup(); }
};
} // namespace

void peer_sockets_start()
{
    // Built on the first call, so repeated calls start nothing again; the destructor runs the
    // cleanup at program exit.
    static sockets_user sockets; // kept for the whole program
}

peer_socket peer_listen_loopback(int& aPort, int aBacklog)
{
    uintptr_t s = 0;
    int port = aPort;
    if (KvPlatform::SocketListenLoopback(port, aBacklog, s) != 0)
        return 0;
    // Written only on success, so a failed call leaves the caller's port as it was.
    aPort = port;
    return s;
}

peer_socket peer_connect_loopback(int aPort, unsigned int aTimeoutMs)
{
    uintptr_t s = 0;
    if (KvPlatform::SocketOpen(true, s) != 0)
        return 0;
    // 127.0.0.1 and the port in network byte order, as the socket address holds them.
    const unsigned char loopback[4] = {127, 0, 0, 1};
    uint32_t address = 0;
    std::memcpy(&address, loopback, 4);
    // High byte first on any host: port 8080 is 0x1F90 and is stored as 0x1F, 0x90.
    const unsigned char portBytes[2] = {static_cast<unsigned char>((aPort >> 8) & 0xFF),
                                        static_cast<unsigned char>(aPort & 0xFF)};
    uint16_t port = 0;
    std::memcpy(&port, portBytes, 2);
    if (KvPlatform::SocketConnect(s, address, port, aTimeoutMs) != 0)
    {
        // The caller only gets 0 back and could not close this socket itself.
        KvPlatform::SocketClose(s);
        return 0;
    }
    return s;
}

peer_socket peer_accept(peer_socket aListener)
{
    uintptr_t s = 0;
    return KvPlatform::SocketAccept(aListener, s) == 0 ? s : 0;
}

int peer_wait_readable(peer_socket aSocket, int aMs)
{
    bool ready = false;
    if (KvPlatform::SocketPollReadable(aSocket, aMs, ready) != 0)
        return -1;
    return ready ? 1 : 0;
}

void peer_set_nodelay(peer_socket aSocket)
{
    const int tcpLevel = 6; // IPPROTO_TCP
    const int noDelay = 1;  // TCP_NODELAY
    KvPlatform::SocketSetOption(aSocket, tcpLevel, noDelay, 1);
}

void peer_set_receive_buffer(peer_socket aSocket, int aBytes)
{
    KvPlatform::SocketSetReceiveBuffer(aSocket, aBytes);
}

int peer_send(peer_socket aSocket, const char* aData, int aLength)
{
    int sent = 0;
    return KvPlatform::SocketSend(aSocket, aData, aLength, sent) == 0 ? sent : -1;
}

int peer_receive(peer_socket aSocket, char* aBuffer, int aSize)
{
    int received = 0;
    return KvPlatform::SocketReceive(aSocket, aBuffer, aSize, received) == 0 ? received : -1;
}

void peer_shutdown(peer_socket aSocket, bool aSendOnly)
{
    KvPlatform::SocketShutdown(aSocket, aSendOnly);
}

void peer_close(peer_socket aSocket)
{
    KvPlatform::SocketClose(aSocket);
}
