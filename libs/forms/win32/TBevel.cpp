/*
 * Draws an etched edge over the parent's background. WndProc offers each message to
 * PaintOnParentBackground first and leaves the others to TControl.
 */
#include "libs/forms/TBevel.h"

#include "libs/forms/win32/FormsPlatform.h"
#include "libs/forms/TWinControl.h"

TBevel::TBevel(TWinControl* aParent)
    : TControl(aParent)
    , mShape(bsBox)
{
    CreateHandle(FormsPlatform::kPaintClass, 0, 0, true);
}

void TBevel::SetShape(TBevelShape aShape)
{
    mShape = aShape;
    Repaint();
}

bool TBevel::WndProc(TMessage& aMessage)
{
    auto draw = [this](HDC aDC, const RECT& aClient)
    {
        // DrawEdge takes a rectangle it may change, so it gets a copy.
        RECT rect = aClient;
        // Any shape but the two single lines, bsBox included, gets all four sides.
        UINT edges = BF_RECT;
        if (mShape == bsTopLine)
            edges = BF_TOP;
        else if (mShape == bsBottomLine)
            edges = BF_BOTTOM;
        DrawEdge(aDC, &rect, EDGE_ETCHED, edges);
    };
    if (FormsPlatform::PaintOnParentBackground(*this, aMessage, draw))
        return true;
    return TControl::WndProc(aMessage);
}
