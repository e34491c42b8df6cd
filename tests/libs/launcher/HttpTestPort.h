// The archive server of a launcher test on a port of its own: the first free port of a
// range, so that test programs running side by side, or any other program holding the
// launcher's usual download port, never meet it.
#pragma once

#include "tests/peers/http_peer.h"

const int kHttpTestFirstPort = 47800;
const int kHttpTestPortCount = 200;

// Starts aServer on the first free port of the range; the port, 0 when none was free.
inline int StartHttpTestPeer(http_peer& aServer)
{
    for (int port = kHttpTestFirstPort; port < kHttpTestFirstPort + kHttpTestPortCount; ++port)
        if (aServer.start(port, 0))
            return port;
    return 0;
}

// A port of the range where nothing listens a moment ago (0 when none was found).
inline int FreeHttpTestPort()
{
    http_peer probe;
    int port = StartHttpTestPeer(probe);
    probe.stop();
    return port;
}
