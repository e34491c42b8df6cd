/*
 * Wraps a system push button and turns its BN_CLICKED notification, which arrives in
 * ReflectedMessage, into DoClick and so into OnClick.
 */
#include "libs/forms/TButton.h"

#include "libs/forms/win32/FormsPlatform.h"

TButton::TButton(TWinControl* aParent)
    : TControl(aParent)
{
    CreateHandle("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, false);
}

bool TButton::ReflectedMessage(TMessage& aMessage)
{
    if (aMessage.Msg == WM_COMMAND && HIWORD(aMessage.WParam) == BN_CLICKED)
    {
        DoClick();
        aMessage.Result = 0;
        return true;
    }
    return false;
}
