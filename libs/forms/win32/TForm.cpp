/*
 * A top-level window with events for its life: created hidden, shown and hidden by SetVisible, and
 * asked through OnClose before it closes. Closing hides the form and does not delete it; for the
 * main form it also ends the application loop. DoDestroy has to be called before deletion if
 * OnDestroy is to run, as the destructor does not call it.
 */
#include "libs/forms/TForm.h"

#include "libs/forms/win32/FormsPlatform.h"
#include "libs/forms/TApplication.h"

namespace
{
const DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
const DWORD kFormExStyle = WS_EX_CONTROLPARENT;
} // namespace

TForm::TForm()
    : TWinControl(nullptr)
    , mPosition(poDesigned)
    , mDestroyDone(false)
{
    // TControl starts out as visible. Without this, the first SetVisible(true) would return early.
    SetVisibleFlag(false);
    CreateHandle(FormsPlatform::kFormClass, kFormStyle, kFormExStyle, true);
    SetClientSize(320, 240);
}

TForm::~TForm()
{
    // A form deleted on its own must not stay in the application's list, which would delete it
    // again.
    Application->RemoveForm(this);
}

void TForm::SetClientWidth(int aWidth)
{
    SetClientSize(aWidth, ClientHeight());
}

void TForm::SetClientHeight(int aHeight)
{
    SetClientSize(ClientWidth(), aHeight);
}

void TForm::SetClientSize(int aWidth, int aHeight)
{
    RECT rect = {0, 0, aWidth, aHeight};
    AdjustWindowRectEx(&rect, kFormStyle, FALSE, kFormExStyle);
    // The rectangle now includes frame and caption, and its left and top may be negative, so the
    // outer size is taken from differences.
    SetBounds(Left(), Top(), rect.right - rect.left, rect.bottom - rect.top);
}

void TForm::SetVisible(bool aVisible)
{
    if (aVisible == Visible())
        return;
    if (aVisible)
    {
        // OnShow runs before centring and before the window appears, so a size set by the handler
        // is taken into account. Visible still answers false meanwhile.
        TNotifyEvent handler = OnShow;
        if (handler)
            handler(this);
        if (mPosition == poScreenCenter)
            CenterOnScreen();
        SetVisibleFlag(true);
        if (Handle())
        {
            ShowWindow(Handle(), SW_SHOW);
            UpdateWindow(Handle());
        }
    }
    else
    {
        SetVisibleFlag(false);
        if (Handle())
            ShowWindow(Handle(), SW_HIDE);
        TNotifyEvent handler = OnHide;
        if (handler)
            handler(this);
    }
}

bool TForm::Close()
{
    // Without a handler the form hides. A handler that sets caNone keeps it open, and Close
    // answers false.
    TCloseAction action = caHide;
    TCloseEvent handler = OnClose;
    if (handler)
        handler(this, action);
    if (action == caNone)
        return false;
    SetVisible(false);
    if (Application->MainForm() == this)
        Application->Terminate();
    return true;
}

void TForm::DoCreate()
{
    TNotifyEvent handler = OnCreate;
    if (handler)
        handler(this);
}

void TForm::DoDestroy()
{
    if (mDestroyDone)
        return;
    mDestroyDone = true;
    TNotifyEvent handler = OnDestroy;
    if (handler)
        handler(this);
}

void TForm::CenterOnScreen()
{
    RECT area = {};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // In a work area from 0 to 1920, a form 320 wide gets left 0 + (1920 - 320) / 2 = 800.
    int left = area.left + (area.right - area.left - Width()) / 2;
    int top = area.top + (area.bottom - area.top - Height()) / 2;
    SetBounds(left, top, Width(), Height());
}

bool TForm::WndProc(TMessage& aMessage)
{
    if (aMessage.Msg == WM_CLOSE)
    {
        // The message counts as handled even if the close was refused, because the default
        // handling would destroy the window.
        Close();
        aMessage.Result = 0;
        return true;
    }
    return TWinControl::WndProc(aMessage);
}
