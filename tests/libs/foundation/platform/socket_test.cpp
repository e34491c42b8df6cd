/*
 * Tests the socket class against real peers on the loopback address, with the other end driven
 * through raw Winsock calls in the same process. A listener takes a port chosen by the system, the
 * class connects to it, and the test accepts and plays the peer. Listener objects and the UDP case
 * pair their own WSAStartup with a WSACleanup. That balance matters for the last case, which
 * expects Winsock to shut down with the last socket object.
 */
#include <doctest/doctest.h>

#include "libs/foundation/platform/QNVClock.h"
#include "libs/foundation/platform/QNVSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>
#include <string>
#include <thread>

namespace
{
// A loopback TCP listener on a free port, driven by the test itself through raw Winsock.
class Listener
{
public:
    // Port 0 lets the system pick a free port, so runs do not collide with each other or with
    // other programs. The number is known only after bind, which is why getsockname reads it back.
    // A smaller backlog lets fewer connections wait to be accepted.
    explicit Listener(int aBacklog = 4)
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        mSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(mSocket, aBacklog);
        int size = sizeof(address);
        getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &size);
        mPort = ntohs(address.sin_port);
    }
    // The socket is closed while Winsock is still started; the cleanup then gives back this
    // object's own start.
    ~Listener()
    {
        closesocket(mSocket);
        WSACleanup();
    }
    int Port() const { return mPort; }
    // Blocks until a connection is waiting, so call it after a connect that succeeded. The caller
    // must close the socket it returns.
    SOCKET Accept() { return accept(mSocket, nullptr, nullptr); }

private:
    SOCKET mSocket;
    int mPort;
};

// A port on which nothing listens: bound once, then released.
int FreePort()
{
    // The port number is copied before the probe is destroyed, so the port is already closed when
    // the caller gets it.
    Listener probe;
    return probe.Port();
}

// TCP may deliver one send in several pieces, so the loop reads until enough bytes have come. It
// ends early when the peer closes or an error occurs, and then returns fewer. It can also return
// more than asked, since each recv takes up to 256 bytes.
std::string ReceiveAll(SOCKET aPeer, size_t aLength)
{
    std::string bytes;
    char buffer[256];
    while (bytes.size() < aLength)
    {
        int got = recv(aPeer, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}
}

TEST_SUITE("socket")
{
    TEST_CASE("a new socket is not connected and refuses to send or receive")
    {
        QNVSocket socket;
        CHECK_FALSE(socket.IsConnected());
        char buffer[8];
        // Starts at 99 so the check can tell a count set to 0 from one left alone.
        int count = 99;
        CHECK(socket.Send("x", 1, count) == QNVSocket::QNV_SOCKET_NOT_CONNECTED);
        CHECK(count == 0);
        count = 99;
        CHECK(socket.Receive(buffer, sizeof(buffer), count) == QNVSocket::QNV_SOCKET_NOT_CONNECTED);
        CHECK(count == 0);
        CHECK(socket.WaitReadable(1) == QNVSocket::QNV_SOCKET_NOT_CONNECTED);
        // Closing a socket that was never connected counts as success.
        CHECK(socket.Close() == QNVSocket::QNV_SOCKET_OK);
    }

    TEST_CASE("resolve fills family, port and address from a dotted text or a name")
    {
        QNVSocket socket;
        CHECK(socket.Resolve("10.1.2.3", 6000) == 0);
        CHECK(socket.GetAddress().Family == AF_INET);
        // Port and host are kept in network byte order, so they are compared with converted
        // values.
        CHECK(socket.GetAddress().Port == htons(6000));
        CHECK(socket.GetAddress().Host == inet_addr("10.1.2.3"));
        CHECK(socket.Resolve("localhost", 80) == 0);
        CHECK(socket.GetAddress().Host == htonl(INADDR_LOOPBACK));
        // A missing name gives the Winsock code for an unknown host.
        CHECK(socket.Resolve(nullptr, 80) == WSAHOST_NOT_FOUND);
    }

    TEST_CASE("loopback round trip: connect, send, receive, peer closes, close")
    {
        Listener listener;
        QNVSocket socket;
        REQUIRE(socket.Connect("127.0.0.1", listener.Port(), QNVSocket::QNV_SOCKET_TCP) == 0);
        CHECK(socket.IsConnected());
        CHECK(socket.GetType() == QNVSocket::QNV_SOCKET_TCP);
        CHECK(socket.GetAddress().Port == htons(static_cast<u_short>(listener.Port())));
        CHECK(socket.GetAddress().Host == htonl(INADDR_LOOPBACK));
        // The connect above could finish first because the system completes the handshake for a
        // listening socket and queues the connection until it is accepted. That is why one thread
        // can play both sides.
        SOCKET peer = listener.Accept();
        REQUIRE(peer != INVALID_SOCKET);

        // A second connect keeps the first connection.
        CHECK(socket.Connect("127.0.0.1", listener.Port(), QNVSocket::QNV_SOCKET_TCP) ==
              QNVSocket::QNV_SOCKET_ALREADY_CONNECTED);
        CHECK(socket.IsConnected());

        int sent = 0;
        CHECK(socket.Send("hello peer", 10, sent) == 0);
        CHECK(sent == 10);
        CHECK(ReceiveAll(peer, 10) == "hello peer");

        // Nothing to read yet: the wait times out.
        CHECK(socket.WaitReadable(1) == QNVSocket::QNV_SOCKET_TIMED_OUT);

        std::thread answer(
            [peer]
            {
                // The delay gives the main thread time to be waiting already when the reply
                // arrives.
                Sleep(200);
                send(peer, "reply", 5, 0);
            });
        // A limit of 0 means no limit here, not an immediate poll.
        CHECK(socket.WaitReadable(0) == 0); // waits without limit until the reply arrives
        answer.join();
        char buffer[64];
        int received = 0;
        CHECK(socket.Receive(buffer, sizeof(buffer), received) == 0);
        CHECK(std::string(buffer, received) == "reply");

        closesocket(peer);
        CHECK(socket.WaitReadable(5) == 0); // the closure makes it readable
        received = 99;
        // The peer's orderly close has a result code of its own, so a caller need not read a
        // success with 0 bytes as the end. The count is still reset from 99 to 0.
        CHECK(socket.Receive(buffer, sizeof(buffer), received) == QNVSocket::QNV_SOCKET_CLOSED_BY_PEER);
        CHECK(received == 0);

        CHECK(socket.Close() == 0);
        CHECK_FALSE(socket.IsConnected());
        CHECK(socket.Send("x", 1, sent) == QNVSocket::QNV_SOCKET_NOT_CONNECTED);
    }

    TEST_CASE("non-blocking receive, then close back in blocking mode; reconnect after close")
    {
        Listener listener;
        QNVSocket socket;
        REQUIRE(socket.Connect("127.0.0.1", listener.Port(), QNVSocket::QNV_SOCKET_TCP) == 0);
        SOCKET peer = listener.Accept();
        CHECK(socket.SetBlocking(false) == 0);
        char buffer[16];
        int received = 0;
        // With no data waiting, a non-blocking receive passes on the plain Winsock code, which a
        // caller must treat as "try later" and not as a lost connection.
        CHECK(socket.Receive(buffer, sizeof(buffer), received) == WSAEWOULDBLOCK);
        CHECK(received == 0);
        CHECK(socket.SetOption(IPPROTO_TCP, TCP_NODELAY, 1) == 0);
        CHECK(socket.Close() == 0);
        closesocket(peer);

        // The object is reusable: a new connect after the close succeeds.
        REQUIRE(socket.Connect("127.0.0.1", listener.Port(), QNVSocket::QNV_SOCKET_TCP) == 0);
        peer = listener.Accept();
        int sent = 0;
        CHECK(socket.Send("again", 5, sent) == 0);
        CHECK(ReceiveAll(peer, 5) == "again");
        closesocket(peer);
    }

    TEST_CASE("failed connects answer the Winsock code and leave the socket unconnected")
    {
        QNVSocket socket;
        // FreePort has closed its listener, so the loopback address refuses at once and no
        // time-out is involved.
        CHECK(socket.Connect("127.0.0.1", FreePort(), QNVSocket::QNV_SOCKET_TCP) == WSAECONNREFUSED);
        CHECK_FALSE(socket.IsConnected());
        int sent = 0;
        CHECK(socket.Send("x", 1, sent) == QNVSocket::QNV_SOCKET_NOT_CONNECTED);
        // An unknown socket type is an error, never a success.
        CHECK(socket.Connect("127.0.0.1", FreePort(), 7) == WSAESOCKTNOSUPPORT);
        CHECK_FALSE(socket.IsConnected());
    }

    TEST_CASE("the unspecified address is no connect target, even with a listener on this machine")
    {
        Listener listener;
        // Both types are tried because a UDP connect exchanges no packets and so gets no refusal
        // from a peer; the address itself has to be turned down.
        for (int type : {int(QNVSocket::QNV_SOCKET_TCP), int(QNVSocket::QNV_SOCKET_UDP)})
        {
            CAPTURE(type);
            QNVSocket socket;
            CHECK(socket.Connect("0.0.0.0", listener.Port(), type) == WSAEADDRNOTAVAIL);
            CHECK_FALSE(socket.IsConnected());
            // The same object still connects to a real address afterwards.
            if (type == QNVSocket::QNV_SOCKET_TCP)
            {
                CHECK(socket.Connect("127.0.0.1", listener.Port(), type) == QNVSocket::QNV_SOCKET_OK);
                // Takes the finished connection out of the listener's queue and closes the peer's
                // end.
                closesocket(listener.Accept());
            }
        }
    }

    TEST_CASE("a connect to a peer that never answers gives up after the time-out")
    {
        // A listener whose backlog is full and never accepts drops further connection requests
        // unanswered.
        Listener listener(0);
        // These take up the listener's queue. Some may connect and others time out, so their
        // results are ignored. They stay alive to the end of the case, which keeps the queue full
        // while the measured connect runs.
        QNVSocket fillers[4];
        for (QNVSocket& filler : fillers)
        {
            filler.SetConnectTimeout(300);
            filler.Connect("127.0.0.1", listener.Port(), QNVSocket::QNV_SOCKET_TCP);
        }
        QNVSocket socket;
        socket.SetConnectTimeout(1000);
        long long start = QNVClockNow();
        int result = socket.Connect("127.0.0.1", listener.Port(), QNVSocket::QNV_SOCKET_TCP);
        long long elapsed = QNVClockElapsedMs(start);
        CHECK(result == WSAETIMEDOUT);
        CHECK_FALSE(socket.IsConnected());
        // The lower bound shows that the connect really waited and was not refused at once. The
        // upper bound shows that the 1000 ms setting was used and not the system's much longer
        // wait.
        CHECK(elapsed >= 900);
        CHECK(elapsed < 5000);
    }

    TEST_CASE("UDP: connect names the peer, send and receive datagrams")
    {
        WSADATA data;
        // The raw peer is created before any QNVSocket exists in this case, so the test has to
        // start Winsock itself.
        WSAStartup(MAKEWORD(2, 2), &data);
        SOCKET peer = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(peer, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        int size = sizeof(address);
        getsockname(peer, reinterpret_cast<sockaddr*>(&address), &size);

        QNVSocket socket;
        REQUIRE(socket.Connect("127.0.0.1", ntohs(address.sin_port), QNVSocket::QNV_SOCKET_UDP) == 0);
        CHECK(socket.GetType() == QNVSocket::QNV_SOCKET_UDP);
        int sent = 0;
        CHECK(socket.Send("ping", 4, sent) == 0);
        char buffer[16];
        sockaddr_in from = {};
        int fromSize = sizeof(from);
        int got = recvfrom(peer, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        REQUIRE(got == 4);
        // The class never named its own port, so the peer learns it from the sender address of the
        // first datagram. This is why "ping" has to come before "pong".
        sendto(peer, "pong", 4, 0, reinterpret_cast<sockaddr*>(&from), fromSize);
        CHECK(socket.WaitReadable(5) == 0);
        int received = 0;
        CHECK(socket.Receive(buffer, sizeof(buffer), received) == 0);
        CHECK(std::string(buffer, received) == "pong");
        closesocket(peer);
        WSACleanup();
    }

    TEST_CASE("Winsock stays started until the last socket object is gone")
    {
        // Taken first, so that the listener inside has given back its own start and the two
        // sockets below are the users that count.
        int port = FreePort();
        QNVSocket* first = new QNVSocket;
        QNVSocket* second = new QNVSocket;
        // Winsock counts starts and cleanups for the whole process, so removing one of two users
        // must not shut it down for the other.
        delete first;
        // Still started: the connect reaches the network and is refused.
        CHECK(second->Connect("127.0.0.1", port, QNVSocket::QNV_SOCKET_TCP) == WSAECONNREFUSED);
        delete second;
        // Cleaned up with the last object: Winsock is no longer usable.
        SOCKET raw = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // This holds as long as nothing else in the process keeps Winsock started; an unbalanced
        // WSAStartup in another case would make it fail.
        CHECK(raw == INVALID_SOCKET);
        CHECK(WSAGetLastError() == WSANOTINITIALISED);
        if (raw != INVALID_SOCKET)
            closesocket(raw);
    }
}
