// What the update check's connection and the archive download report to the update
// flow, one type per event. The network side turns its messages into these on the
// main thread; the flow never reads a message body.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <variant>

// The connection to the update server was made (result 0) or failed (its error).
struct CheckConnected
{
    int result = 0;
};
// The connection broke while the check waited.
struct CheckLost
{
    int error = 0;
};
// The server's reply to the check, or the end of the wait for it.
struct CheckReply
{
    QNVString text;
    bool timed_out = false;
};
using CheckEvent = std::variant<CheckConnected, CheckLost, CheckReply>;

// The download's connection was made (result 0) or failed (its error).
struct DownloadConnected
{
    int result = 0;
};
// Body bytes arrived: percent of the declared length (0 without one).
struct DownloadProgress
{
    int total = 0;
    int received = 0;
    int percent = 0;
    float rate = 0.0f; // kilobytes per second
};
// The whole archive is in the target stream.
struct DownloadComplete
{
};
// The download failed: a connection error, or (error 0) the server's HTTP status.
struct DownloadFailed
{
    int error = 0;
    int status = 0;
};
// The connection was ended by this side (a cancel).
struct DownloadEnded
{
};
using DownloadEvent =
    std::variant<DownloadConnected, DownloadProgress, DownloadComplete, DownloadFailed, DownloadEnded>;
