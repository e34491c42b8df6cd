// TControl: a control with a window of its own, placed in a parent TWinControl.
// Positions are in the parent's client coordinates. The control is owned (deleted)
// by the parent given at construction, also after it has been moved to another parent.
#pragma once

#include "libs/forms/FormsTypes.h"
#include "libs/forms/TComponent.h"
#include "libs/forms/TFont.h"

#include <string>

class TWinControl;

class TControl : public TComponent
{
public:
    explicit TControl(TWinControl* aParent);
    ~TControl() override;

    // The window; null before creation and after the window was destroyed.
    HWND Handle() const { return mHandle; }
    TWinControl* Parent() const { return mParent; }
    // Moves the window into another parent, keeping Left/Top as numbers.
    void SetParent(TWinControl* aParent);

    int Left() const { return mLeft; }
    int Top() const { return mTop; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    void SetLeft(int aLeft);
    void SetTop(int aTop);
    void SetWidth(int aWidth);
    void SetHeight(int aHeight);
    void SetBounds(int aLeft, int aTop, int aWidth, int aHeight);
    // Default akLeft | akTop. With akBottom (and not akTop) the control keeps its
    // distance to the parent's bottom edge; with both it stretches.
    TAnchors Anchors() const { return mAnchors; }
    void SetAnchors(TAnchors aAnchors);

    bool Visible() const { return mVisible; }
    // Forms override it: showing a form fires its OnShow, hiding it OnHide.
    virtual void SetVisible(bool aVisible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Puts the control on top of its siblings.
    void BringToFront();
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool aEnabled);

    std::string Caption() const;
    void SetCaption(const std::string& aText);

    TFont* Font() { return &mFont; }
    TCursor Cursor() const { return mCursor; }
    void SetCursor(TCursor aCursor);
    // Redraws the control and its children now.
    void Repaint();

    // Does what a click by the user does (fires OnClick; a check box toggles).
    virtual void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // The control of a window made by this layer; null for any other window.
    static TControl* FromHandle(HWND aHandle);

    // Message entry of every window of this layer (internal).
    std::intptr_t HandleWindowMessage(HWND aWindow, TMessage& aMessage);
    // A notification or colour request the parent passes on to the child it concerns
    // (WM_COMMAND, WM_CTLCOLOR*); true when handled, with the answer in Result.
    virtual bool ReflectedMessage(TMessage& aMessage);

protected:
    // Fires OnClick.
    void DoClick();
    // Visible without showing or hiding the window (forms start hidden).
    void SetVisibleFlag(bool aVisible) { mVisible = aVisible; }
    // Creates the window: a class of this layer (aOwnClass) or a system control that
    // is then subclassed. Called by the derived constructor.
    bool CreateHandle(const char* aClassName, unsigned aStyle, unsigned aExStyle, bool aOwnClass);
    // Message hook of the derived classes; true when handled (then Result is answered).
    virtual bool WndProc(TMessage& aMessage);
    // Colour request of a static, check box or read-only edit: text in the font's
    // colour on the parent's background.
    bool AnswerColour(TMessage& aMessage);
    // Sends the font handle to the window (derived classes may also resize).
    virtual void FontChanged();
    void ApplyBounds();
    // Distance of the bottom edge to the parent's client bottom, kept for akBottom.
    void RecordBottomGap();

private:
    friend class TWinControl;
    void WindowDestroyed();
    void ParentResized(int aParentHeight);

    HWND mHandle;
    TWinControl* mParent;
    void* mOldProc; // the system control's own window procedure when subclassed
    int mLeft, mTop, mWidth, mHeight;
    int mBottomGap;
    TAnchors mAnchors;
    bool mVisible;
    bool mEnabled;
    bool mMouseInside;
    TCursor mCursor;
    TFont mFont;
};
