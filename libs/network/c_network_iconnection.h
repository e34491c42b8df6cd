#pragma once

// What a c_network_connection reports to its owner. Every operation is called on the
// connection's receive thread, so an owner guards its own state.
class c_network_iconnection
{
public:
    virtual ~c_network_iconnection() {}
    // Result of the connection attempt: 0 connected, otherwise the socket error code.
    virtual void on_connected(int aError) = 0;
    // The receive loop ended after the connection was closed locally.
    virtual void on_closed() = 0;
    // The receive loop ended because the connection failed or the peer closed it; aError
    // is the code recorded when the socket was closed.
    virtual void on_error(int aError) = 0;
    // aData is the start of the receive buffer, aLength the bytes not yet consumed;
    // returns how many leading bytes were consumed (0: none, wait for more).
    virtual int on_received(char* aData, int aLength) = 0;
};
