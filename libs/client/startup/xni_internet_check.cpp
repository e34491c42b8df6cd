/*
 * Tries one time-limited TCP connection to the world server of the run's region and logs a
 * failure. The run context carries both the region read here and the flag that stops later calls,
 * so the region has to be set before the first call.
 */
#include "libs/client/startup/xni_internet_check.h"

#include "libs/client/startup/xni_region.h"
#include "libs/client/startup/xni_run_context.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/platform/QNVSocket.h"

bool xni_probe_tcp(const char* host, int port, unsigned int timeout_ms)
{
    QNVSocket::Startup();
    bool connected;
    {
        // The inner block destroys the socket before Cleanup runs, so its destructor still finds
        // the socket library started.
        QNVSocket socket;
        socket.SetConnectTimeout(timeout_ms);
        connected = socket.Connect(host, port, QNVSocket::QNV_SOCKET_TCP) == QNVSocket::QNV_SOCKET_OK;
        socket.Close();
    }
    QNVSocket::Cleanup();
    return connected;
}

int xni_check_internet(xni_run_context& run)
{
    if (run.internet_checked)
        return 0;
    xni_debug_msg("[Checking internet connection]\n");
    if (!xni_probe_tcp(xni_get_region_world_host(xni_get_current_region(run)), XNI_INTERNET_CHECK_PORT,
                       XNI_INTERNET_CHECK_TIMEOUT_MS))
        xni_debug_msg(" - Failed to activate firewall\n");
    // Set after a failed attempt too, so an unreachable server costs the wait only once per run.
    run.internet_checked = true;
    return 0;
}
