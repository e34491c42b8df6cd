/*
 * Base for controls that hold others: it paints their background, passes their notifications back
 * to them and tells them when its size changes. WndProc is the entry for all three jobs and leaves
 * the rest to TControl. The background brush is made on first use and kept until the colour
 * changes.
 */
#include "libs/forms/TWinControl.h"

#include "libs/forms/win32/FormsPlatform.h"

TWinControl::TWinControl(TWinControl* aParent)
    : TControl(aParent)
    , mColor(clBtnFace)
    , mBrush(nullptr)
{
}

TWinControl::~TWinControl()
{
    // Children moved here from other owners outlive this object: they forget it.
    for (TControl* control : FormsPlatform::LiveControls())
        if (control->mParent == this)
            control->mParent = nullptr;
    // With the top bit set the brush came from GetSysColorBrush; it belongs to the system and is
    // not deleted here.
    if (mBrush && !(mColor & 0x80000000u))
        DeleteObject(mBrush);
}

void TWinControl::SetColor(TColor aColor)
{
    // This test needs the old colour, which tells how the old brush was made, so it must run
    // before mColor changes.
    if (mBrush && !(mColor & 0x80000000u))
        DeleteObject(mBrush);
    mBrush = nullptr;
    mColor = aColor;
    Repaint();
}

HBRUSH TWinControl::BackgroundBrush()
{
    if (!mBrush)
    {
        // The low byte is then a system colour index: 0x8000000F gives 15.
        if (mColor & 0x80000000u)
            mBrush = GetSysColorBrush(static_cast<int>(mColor & 0xFF));
        else
            mBrush = CreateSolidBrush(FormsPlatform::ToRGB(mColor));
    }
    return mBrush;
}

int TWinControl::ClientWidth() const
{
    RECT rect = {};
    if (Handle())
        GetClientRect(Handle(), &rect);
    return rect.right - rect.left;
}

int TWinControl::ClientHeight() const
{
    RECT rect = {};
    if (Handle())
        GetClientRect(Handle(), &rect);
    return rect.bottom - rect.top;
}

void TWinControl::AlignChildren()
{
    int height = ClientHeight();
    for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        TControl* control = FromHandle(child);
        // Windows with no control object, or whose control has another parent, are skipped.
        if (control && control->Parent() == this)
            control->ParentResized(height);
    }
}

bool TWinControl::WndProc(TMessage& aMessage)
{
    switch (aMessage.Msg)
    {
        case WM_COMMAND:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        {
            // For these messages LParam holds the child's window. The child's answer is final:
            // false doesn't lead on to TControl::WndProc.
            TControl* child = FromHandle(reinterpret_cast<HWND>(aMessage.LParam));
            if (child && child != this)
                return child->ReflectedMessage(aMessage);
            break;
        }
        case WM_ERASEBKGND:
        {
            RECT rect = {};
            GetClientRect(Handle(), &rect);
            FillRect(reinterpret_cast<HDC>(aMessage.WParam), &rect, BackgroundBrush());
            // A nonzero result tells Windows that the background has been erased.
            aMessage.Result = 1;
            return true;
        }
        case WM_SIZE: AlignChildren(); break;
        default: break;
    }
    return TControl::WndProc(aMessage);
}
