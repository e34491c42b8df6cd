/*
 * Words a failed update run for the user and writes its details to the update log.
 * UpdateErrorMessage picks a template by code and fills in the detail, the code itself, the drive
 * or the total size. WriteFailureReport takes a finished message and puts it last, below the raw
 * numbers. Neither keeps state between calls, and the order of the log calls is the layout of the
 * report.
 */
#include "libs/launcher/UpdateResultText.h"

#include "libs/launcher/LauncherTexts.h"
#include "libs/launcher/UpdateFlowPorts.h"
#include "libs/launcher/UpdateInfo.h"

#include "libs/update/UpdateErrorLog.h"
#include "libs/update/UpdateTextFormat.h"
#include "libs/update/UpdateTexts.h"

#include <climits>

namespace
{
QNVString Text(const UpdateTexts& aTexts, const char* aToken)
{
    return aTexts.GetText(kLauncherSection, aToken);
}
}

QNVString UpdateErrorMessage(const UpdateTexts& aTexts, int aCode, int aDetail, const QNVString& aDrive,
                             long long aTotalSize)
{
    switch (aCode)
    {
        // Both codes share one text. A start that failed has no connection error, so the flow
        // passes -1 as its detail.
        case kUpdateNotStarted:
        case kUpdateConnectFailed: return FormatUpdateText(Text(aTexts, "error_connect"), "d", aDetail);
        case kUpdateTimedOut: return Text(aTexts, "error_timeout");
        case kUpdateConnectionLost: return FormatUpdateText(Text(aTexts, "error_disconnect"), "d", aDetail);
        case kUpdateNotSent: return Text(aTexts, "error_send");
        case kUpdateNoDiskSpace:
        {
            // The 64-bit total is clamped before it is narrowed to an int: 3000000000 kilobytes
            // are shown as 2147483647 instead of wrapping to a negative number.
            int size = aTotalSize > INT_MAX ? INT_MAX
                                            : (aTotalSize < INT_MIN ? INT_MIN : static_cast<int>(aTotalSize));
            return FormatUpdateText(Text(aTexts, "error_nodiskspace"), "sd", aDrive.c_str(), size);
        }
        case kUpdateHttpFailed: return FormatUpdateText(Text(aTexts, "error_httpget"), "d", aDetail);
        case kUpdateArchiveFailed:
        {
            QNVString message = FormatUpdateText(Text(aTexts, "error_zip_main"), "d", aDetail);
            // Only these reader codes add a second sentence. Any other detail leaves the main text
            // alone, such as the 0 the flow passes when the archive could not be opened.
            if (aDetail == 512 || aDetail == 1024)
                message += " " + FormatUpdateText(Text(aTexts, "error_zip_nofile"), "s", aDrive.c_str());
            else if (aDetail == 1792 || aDetail == 2048)
                message += " " + Text(aTexts, "error_zip_corrupt");
            return message;
        }
        // The detail is the platform's error from starting the runner, or 0 when the runner's
        // arguments could not be built.
        case kUpdateScriptFailed: return FormatUpdateText(Text(aTexts, "error_script"), "d", aDetail);
        case kUpdateVersionFailed:
            return FormatUpdateText(Text(aTexts, "error_setversion"), "s", aDrive.c_str());
        case kUpdateBadReply: return FormatUpdateText(Text(aTexts, "error_unknown"), "d", aDetail);
        // Codes chosen by the server end here, as does kUpdateNoRecord. The flow gives them the
        // detail -1, so the code is shown instead.
        default: return FormatUpdateText(Text(aTexts, "error_default"), "d", aCode);
    }
}

void WriteFailureReport(int aCode, int aDetail, const UpdateReportInfo& aInfo, const QNVString& aMessage)
{
    LogUpdateError("-------------------------------------------------------------------------------\n");
    // The date is a temporary string; it lives until the call returns, long enough for its
    // c_str().
    LogUpdateError("- UPDATE FAILURE ( %s ) -----------------------------------------------\n",
                   UpdateReportDate().c_str());
    LogUpdateError("-------------------------------------------------------------------------------\n\n");
    // Both numbers are logged raw, which keeps apart failures that share a message, such as 500
    // and 501.
    LogUpdateError("Error(s) : %d/%d\n\n", aCode, aDetail);
    LogUpdateError("Version  : %s\n", kLauncherVersion);
    LogUpdateError("Adress   : %s\n", aInfo.host.c_str());
    LogUpdateError("Port(s)  : %d/%d\n", aInfo.port, aInfo.download_port);
    LogUpdateError("Message  : %d\n\n", kUpdateCheckMessage);
    LogUpdateError("- UPDATE INFORMATION ----------------------------------------------------------\n\n");
    LogUpdateError("Version  : %d\n", aInfo.installed_version);
    LogUpdateError("Found    : %d\n\n", aInfo.record_count);
    // The flow has no current record until the first download begins, so a null one leaves this
    // section out.
    if (aInfo.current)
    {
        LogUpdateError("- FILE INFORMATION ------------------------------------------------------------\n\n");
        LogUpdateError("File     : %s\n", aInfo.current->text.c_str());
        LogUpdateError("ID       : %d\n", aInfo.current->version);
        LogUpdateError("Type     : %d\n", aInfo.current->kind);
        LogUpdateError("Size     : %d\n", aInfo.current->size);
        LogUpdateError("\n");
    }
    LogUpdateError("- SCRIPT INFORMATION ----------------------------------------------------------\n\n");
    LogUpdateError("Mode     : %d\n", aInfo.script_kind);
    LogUpdateError("Size     : %d\n\n", aInfo.script_size);
    LogUpdateError("- ERROR MESSAGE ---------------------------------------------------------------\n\n");
    // Passed as an argument, not as the format, so a percent sign in the message is printed as it
    // stands.
    LogUpdateError("%s\n\n\n\n", aMessage.c_str());
}
