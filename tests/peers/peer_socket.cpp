#include "tests/peers/peer_socket.h"

#include <ws2tcpip.h>

namespace
{
struct winsock_user
{
    winsock_user()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~winsock_user() { WSACleanup(); }
};
} // namespace

void peer_winsock_start()
{
    static winsock_user winsock; // kept for the whole program
}

SOCKET peer_listen_loopback(int aPort, int aBacklog)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return INVALID_SOCKET;
    BOOL exclusive = TRUE;
    setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
               sizeof(exclusive));
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(aPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(s, aBacklog) != 0)
    {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

int peer_wait_readable(SOCKET aSocket, int aMs)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(aSocket, &set);
    timeval tv;
    tv.tv_sec = aMs / 1000;
    tv.tv_usec = (aMs % 1000) * 1000;
    int r = select(0, &set, nullptr, nullptr, &tv);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void peer_set_nodelay(SOCKET aSocket)
{
    BOOL nodelay = TRUE;
    setsockopt(aSocket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&nodelay), sizeof(nodelay));
}
