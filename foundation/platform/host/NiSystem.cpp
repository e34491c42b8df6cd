// Host build: the engine's system services (no message box: its text goes to the log).
#include "foundation/platform/NiSystem.h"

#include "foundation/log/c_xni_log.h"

#include <chrono>
#include <strings.h>
#include <unistd.h>

float ClockSeconds()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

int NiStricmp(const char* aFirst, const char* aSecond)
{
    return strcasecmp(aFirst ? aFirst : "", aSecond ? aSecond : "");
}

int NiMessageBox(const char* aText, const char* aCaption)
{
    xni_error_msg(" > MESSAGE BOX \"%s\" (not shown, host build) :\n   %s\n", aCaption ? aCaption : "",
                  aText ? aText : "");
    return 1;  // OK
}

int NiFileExists(const char* aPath, int aMode)
{
    if (!aPath)
        return -1;
    return access(aPath, aMode) == 0 ? 0 : -1;
}
