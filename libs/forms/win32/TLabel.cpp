#include "libs/forms/TLabel.h"

#include "libs/forms/win32/FormsPlatform.h"

TLabel::TLabel(TWinControl* aParent)
    : TLabel(aParent, 0)
{
}

TLabel::TLabel(TWinControl* aParent, unsigned aExtraStyle)
    : TControl(aParent)
{
    // SS_NOTIFY: clicks and mouse moves reach the label instead of passing through.
    // SS_NOPREFIX: captions are data (links, file names); an '&' is shown as it is.
    CreateHandle("STATIC", SS_LEFT | SS_NOTIFY | SS_NOPREFIX | aExtraStyle, 0, false);
}

bool TLabel::ReflectedMessage(TMessage& aMessage)
{
    if (aMessage.Msg == WM_CTLCOLORSTATIC)
        return AnswerColour(aMessage);
    if (aMessage.Msg == WM_COMMAND && HIWORD(aMessage.WParam) == STN_CLICKED)
    {
        DoClick();
        aMessage.Result = 0;
        return true;
    }
    return false;
}
