// Platform side of the client socket: every Winsock call of the library is here.
#include "foundation/platform/QNVSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

// Counts the socket objects using Winsock: the step from 0 to 1 starts the library, the step back
// to 0 shuts it down.
int QNVSocket::sUseCount = 0;

// A handle of 0 stands for no socket; the other methods test for it, so it must not be replaced by
// INVALID_SOCKET.
QNVSocket::QNVSocket()
    : mType(QNV_SOCKET_TCP), mSocket(0), mAddress{0, 0, 0}, mConnected(false), mBlocking(true),
      mConnectTimeoutMs(DEFAULT_CONNECT_TIMEOUT_MS)
{
    Startup();
}

QNVSocket::~QNVSocket()
{
    // The socket must be closed before Cleanup, which may shut Winsock down.
    Close();
    Cleanup();
}

void QNVSocket::Startup()
{
    if (sUseCount == 0)
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ++sUseCount;
}

void QNVSocket::Cleanup()
{
    if (sUseCount <= 0)
        return;
    if (--sUseCount == 0)
        WSACleanup();
}

void QNVSocket::SetConnectTimeout(unsigned int aMilliseconds)
{
    // Zero is raised to 1 ms, since a zero limit would make select return at once without waiting.
    mConnectTimeoutMs = aMilliseconds > 0 ? aMilliseconds : 1;
}

// Fills mAddress with port and host in network byte order. Dotted numbers are converted directly,
// other names go through a lookup. The host is zeroed first, so a failure does not leave the
// previous address behind.
int QNVSocket::Resolve(const char* aHost, int aPort)
{
    mAddress.Family = AF_INET;
    mAddress.Port = htons(static_cast<u_short>(aPort));
    mAddress.Host = 0;
    if (!aHost)
        return WSAHOST_NOT_FOUND;
    unsigned long host = inet_addr(aHost);
    if (host == INADDR_NONE)
    {
        hostent* entry = gethostbyname(aHost);
        if (!entry)
        {
            int error = WSAGetLastError();
            // A failure without an error code still has to return something other than zero.
            return error != 0 ? error : WSAHOST_NOT_FOUND;
        }
        // The address field holds four bytes, so only IPv4 entries can be copied into it.
        if (entry->h_addrtype != AF_INET || entry->h_length != 4 || !entry->h_addr_list[0])
            return WSANO_DATA;
        memcpy(&host, entry->h_addr_list[0], 4);
    }
    mAddress.Host = static_cast<unsigned int>(host);
    return QNV_SOCKET_OK;
}

// Resolves first, so a bad host name returns before there is a socket to close. mConnected is set
// last, only after the connection stands, and any earlier failure leaves the object ready for
// another attempt.
int QNVSocket::Connect(const char* aHost, int aPort, int aType)
{
    if (mConnected)
        return QNV_SOCKET_ALREADY_CONNECTED;
    int result = Resolve(aHost, aPort);
    if (result != QNV_SOCKET_OK)
        return result;

    SOCKET created = INVALID_SOCKET;
    if (aType == QNV_SOCKET_TCP)
        created = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    else if (aType == QNV_SOCKET_UDP)
        created = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    else
        return WSAESOCKTNOSUPPORT;  // an unknown type must not read as success
    if (created == INVALID_SOCKET)
    {
        int error = WSAGetLastError();
        return error != 0 ? error : WSAENOTSOCK;
    }
    // Stored before connecting because ConnectWithTimeout and, on failure, Close take the handle
    // from the member.
    mSocket = created;

    result = ConnectWithTimeout();
    if (result != QNV_SOCKET_OK)
    {
        Close();
        return result;
    }
    mType = aType;
    mConnected = true;
    return QNV_SOCKET_OK;
}

// Connects without blocking and waits at most the connect time-out for the outcome, so a
// peer that never answers cannot hold the caller; the socket is blocking again afterwards.
int QNVSocket::ConnectWithTimeout()
{
    SOCKET s = static_cast<SOCKET>(mSocket.load());
    u_long nonBlocking = 1;
    if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0)
        return WSAGetLastError();

    // Port and host are already in network byte order from Resolve and must not be converted
    // again.
    sockaddr_in address = {};
    address.sin_family = static_cast<short>(mAddress.Family);
    address.sin_port = mAddress.Port;
    address.sin_addr.s_addr = mAddress.Host;

    int result = QNV_SOCKET_OK;
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        result = WSAGetLastError();
        // On a non-blocking socket these codes mean the attempt is under way; other errors are
        // final and skip the wait.
        if (result == WSAEWOULDBLOCK || result == WSAEINPROGRESS)
        {
            fd_set writable;
            fd_set failed;
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            FD_SET(s, &writable);
            // Winsock reports a successful connection through the write set and a failed one
            // through the exception set, so both are watched.
            FD_SET(s, &failed);
            timeval limit;
            // A limit of 2500 ms becomes 2 seconds and 500000 microseconds.
            limit.tv_sec = static_cast<long>(mConnectTimeoutMs / 1000);
            limit.tv_usec = static_cast<long>((mConnectTimeoutMs % 1000) * 1000);
            int ready = select(0, nullptr, &writable, &failed, &limit);
            if (ready == 0)
                result = WSAETIMEDOUT;
            else if (ready == SOCKET_ERROR)
                result = WSAGetLastError();
            else
            {
                int error = 0;
                int size = sizeof(error);
                // Being ready is not yet success: the actual outcome is the socket's pending
                // error.
                if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0)
                    error = WSAGetLastError();
                // If the exception set reports a failure but no code is available, a general
                // refusal is returned so that it does not pass for success.
                if (error == 0 && FD_ISSET(s, &failed))
                    error = WSAECONNREFUSED;
                result = error;
            }
        }
    }

    u_long blocking = 0;
    // Blocking mode is restored after a failed attempt too. An error from this call is reported
    // only if connecting worked, so it does not hide the connection error.
    if (ioctlsocket(s, FIONBIO, &blocking) != 0 && result == QNV_SOCKET_OK)
        result = WSAGetLastError();
    return result;
}

// Without a socket this succeeds and does nothing, so repeated calls are allowed. The members are
// cleared even when closesocket reports an error.
int QNVSocket::Close()
{
    SOCKET s = static_cast<SOCKET>(mSocket.load());
    if (s == 0)
        return QNV_SOCKET_OK;
    // This also brings mBlocking back to true, matching the blocking mode in which the next socket
    // starts.
    if (!mBlocking)
        SetBlocking(true);
    int result = QNV_SOCKET_OK;
    if (closesocket(s) != 0)
        result = WSAGetLastError();
    mConnected = false;
    mSocket = 0;
    return result;
}

int QNVSocket::Send(const void* aData, int aLength, int& aSent)
{
    aSent = 0;
    SOCKET s = static_cast<SOCKET>(mSocket.load());
    if (s == 0 || !mConnected)
        return QNV_SOCKET_NOT_CONNECTED;
    // The system may take fewer bytes than offered; the caller must compare aSent with aLength and
    // send the rest.
    int sent = send(s, static_cast<const char*>(aData), aLength, 0);
    if (sent == SOCKET_ERROR)
        return WSAGetLastError();
    aSent = sent;
    return QNV_SOCKET_OK;
}

int QNVSocket::Receive(void* aBuffer, int aSize, int& aReceived)
{
    aReceived = 0;
    SOCKET s = static_cast<SOCKET>(mSocket.load());
    if (s == 0 || !mConnected)
        return QNV_SOCKET_NOT_CONNECTED;
    int received = recv(s, static_cast<char*>(aBuffer), aSize, 0);
    if (received == SOCKET_ERROR)
        return WSAGetLastError();  // the count stays 0, never -1
    aReceived = received;
    // Zero bytes are reported as a close by the peer. mConnected stays set, so Close must be
    // called before Connect will work again.
    return received == 0 ? QNV_SOCKET_CLOSED_BY_PEER : QNV_SOCKET_OK;
}

// Zero seconds means waiting without limit, not polling, because select gets no time limit then.
// Readable also covers a connection the peer has closed, which the next Receive reports.
int QNVSocket::WaitReadable(int aSeconds)
{
    SOCKET s = static_cast<SOCKET>(mSocket.load());
    if (s == 0)
        return QNV_SOCKET_NOT_CONNECTED;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval limit;
    limit.tv_sec = aSeconds;
    limit.tv_usec = 0;
    int ready = select(0, &readable, nullptr, nullptr, aSeconds == 0 ? nullptr : &limit);
    if (ready == SOCKET_ERROR)
        return WSAGetLastError();
    return ready == 0 ? QNV_SOCKET_TIMED_OUT : QNV_SOCKET_OK;
}

int QNVSocket::SetBlocking(bool aBlocking)
{
    // FIONBIO takes the opposite sense: 1 turns blocking off.
    u_long nonBlocking = aBlocking ? 0 : 1;
    if (ioctlsocket(static_cast<SOCKET>(mSocket.load()), FIONBIO, &nonBlocking) != 0)
        return WSAGetLastError();
    // Updated only after the system accepted the change, since Close relies on this flag.
    mBlocking = aBlocking;
    return QNV_SOCKET_OK;
}

// The value is passed as a single byte, which fits on/off flags but cannot carry wider options
// such as time-outs.
int QNVSocket::SetOption(int aLevel, int aOption, unsigned char aFlag)
{
    char value = static_cast<char>(aFlag);
    if (setsockopt(static_cast<SOCKET>(mSocket.load()), aLevel, aOption, &value, 1) != 0)
        return WSAGetLastError();
    return QNV_SOCKET_OK;
}
