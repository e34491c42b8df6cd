// TBevel: an etched separator line or frame.
#pragma once

#include "libs/forms/TControl.h"

enum TBevelShape
{
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine
};

class TBevel : public TControl
{
public:
    // The parent given here also owns the bevel and deletes it, even after SetParent has moved it
    // to another parent.
    explicit TBevel(TWinControl* aParent);

    TBevelShape Shape() const { return mShape; }
    void SetShape(TBevelShape aShape);

protected:
    bool WndProc(TMessage& aMessage) override;

private:
    TBevelShape mShape;
};
