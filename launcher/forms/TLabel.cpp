#include "TLabel.h"

#include "FormsPlatform.h"

TLabel::TLabel(TWinControl* aParent) : TLabel(aParent, 0)
{
}

TLabel::TLabel(TWinControl* aParent, unsigned aExtraStyle) : TControl(aParent)
{
    // SS_NOTIFY: clicks and mouse moves reach the label instead of passing through.
    CreateHandle("STATIC", SS_LEFT | SS_NOTIFY | aExtraStyle, 0, false);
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
