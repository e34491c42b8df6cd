#pragma once

// Socket helpers shared by the scripted test server and the HTTP peer.

#include <winsock2.h>

// Starts Winsock once for the whole program.
void peer_winsock_start();
// A socket listening on 127.0.0.1:aPort with exclusive use of the port; INVALID_SOCKET
// when the port cannot be had.
SOCKET peer_listen_loopback(int aPort, int aBacklog);
// Waits up to aMs for the socket to become readable: 1 readable, 0 not yet, -1 error.
int peer_wait_readable(SOCKET aSocket, int aMs);
// Sends small pieces at once (a test's split header must leave as split).
void peer_set_nodelay(SOCKET aSocket);
