/*
 * Draws an etched box, or a single top or bottom line, as a control that paints itself. It fills
 * its area with the parent's background brush first, so only the edge stands out.
 */
#include "TBevel.h"

#include "FormsPlatform.h"
#include "TWinControl.h"

TBevel::TBevel(TWinControl* aParent) : TControl(aParent), mShape(bsBox)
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
    if (aMessage.Msg == WM_ERASEBKGND)
    {
        // Claims the erase as done; WM_PAINT fills the background itself, which avoids flicker.
        aMessage.Result = 1;
        return true;
    }
    if (aMessage.Msg != WM_PAINT)
        return TControl::WndProc(aMessage);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
    RECT rect = {};
    GetClientRect(Handle(), &rect);
    if (Parent())
        FillRect(dc, &rect, Parent()->BackgroundBrush());
    UINT edges = BF_RECT;
    if (mShape == bsTopLine)
        edges = BF_TOP;
    else if (mShape == bsBottomLine)
        edges = BF_BOTTOM;
    DrawEdge(dc, &rect, EDGE_ETCHED, edges);
    EndPaint(Handle(), &paint);
    aMessage.Result = 0;
    return true;
}
