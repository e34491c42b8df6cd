// The client socket over the platform face.
#include "libs/foundation/platform/QNVSocket.h"

#include "libs/foundation/platform/PlatformSockets.h"

namespace
{
// Runs one client connection at a time: Connect resolves the host, opens a platform socket and
// connects it within the time-out, after which Send and Receive work until Close. The handle and
// the connected flag are atomic because one thread may close while another receives. Each object
// starts the socket library when built and cleans it up when destroyed.
const short kFamilyIPv4 = 2;
}

QNVSocket::QNVSocket()
    : mType(QNV_SOCKET_TCP)
    , mSocket(0)
    , mAddress{0, 0, 0}
    , mConnected(false)
    , mBlocking(true)
    , mConnectTimeoutMs(DEFAULT_CONNECT_TIMEOUT_MS)
{
    Startup();
}

// The socket must be closed before the library is cleaned up.
QNVSocket::~QNVSocket()
{
    Close();
    Cleanup();
}

void QNVSocket::Startup()
{
    KvPlatform::SocketsStartup();
}

void QNVSocket::Cleanup()
{
    KvPlatform::SocketsCleanup();
}

void QNVSocket::SetConnectTimeout(unsigned int aMilliseconds)
{
    mConnectTimeoutMs = aMilliseconds > 0 ? aMilliseconds : 1;
}

int QNVSocket::Resolve(const char* aHost, int aPort)
{
    mAddress.Family = kFamilyIPv4;
    mAddress.Port = KvPlatform::PortToNetworkOrder(aPort);
    // Cleared before the lookup, so a failed one leaves no address from an earlier call.
    mAddress.Host = 0;
    uint32_t host = 0;
    int result = KvPlatform::ResolveIPv4(aHost, host);
    if (result != QNV_SOCKET_OK)
        return result;
    mAddress.Host = host;
    return QNV_SOCKET_OK;
}

int QNVSocket::Connect(const char* aHost, int aPort, int aType)
{
    if (mConnected)
        return QNV_SOCKET_ALREADY_CONNECTED;
    int result = Resolve(aHost, aPort);
    if (result != QNV_SOCKET_OK)
        return result;
    if (aType != QNV_SOCKET_TCP && aType != QNV_SOCKET_UDP)
        return KvPlatform::kSocketTypeNotSupported; // an unknown type must not read as success
    // The unspecified address (0.0.0.0) names no peer; some systems would take it for this
    // machine and reach a local listener instead of failing.
    if (mAddress.Host == 0)
        return KvPlatform::kSocketAddressNotAvailable;

    uintptr_t created = 0;
    result = KvPlatform::SocketOpen(aType == QNV_SOCKET_TCP, created);
    if (result != QNV_SOCKET_OK)
        return result;
    // Stored before connecting, because Close finds the socket through this member, also on the
    // failure path below.
    mSocket = created;

    // A peer that never answers cannot hold the caller longer than the connect time-out.
    result = KvPlatform::SocketConnect(created, mAddress.Host, mAddress.Port, mConnectTimeoutMs);
    if (result != QNV_SOCKET_OK)
    {
        // The result of Close is dropped so that the caller sees why the connect failed.
        Close();
        return result;
    }
    mType = aType;
    mConnected = true;
    return QNV_SOCKET_OK;
}

int QNVSocket::Close()
{
    uintptr_t s = mSocket.load();
    if (s == 0)
        return QNV_SOCKET_OK;
    // Also brings mBlocking back to true, which matches the blocking state SocketConnect leaves on
    // the next socket.
    if (!mBlocking)
        SetBlocking(true);
    int result = KvPlatform::SocketClose(s);
    mConnected = false;
    mSocket = 0;
    return result;
}

// Success may cover only part of the data; aSent tells how much was taken, and the caller sends
// the rest.
int QNVSocket::Send(const void* aData, int aLength, int& aSent)
{
    aSent = 0;
    uintptr_t s = mSocket.load();
    if (s == 0 || !mConnected)
        return QNV_SOCKET_NOT_CONNECTED;
    return KvPlatform::SocketSend(s, aData, aLength, aSent);
}

int QNVSocket::Receive(void* aBuffer, int aSize, int& aReceived)
{
    aReceived = 0;
    uintptr_t s = mSocket.load();
    if (s == 0 || !mConnected)
        return QNV_SOCKET_NOT_CONNECTED;
    int result = KvPlatform::SocketReceive(s, aBuffer, aSize, aReceived);
    if (result != QNV_SOCKET_OK)
        return result; // the count stays 0, never -1
    // A successful receive of no bytes is how a stream reports that the peer has finished sending.
    return aReceived == 0 ? QNV_SOCKET_CLOSED_BY_PEER : QNV_SOCKET_OK;
}

int QNVSocket::WaitReadable(int aSeconds)
{
    uintptr_t s = mSocket.load();
    if (s == 0)
        return QNV_SOCKET_NOT_CONNECTED;
    bool ready = false;
    int result = KvPlatform::SocketWaitReadable(s, aSeconds, ready);
    if (result != QNV_SOCKET_OK)
        return result;
    return ready ? QNV_SOCKET_OK : QNV_SOCKET_TIMED_OUT;
}

int QNVSocket::SetBlocking(bool aBlocking)
{
    int result = KvPlatform::SocketSetBlocking(mSocket.load(), aBlocking);
    if (result != QNV_SOCKET_OK)
        return result;
    // Changed only after the platform agreed, so the flag keeps describing the real socket.
    mBlocking = aBlocking;
    return QNV_SOCKET_OK;
}

int QNVSocket::SetOption(int aLevel, int aOption, unsigned char aFlag)
{
    return KvPlatform::SocketSetOption(mSocket.load(), aLevel, aOption, aFlag);
}
