// Dialogs on a POSIX host: the message goes to stderr and the answer is OK.
#include "libs/foundation/platform/PlatformDialogs.h"

#include <cstdio>

namespace KvPlatform
{
int ShowMessageBox(const char* aText, const char* aCaption)
{
    std::fprintf(stderr, "[%s] %s\n", aCaption ? aCaption : "", aText ? aText : "");
    return 1;
}

int ShowErrorBox(const char* aText, const char* aCaption)
{
    return ShowMessageBox(aText, aCaption);
}
} // namespace KvPlatform
