// TForm: a top-level window with a fixed single border and no title-bar buttons.
// Page forms are never shown themselves: their page panel is moved into a host panel
// and their show/hide handlers are called directly by the page switch.
#pragma once

#include "libs/forms/TWinControl.h"

enum TPosition
{
    poDesigned,
    poScreenCenter
};

class TForm : public TWinControl
{
public:
    TForm();
    ~TForm() override;

    // The client area; the window is sized around it.
    void SetClientWidth(int aWidth);
    void SetClientHeight(int aHeight);
    void SetClientSize(int aWidth, int aHeight);
    // poScreenCenter centres the window on the desktop each time it is shown.
    void SetPosition(TPosition aPosition) { mPosition = aPosition; }

    // Show (SetVisible(true)): OnShow, then the window appears (centred with
    // poScreenCenter). Hide: the window goes, then OnHide.
    void SetVisible(bool aVisible) override;
    // Asks OnClose (default action caHide); caNone refuses. A main form that closes
    // ends the application. True when the form closed.
    bool Close();

    // Called by TApplication::CreateForm once the form is constructed and known.
    void DoCreate();
    // Called before the form is deleted by the application.
    void DoDestroy();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TNotifyEvent OnDestroy;

protected:
    bool WndProc(TMessage& aMessage) override;

private:
    void CenterOnScreen();

    TPosition mPosition;
    bool mDestroyDone;
};
