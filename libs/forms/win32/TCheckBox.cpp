/*
 * Wraps a system check box that keeps the checked state itself, so the state is read by message
 * and not stored twice. A user's click and a change from code both end in DoClick.
 */
#include "libs/forms/TCheckBox.h"

#include "libs/forms/win32/FormsPlatform.h"

TCheckBox::TCheckBox(TWinControl* aParent)
    : TControl(aParent)
{
    CreateHandle("BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0, false);
}

bool TCheckBox::Checked() const
{
    return Handle() && SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool aChecked)
{
    // Setting the present state raises no event, so an OnClick handler may set the same value
    // again without recursing.
    if (!Handle() || Checked() == aChecked)
        return;
    SendMessageA(Handle(), BM_SETCHECK, aChecked ? BST_CHECKED : BST_UNCHECKED, 0);
    DoClick();
}

void TCheckBox::Click()
{
    SetChecked(!Checked());
}

bool TCheckBox::ReflectedMessage(TMessage& aMessage)
{
    if (aMessage.Msg == WM_CTLCOLORSTATIC || aMessage.Msg == WM_CTLCOLORBTN)
        return AnswerColour(aMessage);
    // The box has toggled itself when it reports the click.
    if (aMessage.Msg == WM_COMMAND && HIWORD(aMessage.WParam) == BN_CLICKED)
    {
        DoClick();
        aMessage.Result = 0;
        return true;
    }
    return false;
}
