// The codes an update run ends with: errors shown on the result page (the update server
// may send any other non-zero code) and the two success codes.
#pragma once

enum UpdateResultCode
{
    kUpdateNotStarted = 500,    // a connection or download was not started
    kUpdateConnectFailed = 501, // detail: the connection's error
    kUpdateTimedOut = 502,
    kUpdateConnectionLost = 503, // detail: the connection's error
    kUpdateNotSent = 504,
    kUpdateNoDiskSpace = 505,
    kUpdateHttpFailed = 506, // detail: the HTTP status
    kUpdateNoRecord = 507,
    kUpdateArchiveFailed = 508, // detail: the archive reader's code
    kUpdateScriptFailed = 510,
    kUpdateVersionFailed = 511,
    kUpdateBadReply = 600,
    kUpdateNoUpdates = 800, // success views
    kUpdateInstalled = 802,
};
