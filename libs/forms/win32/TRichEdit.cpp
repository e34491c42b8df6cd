/*
 * A memo on the rich edit class, set to plain text while empty.
 */
#include "libs/forms/TRichEdit.h"

#include "libs/forms/win32/FormsPlatform.h"

#include <richedit.h>

TRichEdit::TRichEdit(TWinControl* aParent)
    : TMemo(aParent, RICHEDIT_CLASSA)
{
    if (Handle())
        SendMessageA(Handle(), EM_SETTEXTMODE, TM_PLAINTEXT, 0);
}
