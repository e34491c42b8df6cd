#pragma once

// Socket helpers shared by the scripted test server and the HTTP peer, on the platform
// face (a socket is a non-zero number, 0 for none).

#include <cstdint>

typedef uintptr_t peer_socket;

// Starts the socket layer once for the whole program.
void peer_sockets_start();
// A socket listening on 127.0.0.1:aPort (0: a free port; aPort becomes the port taken)
// with exclusive use of the port; 0 when the port cannot be had.
peer_socket peer_listen_loopback(int& aPort, int aBacklog);
// A connection to 127.0.0.1:aPort (a test's raw client); 0 on failure.
peer_socket peer_connect_loopback(int aPort, unsigned int aTimeoutMs);
// The next waiting connection of a listener; 0 on failure.
peer_socket peer_accept(peer_socket aListener);
// Waits up to aMs for the socket to become readable: 1 readable, 0 not yet, -1 error.
int peer_wait_readable(peer_socket aSocket, int aMs);
// Sends small pieces at once (a test's split header must leave as split).
void peer_set_nodelay(peer_socket aSocket);
void peer_set_receive_buffer(peer_socket aSocket, int aBytes);
// One send or receive call: the count, 0 when the peer closed, -1 on error.
int peer_send(peer_socket aSocket, const char* aData, int aLength);
int peer_receive(peer_socket aSocket, char* aBuffer, int aSize);
// Ends sending (aSendOnly) or both directions; wakes a thread blocked on the socket.
void peer_shutdown(peer_socket aSocket, bool aSendOnly);
void peer_close(peer_socket aSocket);
