// Windows side of the sockets face: Winsock.
#include "libs/foundation/platform/PlatformSockets.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <cstring>

namespace KvPlatform
{
namespace
{
// Number of SocketsStartup calls not yet matched by a SocketsCleanup.
std::atomic<int> sUseCount(0);

// Keeps a failure from being returned as 0, which the callers read as success.
int LastError(int aFallback)
{
    int error = WSAGetLastError();
    return error != 0 ? error : aFallback;
}
} // namespace

void SocketsStartup()
{
    // fetch_add returns the count before the increase, so only the call that finds 0 starts
    // Winsock.
    if (sUseCount.fetch_add(1) == 0)
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
}

void SocketsCleanup()
{
    int count = sUseCount.load();
    // Lowers the count but never below zero, so a surplus cleanup does nothing. When another
    // thread gets in between, the failed exchange reloads count and the loop tries again.
    while (count > 0 && !sUseCount.compare_exchange_weak(count, count - 1))
    {
    }
    // count holds the value before the decrease, so 1 marks the last user.
    if (count == 1)
        WSACleanup();
}

// Tries the text as a numeric address first and asks the resolver only when that fails. The result
// is in network byte order, and is 0 on failure.
int ResolveIPv4(const char* aHost, uint32_t& aAddress)
{
    aAddress = 0;
    if (!aHost)
        return kSocketHostNotFound;
    unsigned long host = inet_addr(aHost);
    if (host == INADDR_NONE)
    {
        hostent* entry = gethostbyname(aHost);
        if (!entry)
            return LastError(kSocketHostNotFound);
        // Checked before the copy below, which takes exactly four bytes from the first address.
        if (entry->h_addrtype != AF_INET || entry->h_length != 4 || !entry->h_addr_list[0])
            return kSocketNoData;
        std::memcpy(&host, entry->h_addr_list[0], 4);
    }
    aAddress = static_cast<uint32_t>(host);
    return 0;
}

uint16_t PortToNetworkOrder(int aPort)
{
    return htons(static_cast<u_short>(aPort));
}

// aSocket is 0 unless the call succeeds. The handle is passed on unchanged.
int SocketOpen(bool aStream, uintptr_t& aSocket)
{
    aSocket = 0;
    SOCKET created =
        aStream ? socket(AF_INET, SOCK_STREAM, IPPROTO_TCP) : socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (created == INVALID_SOCKET)
        return LastError(kSocketNotSocket);
    aSocket = static_cast<uintptr_t>(created);
    return 0;
}

// Makes the socket non-blocking, starts the connection and waits with select for at most
// aTimeoutMs. aAddress and aPort must already be in network byte order. The socket is not closed
// on failure; that stays with the caller.
int SocketConnect(uintptr_t aSocket, uint32_t aAddress, uint16_t aPort, unsigned int aTimeoutMs)
{
    SOCKET s = static_cast<SOCKET>(aSocket);
    u_long nonBlocking = 1;
    if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0)
        return WSAGetLastError();

    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = aPort;
    address.sin_addr.s_addr = aAddress;

    int result = 0;
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        result = WSAGetLastError();
        // These two codes mean that the attempt is still running; another error is the final
        // result and skips the wait.
        if (result == WSAEWOULDBLOCK || result == WSAEINPROGRESS)
        {
            fd_set writable;
            // Winsock reports a finished connection in the write set but a failed one in the
            // except set. Without the second set a refused connection would look like a timeout.
            fd_set failed;
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            FD_SET(s, &writable);
            FD_SET(s, &failed);
            timeval limit;
            limit.tv_sec = static_cast<long>(aTimeoutMs / 1000);
            // tv_usec holds only the part below a second: 1500 ms gives 1 second and 500000
            // microseconds.
            limit.tv_usec = static_cast<long>((aTimeoutMs % 1000) * 1000);
            // Winsock ignores the first argument.
            int ready = select(0, nullptr, &writable, &failed, &limit);
            if (ready == 0)
                result = WSAETIMEDOUT;
            else if (ready == SOCKET_ERROR)
                result = WSAGetLastError();
            else
            {
                int error = 0;
                int size = sizeof(error);
                if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0)
                    error = WSAGetLastError();
                // The except set alone proves the failure, so an error code of 0 must not turn it
                // into success.
                if (error == 0 && FD_ISSET(s, &failed))
                    error = WSAECONNREFUSED;
                result = error;
            }
        }
    }

    u_long blocking = 0;
    // Blocking mode is restored after a failed attempt too, but an error here is returned only if
    // it would not hide the one from connecting.
    if (ioctlsocket(s, FIONBIO, &blocking) != 0 && result == 0)
        result = WSAGetLastError();
    return result;
}

int SocketClose(uintptr_t aSocket)
{
    return closesocket(static_cast<SOCKET>(aSocket)) != 0 ? WSAGetLastError() : 0;
}

int SocketSend(uintptr_t aSocket, const void* aData, int aLength, int& aSent)
{
    aSent = 0;
    int sent = send(static_cast<SOCKET>(aSocket), static_cast<const char*>(aData), aLength, 0);
    if (sent == SOCKET_ERROR)
        return WSAGetLastError();
    // May be less than aLength on a non-blocking socket, so the caller has to look at it.
    aSent = sent;
    return 0;
}

int SocketReceive(uintptr_t aSocket, void* aBuffer, int aSize, int& aReceived)
{
    aReceived = 0;
    int received = recv(static_cast<SOCKET>(aSocket), static_cast<char*>(aBuffer), aSize, 0);
    if (received == SOCKET_ERROR)
        return WSAGetLastError();
    // On a stream, 0 with a successful return means that the peer closed the connection in an
    // orderly way.
    aReceived = received;
    return 0;
}

int SocketWaitReadable(uintptr_t aSocket, int aSeconds, bool& aReady)
{
    aReady = false;
    SOCKET s = static_cast<SOCKET>(aSocket);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval limit;
    limit.tv_sec = aSeconds;
    limit.tv_usec = 0;
    // 0 seconds passes no time limit, so select waits until the socket is readable. Use
    // SocketPollReadable for a check that returns at once.
    int ready = select(0, &readable, nullptr, nullptr, aSeconds == 0 ? nullptr : &limit);
    if (ready == SOCKET_ERROR)
        return WSAGetLastError();
    aReady = ready > 0;
    return 0;
}

int SocketSetBlocking(uintptr_t aSocket, bool aBlocking)
{
    // FIONBIO takes the opposite sense: 1 turns blocking off.
    u_long nonBlocking = aBlocking ? 0 : 1;
    if (ioctlsocket(static_cast<SOCKET>(aSocket), FIONBIO, &nonBlocking) != 0)
        return WSAGetLastError();
    return 0;
}

int SocketSetOption(uintptr_t aSocket, int aLevel, int aOption, unsigned char aFlag)
{
    char value = static_cast<char>(aFlag);
    if (setsockopt(static_cast<SOCKET>(aSocket), aLevel, aOption, &value, 1) != 0)
        return WSAGetLastError();
    return 0;
}

// Opens a listener that only this machine can reach. With aPort 0 the system picks a free port,
// and aPort returns the one in use.
int SocketListenLoopback(int& aPort, int aBacklog, uintptr_t& aSocket)
{
    aSocket = 0;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return LastError(kSocketNotSocket);
    // Keeps another socket from binding the same port with SO_REUSEADDR. It has to be set before
    // bind to take effect.
    BOOL exclusive = TRUE;
    setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
               sizeof(exclusive));
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(aPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof(address);
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(s, aBacklog) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    {
        // Saved before closesocket, which may change the last error.
        int error = WSAGetLastError();
        closesocket(s);
        return error != 0 ? error : kSocketAddressNotAvailable;
    }
    aPort = ntohs(address.sin_port);
    aSocket = static_cast<uintptr_t>(s);
    return 0;
}

// The new socket is separate from the listener and has to be closed on its own.
int SocketAccept(uintptr_t aListener, uintptr_t& aSocket)
{
    aSocket = 0;
    SOCKET s = accept(static_cast<SOCKET>(aListener), nullptr, nullptr);
    if (s == INVALID_SOCKET)
        return LastError(kSocketNotSocket);
    aSocket = static_cast<uintptr_t>(s);
    return 0;
}

int SocketPollReadable(uintptr_t aSocket, int aMs, bool& aReady)
{
    aReady = false;
    SOCKET s = static_cast<SOCKET>(aSocket);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval limit;
    limit.tv_sec = aMs / 1000;
    // 250 ms gives 0 seconds and 250000 microseconds; 0 ms makes select return at once.
    limit.tv_usec = (aMs % 1000) * 1000;
    int ready = select(0, &readable, nullptr, nullptr, &limit);
    if (ready == SOCKET_ERROR)
        return WSAGetLastError();
    // Also true when the peer has closed the connection; the next receive then gives 0 bytes.
    aReady = ready > 0;
    return 0;
}

int SocketShutdown(uintptr_t aSocket, bool aSendOnly)
{
    // SD_SEND ends only the sending side, so the peer's remaining data can still be read. The
    // handle stays open until SocketClose.
    if (shutdown(static_cast<SOCKET>(aSocket), aSendOnly ? SD_SEND : SD_BOTH) != 0)
        return WSAGetLastError();
    return 0;
}

int SocketSetReceiveBuffer(uintptr_t aSocket, int aBytes)
{
    if (setsockopt(static_cast<SOCKET>(aSocket), SOL_SOCKET, SO_RCVBUF,
                   reinterpret_cast<const char*>(&aBytes), sizeof(aBytes)) != 0)
        return WSAGetLastError();
    return 0;
}
} // namespace KvPlatform
