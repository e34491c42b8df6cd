// The texts of the result page's error view: the message for an error code with its
// values, and the failure report appended to "update_errors.txt".
#pragma once

#include "foundation/text/QNVString.h"

class UpdateTexts;
struct UpdateInfo;

// Codes the update pages report (the server may send any other non-zero code).
enum UpdateResultCode
{
    kUpdateNotStarted = 500,    // a connection or download was not started
    kUpdateConnectFailed = 501, // detail: the connection's error
    kUpdateTimedOut = 502,
    kUpdateConnectionLost = 503, // detail: the connection's error
    kUpdateNotSent = 504,
    kUpdateNoDiskSpace = 505,
    kUpdateHttpFailed = 506,     // detail: the HTTP status
    kUpdateNoRecord = 507,
    kUpdateArchiveFailed = 508,  // detail: the archive reader's code
    kUpdateScriptFailed = 510,
    kUpdateVersionFailed = 511,
    kUpdateBadReply = 600,
    kUpdateNoUpdates = 800,      // success views
    kUpdateInstalled = 802,
};

// The error message of a code (without the closing "error_extra" text). aDrive is the
// drive of the launcher's program file ("C:"), aTotalSize the list's size in kilobytes.
QNVString UpdateErrorMessage(const UpdateTexts& aTexts, int aCode, int aDetail, const QNVString& aDrive,
                             long long aTotalSize);

// What a failure report tells besides the code and the message.
struct UpdateReportInfo
{
    QNVString host;
    int port = 0;
    int installed_version = 0;
    int record_count = 0;
    const UpdateInfo* current = nullptr; // the install page's record, when it has one
    int script_kind = 0;
    int script_size = 0;
};

// Appends the report of a failed update run to "update_errors.txt" (current folder).
void WriteFailureReport(int aCode, int aDetail, const UpdateReportInfo& aInfo, const QNVString& aMessage);
