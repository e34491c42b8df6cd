// The internet check: one TCP connection to the run's current region's world server on port
// 6000, opened and closed once per run before the application object exists. Only its
// failure is logged; nothing depends on the result. The connection attempt is bounded, so
// an unreachable server cannot hold up the start.
#pragma once

const int XNI_INTERNET_CHECK_PORT = 6000;
const unsigned int XNI_INTERNET_CHECK_TIMEOUT_MS = 3000;

struct xni_run_context;

// 0; later calls for the same run do nothing.
int xni_check_internet(xni_run_context& run);
// True when a TCP connection to the host and port was made within the time.
bool xni_probe_tcp(const char* host, int port, unsigned int timeout_ms);
