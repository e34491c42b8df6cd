// The texts of the result page's error view: the message for an error code with its
// values, and the failure report appended to "update_errors.txt".
#pragma once

#include "libs/launcher/UpdateResultCode.h"

#include "libs/foundation/text/QNVString.h"

class UpdateTexts;
struct UpdateInfo;

// The error message of a code (without the closing "error_extra" text). aDrive is the
// drive of the launcher's program file ("C:"), aTotalSize the list's size in kilobytes.
QNVString UpdateErrorMessage(const UpdateTexts& aTexts, int aCode, int aDetail, const QNVString& aDrive,
                             long long aTotalSize);

// What a failure report tells besides the code and the message.
struct UpdateReportInfo
{
    QNVString host;
    int port = 0;
    int download_port = 0;
    int installed_version = 0;
    int record_count = 0;
    const UpdateInfo* current = nullptr; // the install page's record, when it has one
    int script_kind = 0;
    int script_size = 0;
};

// Appends the report of a failed update run to "update_errors.txt" (current folder).
void WriteFailureReport(int aCode, int aDetail, const UpdateReportInfo& aInfo, const QNVString& aMessage);
