/*
 * Builds full paths beside the running program and reports a failed initialisation in the run's
 * region.
 */
#include "libs/client/startup/xni_program_files.h"

#include "libs/client/startup/xni_crash_texts.h"
#include "libs/client/startup/xni_region.h"
#include "libs/client/startup/xni_run_context.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/platform/PlatformDialogs.h"
#include "libs/foundation/platform/PlatformProcess.h"

std::string xni_program_folder_file(const std::string& program_path, const char* name)
{
    // For "C:\Game\a.exe" the last separator is at index 7, so the first 8 characters, "C:\Game\",
    // are kept with their backslash.
    std::string::size_type slash = program_path.find_last_of("\\/");
    std::string folder = slash == std::string::npos ? std::string() : program_path.substr(0, slash + 1);
    // A null name gives the folder alone.
    return folder + (name ? name : "");
}

std::string xni_launcher_path()
{
    return xni_program_folder_file(KvPlatform::ProgramPath(), "Kickvale.exe");
}

void xni_show_init_failure(const xni_run_context& run)
{
    xni_message_text message = xni_init_failure_message(xni_get_current_region(run));
    // An unattended run has nobody to close a message box, so the same caption and text go to the
    // log.
    if (xni_is_unattended())
        xni_error_msg("%s: %s", message.caption, message.text.c_str());
    else
        KvPlatform::ShowMessageBox(message.text.c_str(), message.caption);
}
