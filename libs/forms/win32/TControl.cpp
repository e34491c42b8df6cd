/*
 * Ties an object to a window and keeps its bounds, font, visibility and enabled state. These hold
 * without a window too; a derived constructor calls CreateHandle to make one from them, and later
 * setters pass changes on. HandleWindowMessage asks the virtual WndProc first and then the
 * system's procedure. When the window goes, WindowDestroyed returns the object to its state
 * without a window.
 */
#include "libs/forms/TControl.h"

#include "libs/forms/win32/FormsPlatform.h"
#include "libs/forms/TWinControl.h"

#include <algorithm>
#include <vector>

TControl::TControl(TWinControl* aParent)
    : TComponent(aParent)
    , mHandle(nullptr)
    , mParent(aParent)
    , mOldProc(nullptr)
    , mLeft(0)
    , mTop(0)
    , mWidth(0)
    , mHeight(0)
    , mBottomGap(0)
    , mAnchors(akLeft | akTop)
    , mVisible(true)
    , mEnabled(true)
    , mMouseInside(false)
    , mCursor(crDefault)
{
    FormsPlatform::RegisterControl(this);
    mFont.OnChange = [this]() { FontChanged(); };
}

TControl::~TControl()
{
    // Owned controls go first: they may live in this window or, moved, elsewhere.
    DestroyOwned();
    if (mHandle)
    {
        // A copy, because DestroyWindow sends WM_NCDESTROY, whose handling clears mHandle. The
        // derived parts are gone by now, so these last messages reach TControl::WndProc and not an
        // override.
        HWND window = mHandle;
        DestroyWindow(window);
        if (mHandle) // a window of another thread is not destroyed; forget it all the same
            WindowDestroyed();
    }
    FormsPlatform::UnregisterControl(this);
}

// Answers false when no window could be made; the control then stays without a handle. With
// aOwnClass the object travels to OwnWindowProc as the creation argument; a system class is mapped
// and subclassed afterwards.
bool TControl::CreateHandle(const char* aClassName, unsigned aStyle, unsigned aExStyle, bool aOwnClass)
{
    FormsPlatform::Initialize();
    HWND parent = mParent ? mParent->Handle() : nullptr;
    DWORD style = aStyle;
    // Only a child window takes its visibility from mVisible here. One without a parent is created
    // hidden and shown later.
    if (parent)
        style |= WS_CHILD | WS_CLIPSIBLINGS | (mVisible ? WS_VISIBLE : 0);
    if (!mEnabled)
        style |= WS_DISABLED;
    HWND window = CreateWindowExA(aExStyle, aClassName, "", style, mLeft, mTop, mWidth, mHeight, parent,
                                  nullptr, GetModuleHandleA(nullptr), aOwnClass ? this : nullptr);
    if (!window)
        return false;
    mHandle = window;
    if (!aOwnClass)
    {
        // The map entry must exist before the procedure is swapped, because SubclassWindowProc
        // finds the control through it.
        FormsPlatform::MapHandle(window, this);
        mOldProc = reinterpret_cast<void*>(SetWindowLongPtrA(
            window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormsPlatform::SubclassWindowProc)));
    }
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(mFont.Handle()), FALSE);
    return true;
}

std::intptr_t TControl::HandleWindowMessage(HWND aWindow, TMessage& aMessage)
{
    // An own window is known from its first message on, before CreateWindowEx returns.
    if (!mHandle)
        mHandle = aWindow;
    HWND window = aWindow;
    bool handled = WndProc(aMessage);
    LRESULT result = aMessage.Result;
    if (!handled)
    {
        // A system control draws itself and takes input in its original procedure, so unhandled
        // messages must go there. Own windows have no old procedure.
        if (mOldProc)
            result = CallWindowProcA(reinterpret_cast<WNDPROC>(mOldProc), window, aMessage.Msg,
                                     aMessage.WParam, aMessage.LParam);
        else
            result = DefWindowProcA(window, aMessage.Msg, aMessage.WParam, aMessage.LParam);
    }
    // WM_NCDESTROY is the last message of a window, so the handle is forgotten only after it has
    // been processed.
    if (aMessage.Msg == WM_NCDESTROY)
        WindowDestroyed();
    return result;
}

bool TControl::WndProc(TMessage& aMessage)
{
    switch (aMessage.Msg)
    {
        case WM_MOUSEMOVE:
            // One TrackMouseEvent request yields one WM_MOUSELEAVE. The flag limits the request
            // and OnMouseEnter to once per visit, and the leave message resets it.
            if (!mMouseInside)
            {
                mMouseInside = true;
                TRACKMOUSEEVENT track = {};
                track.cbSize = sizeof(track);
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = mHandle;
                TrackMouseEvent(&track);
                // Called through a copy, so the handler may reassign OnMouseEnter while it runs.
                TNotifyEvent handler = OnMouseEnter;
                if (handler)
                    handler(this);
            }
            return false;
        case WM_MOUSELEAVE:
            if (mMouseInside)
            {
                mMouseInside = false;
                TNotifyEvent handler = OnMouseLeave;
                if (handler)
                    handler(this);
            }
            return false;
        case WM_SETCURSOR:
            // Limited to the client area, so borders keep their own cursors. Answering TRUE stops
            // the default handling, which would set the arrow of the window class again.
            if (mCursor == crHandPoint && LOWORD(aMessage.LParam) == HTCLIENT)
            {
                ::SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
                aMessage.Result = TRUE;
                return true;
            }
            return false;
        default: return false;
    }
}

bool TControl::ReflectedMessage(TMessage&)
{
    return false;
}

bool TControl::AnswerColour(TMessage& aMessage)
{
    if (!mParent)
        return false;
    // For a colour request WParam is the device context to set up, and the returned brush fills
    // the background. Using the parent's colour for both makes the control blend into it.
    HDC dc = reinterpret_cast<HDC>(aMessage.WParam);
    SetTextColor(dc, FormsPlatform::ToRGB(mFont.Color()));
    SetBkColor(dc, FormsPlatform::ToRGB(mParent->Color()));
    aMessage.Result = reinterpret_cast<std::intptr_t>(mParent->BackgroundBrush());
    return true;
}

void TControl::WindowDestroyed()
{
    // The handle is the key of the map, so it is unmapped before it is cleared.
    FormsPlatform::UnmapHandle(mHandle);
    mHandle = nullptr;
    mOldProc = nullptr;
    mMouseInside = false;
}

TControl* TControl::FromHandle(HWND aHandle)
{
    return FormsPlatform::FindControl(aHandle);
}

void TControl::SetParent(TWinControl* aParent)
{
    if (!aParent || aParent == this)
        return;
    // Only the parent changes; the owner given to TComponent in the constructor stays.
    mParent = aParent;
    if (mHandle && aParent->Handle())
    {
        ::SetParent(mHandle, aParent->Handle());
        ApplyBounds();
    }
    RecordBottomGap();
}

void TControl::SetLeft(int aLeft)
{
    SetBounds(aLeft, mTop, mWidth, mHeight);
}

void TControl::SetTop(int aTop)
{
    SetBounds(mLeft, aTop, mWidth, mHeight);
}

void TControl::SetWidth(int aWidth)
{
    SetBounds(mLeft, mTop, aWidth, mHeight);
}

void TControl::SetHeight(int aHeight)
{
    SetBounds(mLeft, mTop, mWidth, aHeight);
}

void TControl::SetBounds(int aLeft, int aTop, int aWidth, int aHeight)
{
    mLeft = aLeft;
    mTop = aTop;
    mWidth = std::max(0, aWidth);
    mHeight = std::max(0, aHeight);
    ApplyBounds();
    RecordBottomGap();
}

void TControl::ApplyBounds()
{
    if (mHandle)
        SetWindowPos(mHandle, nullptr, mLeft, mTop, mWidth, mHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::SetAnchors(TAnchors aAnchors)
{
    mAnchors = aAnchors;
    RecordBottomGap();
}

void TControl::RecordBottomGap()
{
    // With a parent client height of 200, a control at top 150 and height 30 has a gap of 20.
    if (mParent && mParent != this && mParent->Handle())
        mBottomGap = mParent->ClientHeight() - (mTop + mHeight);
}

void TControl::ParentResized(int aParentHeight)
{
    if (!(mAnchors & akBottom))
        return;
    // Continuing that example with a new parent height of 260: anchored at top and bottom, the
    // height becomes 260 - 150 - 20 = 90; at the bottom alone, the top becomes 260 - 30 - 20 =
    // 210.
    if (mAnchors & akTop)
        mHeight = std::max(0, aParentHeight - mTop - mBottomGap);
    else
        mTop = aParentHeight - mHeight - mBottomGap;
    // Does not go through SetBounds, which would record the gap anew. A height cut off at 0 in a
    // small parent would then spoil the gap for the next resize.
    ApplyBounds();
}

void TControl::SetVisible(bool aVisible)
{
    mVisible = aVisible;
    if (mHandle)
        ShowWindow(mHandle, aVisible ? SW_SHOWNA : SW_HIDE);
}

void TControl::BringToFront()
{
    if (mHandle)
        SetWindowPos(mHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TControl::SetEnabled(bool aEnabled)
{
    mEnabled = aEnabled;
    if (mHandle)
        EnableWindow(mHandle, aEnabled ? TRUE : FALSE);
}

std::string TControl::Caption() const
{
    if (!mHandle)
        return std::string();
    int length = GetWindowTextLengthA(mHandle);
    if (length <= 0)
        return std::string();
    // One more byte for the terminating null. The reported length may exceed the real one, so the
    // count from GetWindowTextA decides.
    std::vector<char> text(static_cast<size_t>(length) + 1);
    int got = GetWindowTextA(mHandle, text.data(), length + 1);
    return std::string(text.data(), static_cast<size_t>(std::max(0, got)));
}

void TControl::SetCaption(const std::string& aText)
{
    if (mHandle)
        SetWindowTextA(mHandle, aText.c_str());
}

void TControl::SetCursor(TCursor aCursor)
{
    mCursor = aCursor;
    // The system asks for a cursor when the mouse moves, so with the mouse already inside the new
    // one is set at once.
    if (mMouseInside)
        ::SetCursor(
            LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(aCursor == crHandPoint ? IDC_HAND : IDC_ARROW)));
}

void TControl::Repaint()
{
    // RDW_UPDATENOW paints before the call returns, children included.
    if (mHandle)
        RedrawWindow(mHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TControl::Click()
{
    DoClick();
}

void TControl::DoClick()
{
    TNotifyEvent handler = OnClick;
    if (handler)
        handler(this);
}

void TControl::FontChanged()
{
    if (!mHandle)
        return;
    SendMessageA(mHandle, WM_SETFONT, reinterpret_cast<WPARAM>(mFont.Handle()), FALSE);
    // WM_SETFONT was sent without a redraw, so the repaint is requested here. This also shows a
    // change of colour alone.
    InvalidateRect(mHandle, nullptr, TRUE);
}
