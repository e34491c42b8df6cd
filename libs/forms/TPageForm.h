// TPageForm: the base of the page forms of the launcher and the update runner. A page
// form is never shown itself: its page panel moves into the host panel of the main
// window when the form is created, and the page switch (SwitchPage) calls FormShow and
// FormHide directly.
#pragma once

#include "libs/forms/TForm.h"
#include "libs/forms/TPanel.h"

class TPageForm : public TForm
{
public:
    // The page becomes the current one: its panel is shown on top of the host. Derived
    // pages set their texts and start their work around this.
    virtual void FormShow();
    // The page stops being the current one: its panel is hidden.
    virtual void FormHide();

    TPanel* PagePanel() const { return mPagePanel; }

protected:
    // A new hidden panel of the given size, owned by this form, becomes the page panel.
    TPanel* AddPagePanel(int aWidth, int aHeight);
    // Moves the page panel into aHost, at the host's top left corner.
    void MoveToHost(TPanel* aHost);

private:
    TPanel* mPagePanel = nullptr;
};

// The page switch of a main window: aCurrent becomes aPage first (a show handler may
// switch on at once, as a check that cannot start does), then the show handler of
// aPage runs, then the hide handler of the page that was current (none at -1). Page
// numbers without a slot are ignored.
template <int aCount>
void SwitchPage(TPageForm* (&aPages)[aCount], int& aCurrent, int aPage)
{
    if (aPage < 0 || aPage >= aCount)
        return;
    int previous = aCurrent;
    aCurrent = aPage;
    if (aPages[aPage])
        aPages[aPage]->FormShow();
    if (previous >= 0 && previous < aCount && previous != aPage && aPages[previous])
        aPages[previous]->FormHide();
}
