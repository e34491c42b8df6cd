// TWinControl: a control that holds others (forms and panels). It fills its
// background with its colour, passes child notifications (clicks, colour requests)
// to the child they concern, and moves bottom-anchored children when it resizes.
#pragma once

#include "libs/forms/TControl.h"

struct HBRUSH__;
typedef struct HBRUSH__* HBRUSH;

class TWinControl : public TControl
{
public:
    explicit TWinControl(TWinControl* aParent);
    ~TWinControl() override;

    TColor Color() const { return mColor; }
    void SetColor(TColor aColor);
    // Brush of the background colour (children paint their background with it).
    HBRUSH BackgroundBrush();
    // Width and height of the client area.
    int ClientWidth() const;
    int ClientHeight() const;

protected:
    bool WndProc(TMessage& aMessage) override;
    // Moves or stretches the bottom-anchored children to a new client height.
    void AlignChildren();

private:
    TColor mColor;
    HBRUSH mBrush;
};
