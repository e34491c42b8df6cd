// Windows side of the dialogs face: the topmost message box and the error box, without an
// owner.
#include "libs/foundation/platform/PlatformDialogs.h"

#include <windows.h>

namespace KvPlatform
{
int ShowMessageBox(const char* aText, const char* aCaption)
{
    return MessageBoxA(nullptr, aText, aCaption, MB_OK | MB_TOPMOST);
}

int ShowErrorBox(const char* aText, const char* aCaption)
{
    return MessageBoxA(nullptr, aText, aCaption, MB_OK | MB_ICONERROR);
}
} // namespace KvPlatform
