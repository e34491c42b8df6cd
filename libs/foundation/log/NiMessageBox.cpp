#include "libs/foundation/log/NiMessageBox.h"

#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/platform/PlatformDialogs.h"

int NiMessageBox(const char* aText, const char* aCaption)
{
    const int kOk = 1;
    if (xni_is_unattended())
    {
        // Nobody would press the button: leave the text in the log and answer OK.
        xni_error_msg(" > MESSAGE BOX \"%s\" (not shown, unattended run) :\n   %s\n",
                      aCaption ? aCaption : "", aText ? aText : "");
        return kOk;
    }
    return KvPlatform::ShowMessageBox(aText, aCaption);
}
