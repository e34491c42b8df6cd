// Host build: no network. The host build runs readers and their tests only, so a socket
// never connects (the system's "network is down" code) and every other call finds it
// not connected.
#include "foundation/platform/QNVSocket.h"

namespace {

const int kNetworkDown = 10050;

}  // namespace

int QNVSocket::sUseCount = 0;

QNVSocket::QNVSocket()
    : mType(QNV_SOCKET_TCP), mSocket(0), mAddress{}, mConnected(false), mBlocking(true),
      mConnectTimeoutMs(DEFAULT_CONNECT_TIMEOUT_MS)
{
}

QNVSocket::~QNVSocket() = default;

int QNVSocket::Connect(const char*, int, int) { return kNetworkDown; }
int QNVSocket::Close() { return QNV_SOCKET_NOT_CONNECTED; }
int QNVSocket::Send(const void*, int, int& aSent) { aSent = 0; return QNV_SOCKET_NOT_CONNECTED; }
int QNVSocket::Receive(void*, int, int& aReceived) { aReceived = 0; return QNV_SOCKET_NOT_CONNECTED; }
int QNVSocket::WaitReadable(int) { return QNV_SOCKET_NOT_CONNECTED; }
int QNVSocket::SetBlocking(bool aBlocking) { mBlocking = aBlocking; return QNV_SOCKET_NOT_CONNECTED; }
int QNVSocket::SetOption(int, int, unsigned char) { return QNV_SOCKET_NOT_CONNECTED; }
int QNVSocket::Resolve(const char*, int) { return kNetworkDown; }
int QNVSocket::ConnectWithTimeout() { return kNetworkDown; }
void QNVSocket::SetConnectTimeout(unsigned int aMilliseconds) { mConnectTimeoutMs = aMilliseconds ? aMilliseconds : 1; }
void QNVSocket::Startup() {}
void QNVSocket::Cleanup() {}
