// TLabel: a line (or word-wrapped lines) of text on its parent's background, in the
// font's style and colour. Reports clicks and the pointer entering and leaving it
// (OnClick, OnMouseEnter, OnMouseLeave of TControl); Cursor sets the pointer over it.
#pragma once

#include "libs/forms/TControl.h"

class TLabel : public TControl
{
public:
    explicit TLabel(TWinControl* aParent);

protected:
    TLabel(TWinControl* aParent, unsigned aExtraStyle);
    bool ReflectedMessage(TMessage& aMessage) override;
};
