// Sockets on a POSIX host: BSD sockets, with errors given as the Winsock numbers the
// socket's users see.
#include "libs/foundation/platform/PlatformSockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace KvPlatform
{
namespace
{
// Turns the errno of the call that just failed into the error number the callers expect, so it
// must run before another system call can overwrite errno. Codes without a case are added to
// 10000: EPIPE, 32 on Linux, comes out as 10032.
int SocketError()
{
    switch (errno)
    {
        case EWOULDBLOCK: return kSocketWouldBlock;
        case EINPROGRESS: return kSocketInProgress;
        case EBADF:
        case ENOTSOCK: return kSocketNotSocket;
        case ETIMEDOUT: return kSocketTimedOut;
        case ECONNREFUSED: return kSocketConnectionRefused;
        default: return 10000 + errno;
    }
}
} // namespace

// BSD sockets need no process-wide setup, so this and SocketsCleanup are empty and keep no count.
void SocketsStartup()
{
}

void SocketsCleanup()
{
}

// Gives the address in network byte order, ready for SocketConnect. On failure aAddress keeps its
// old value.
int ResolveIPv4(const char* aHost, uint32_t& aAddress)
{
    if (!aHost)
        return kSocketHostNotFound;
    in_addr parsed;
    if (inet_pton(AF_INET, aHost, &parsed) == 1)
    {
        aAddress = parsed.s_addr;
        return 0;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // Every lookup failure is reported as the same "host not found" number, because getaddrinfo
    // has its own error codes that SocketError could not translate.
    if (getaddrinfo(aHost, nullptr, &hints, &found) != 0 || !found)
        return kSocketHostNotFound;
    // The AF_INET hint makes this cast valid. Only the first result is used, and it has to be
    // copied out before the list is freed.
    aAddress = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return 0;
}

uint16_t PortToNetworkOrder(int aPort)
{
    // The cast keeps the low 16 bits. On a little-endian machine port 80 (0x0050) becomes 0x5000.
    return htons(static_cast<uint16_t>(aPort));
}

// The socket value handed out is the descriptor plus one, so descriptor 0 is still distinguishable
// from no socket. The other functions subtract the one again: value 4 stands for descriptor 3. On
// failure aSocket is left as it was.
int SocketOpen(bool aStream, uintptr_t& aSocket)
{
    const int handle = socket(AF_INET, aStream ? SOCK_STREAM : SOCK_DGRAM, 0);
    if (handle < 0)
        return SocketError();
    aSocket = static_cast<uintptr_t>(handle) + 1; // 0 stays "no socket"
    return 0;
}

// Connects with a time limit by making the socket non-blocking for the attempt. aAddress and aPort
// are expected in network byte order, as ResolveIPv4 and PortToNetworkOrder give them. The socket
// stays open on failure, so the caller still has to close it.
int SocketConnect(uintptr_t aSocket, uint32_t aAddress, uint16_t aPort, unsigned int aTimeoutMs)
{
    const int handle = static_cast<int>(aSocket) - 1;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = aAddress;
    target.sin_port = aPort;
    // Without this connect would block for as long as the system likes and aTimeoutMs would have
    // no effect.
    SocketSetBlocking(aSocket, false);
    int result = 0;
    if (connect(handle, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != 0)
    {
        // EINPROGRESS only means that the attempt is under way; other errors are final.
        if (errno != EINPROGRESS)
            result = SocketError();
        else
        {
            // The socket becomes writable when the attempt ends, whether it succeeded or not, so
            // SO_ERROR is read afterwards to tell the two apart.
            pollfd wait{handle, POLLOUT, 0};
            const int ready = poll(&wait, 1, static_cast<int>(aTimeoutMs));
            if (ready == 0)
                result = kSocketTimedOut;
            else
            {
                int error = 0;
                socklen_t size = sizeof(error);
                getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &size);
                // The pending error goes through errno so that SocketError can translate it, for
                // example ECONNREFUSED to kSocketConnectionRefused.
                errno = error;
                result = error ? SocketError() : 0;
            }
        }
    }
    // Reached on success, failure and timeout alike, so later sends and receives block again.
    SocketSetBlocking(aSocket, true);
    return result;
}

int SocketClose(uintptr_t aSocket)
{
    // As on Windows, closing wakes a thread that waits on the socket: close alone does not.
    shutdown(static_cast<int>(aSocket) - 1, SHUT_RDWR);
    return close(static_cast<int>(aSocket) - 1) == 0 ? 0 : SocketError();
}

int SocketSend(uintptr_t aSocket, const void* aData, int aLength, int& aSent)
{
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the process by default.
    const ssize_t sent =
        send(static_cast<int>(aSocket) - 1, aData, static_cast<size_t>(aLength), MSG_NOSIGNAL);
    // aSent can be smaller than aLength, and the caller has to send the rest.
    aSent = sent > 0 ? static_cast<int>(sent) : 0;
    return sent < 0 ? SocketError() : 0;
}

int SocketReceive(uintptr_t aSocket, void* aBuffer, int aSize, int& aReceived)
{
    const ssize_t received = recv(static_cast<int>(aSocket) - 1, aBuffer, static_cast<size_t>(aSize), 0);
    // On a stream, 0 bytes together with a return of 0 means the peer has closed its sending side.
    aReceived = received > 0 ? static_cast<int>(received) : 0;
    return received < 0 ? SocketError() : 0;
}

int SocketWaitReadable(uintptr_t aSocket, int aSeconds, bool& aReady)
{
    pollfd wait{static_cast<int>(aSocket) - 1, POLLIN, 0};
    // Zero or negative seconds wait without limit; 5 becomes 5000 milliseconds.
    const int ready = poll(&wait, 1, aSeconds > 0 ? aSeconds * 1000 : -1);
    if (ready < 0)
        return SocketError();
    // poll also counts a hang-up or an error as an event, so ready means that a receive will not
    // block, not that data has come.
    aReady = ready > 0;
    return 0;
}

int SocketSetBlocking(uintptr_t aSocket, bool aBlocking)
{
    const int handle = static_cast<int>(aSocket) - 1;
    const int flags = fcntl(handle, F_GETFL, 0);
    if (flags < 0)
        return SocketError();
    // Only O_NONBLOCK is changed; the other status flags are written back as they were read.
    return fcntl(handle, F_SETFL, aBlocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0 ? 0
                                                                                             : SocketError();
}

int SocketSetOption(uintptr_t aSocket, int aLevel, int aOption, unsigned char aFlag)
{
    // The one-byte flag is widened because the usual on/off options expect an int.
    const int value = aFlag;
    return setsockopt(static_cast<int>(aSocket) - 1, aLevel, aOption, &value, sizeof(value)) == 0
               ? 0
               : SocketError();
}

int SocketListenLoopback(int& aPort, int aBacklog, uintptr_t& aSocket)
{
    aSocket = 0;
    const int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return SocketError();
    // Without SO_REUSEADDR no other socket can bind the port while this one holds it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the system pick a free port, which getsockname then reports.
    address.sin_port = htons(static_cast<uint16_t>(aPort));
    // Bound to the loopback address, the listener can be reached only from this machine.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(handle, aBacklog) != 0 ||
        getsockname(handle, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    {
        // Taken before close, which could overwrite errno.
        const int error = SocketError();
        close(handle);
        return error;
    }
    aPort = ntohs(address.sin_port);
    aSocket = static_cast<uintptr_t>(handle) + 1;
    return 0;
}

int SocketAccept(uintptr_t aListener, uintptr_t& aSocket)
{
    aSocket = 0;
    // The accepted socket does not inherit close-on-exec from the listener, so it is asked for
    // again.
    const int handle = accept4(static_cast<int>(aListener) - 1, nullptr, nullptr, SOCK_CLOEXEC);
    if (handle < 0)
        return SocketError();
    aSocket = static_cast<uintptr_t>(handle) + 1;
    return 0;
}

int SocketPollReadable(uintptr_t aSocket, int aMs, bool& aReady)
{
    aReady = false;
    pollfd wait{static_cast<int>(aSocket) - 1, POLLIN, 0};
    // A negative time would make poll wait forever, so it is treated as an immediate check.
    const int ready = poll(&wait, 1, aMs < 0 ? 0 : aMs);
    if (ready < 0)
        return SocketError();
    aReady = ready > 0;
    return 0;
}

int SocketShutdown(uintptr_t aSocket, bool aSendOnly)
{
    // Shutting down only the sending side tells the peer that no more data follows, while
    // receiving still works. The descriptor still needs SocketClose.
    return shutdown(static_cast<int>(aSocket) - 1, aSendOnly ? SHUT_WR : SHUT_RDWR) == 0 ? 0 : SocketError();
}

int SocketSetReceiveBuffer(uintptr_t aSocket, int aBytes)
{
    return setsockopt(static_cast<int>(aSocket) - 1, SOL_SOCKET, SO_RCVBUF, &aBytes, sizeof(aBytes)) == 0
               ? 0
               : SocketError();
}
} // namespace KvPlatform
