// The platform face for sockets: TCP and UDP clients and the loopback listeners of local
// peers. Windows side in win32/PlatformSockets.cpp, POSIX side in host/PlatformSockets.cpp.
#pragma once

#include <cstdint>

namespace KvPlatform
{
// A socket is a non-zero number, 0 for none. Results are 0 for success or a Winsock error
// number (10000 and above), the numbers the socket's users see.

const int kSocketWouldBlock = 10035;
const int kSocketInProgress = 10036;
const int kSocketNotSocket = 10038;
const int kSocketTypeNotSupported = 10044;
const int kSocketAddressNotAvailable = 10049;
const int kSocketTimedOut = 10060;
const int kSocketConnectionRefused = 10061;
const int kSocketHostNotFound = 11001;
const int kSocketNoData = 11004;

// Counted start and end of the socket layer: the first start and the last end talk to the
// system.
void SocketsStartup();
void SocketsCleanup();

// The IPv4 address of a host name or dotted address, in network byte order.
int ResolveIPv4(const char* aHost, uint32_t& aAddress);
// A port number in network byte order.
uint16_t PortToNetworkOrder(int aPort);

// A new blocking TCP (aStream) or UDP socket.
int SocketOpen(bool aStream, uintptr_t& aSocket);
// Connects without blocking and waits at most aTimeoutMs for the outcome (kSocketTimedOut
// when none came); the socket is blocking again afterwards.
int SocketConnect(uintptr_t aSocket, uint32_t aAddress, uint16_t aPort, unsigned int aTimeoutMs);
// Closing wakes every thread that waits on the socket (in a receive or a wait).
int SocketClose(uintptr_t aSocket);
// One send or receive call; the count is 0 after an error, and a receive count of 0 means
// the peer closed the connection.
int SocketSend(uintptr_t aSocket, const void* aData, int aLength, int& aSent);
int SocketReceive(uintptr_t aSocket, void* aBuffer, int aSize, int& aReceived);
// Waits until the socket is readable, at most aSeconds (0: without limit); aReady false
// when the time ran out.
int SocketWaitReadable(uintptr_t aSocket, int aSeconds, bool& aReady);
int SocketSetBlocking(uintptr_t aSocket, bool aBlocking);
// A one-byte option (such as TCP_NODELAY: level 6, option 1).
int SocketSetOption(uintptr_t aSocket, int aLevel, int aOption, unsigned char aFlag);

// The server side, for local peers (test servers, the local update server).
// A TCP socket listening on 127.0.0.1:aPort (0: a free port the system picks) that no
// other socket may share the port with; aPort is set to the port taken.
int SocketListenLoopback(int& aPort, int aBacklog, uintptr_t& aSocket);
// The next waiting connection of a listening socket (blocking).
int SocketAccept(uintptr_t aListener, uintptr_t& aSocket);
// Waits until the socket is readable (a listener: a connection waits), at most aMs.
int SocketPollReadable(uintptr_t aSocket, int aMs, bool& aReady);
// Ends sending (aSendOnly) or both directions; a thread blocked on the socket wakes up.
int SocketShutdown(uintptr_t aSocket, bool aSendOnly);
// The socket's receive buffer size in bytes.
int SocketSetReceiveBuffer(uintptr_t aSocket, int aBytes);
} // namespace KvPlatform
