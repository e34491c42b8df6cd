// One client socket (TCP or UDP) over the platform face, with small result codes. Results: 0 success,
// 1 connect while connected, 2 not connected, 3 the peer closed the connection, 6 a wait
// timed out, anything else a Winsock error code (10000 and above).
#pragma once

#include <atomic>
#include <cstdint>

class QNVSocket
{
public:
    enum Result
    {
        QNV_SOCKET_OK = 0,
        QNV_SOCKET_ALREADY_CONNECTED = 1,
        QNV_SOCKET_NOT_CONNECTED = 2,
        QNV_SOCKET_CLOSED_BY_PEER = 3,
        QNV_SOCKET_TIMED_OUT = 6
    };

    enum Type
    {
        QNV_SOCKET_TCP = 0,
        QNV_SOCKET_UDP = 1
    };

    // How long Connect waits for the peer before it gives up with the Winsock time-out
    // code, unless SetConnectTimeout chose another limit.
    static const unsigned int DEFAULT_CONNECT_TIMEOUT_MS = 15000;

    QNVSocket();
    ~QNVSocket();
    QNVSocket(const QNVSocket&) = delete;
    QNVSocket& operator=(const QNVSocket&) = delete;

    // Fails with the Winsock code 10049 (address not available) for the unspecified address
    // 0.0.0.0, which names no peer.
    int Connect(const char* aHost, int aPort, int aType);
    int Close();
    int Send(const void* aData, int aLength, int& aSent);
    int Receive(void* aBuffer, int aSize, int& aReceived);
    // Waits until the socket is readable; 0 seconds waits without limit.
    int WaitReadable(int aSeconds);
    bool IsConnected() const { return mConnected; }
    int SetBlocking(bool aBlocking);
    int SetOption(int aLevel, int aOption, unsigned char aFlag);
    int Resolve(const char* aHost, int aPort);

    // Connect never waits longer than this for the peer (milliseconds, at least 1).
    void SetConnectTimeout(unsigned int aMilliseconds);

    static void Startup();
    static void Cleanup();

    // The IPv4 address filled by Resolve, port and address in network byte order.
    struct Address
    {
        short Family;
        unsigned short Port;
        unsigned int Host;
    };
    const Address& GetAddress() const { return mAddress; }
    int GetType() const { return mType; }

private:
    int mType;
    std::atomic<uintptr_t> mSocket; // 0 when none
    Address mAddress;
    std::atomic<bool> mConnected; // read by a receive thread while another closes
    bool mBlocking;
    unsigned int mConnectTimeoutMs;
};
