// TButton: a push button; OnClick (of TControl) fires when it is pressed.
#pragma once

#include "libs/forms/TControl.h"

class TButton : public TControl
{
public:
    explicit TButton(TWinControl* aParent);

protected:
    bool ReflectedMessage(TMessage& aMessage) override;
};
