/*
 * Builds a page's panel hidden, moves it into a host panel, then shows or hides it there.
 */
#include "libs/forms/TPageForm.h"

void TPageForm::FormShow()
{
    if (!mPagePanel)
        return;
    mPagePanel->Show();
    mPagePanel->BringToFront();
}

void TPageForm::FormHide()
{
    if (mPagePanel)
        mPagePanel->Hide();
}

TPanel* TPageForm::AddPagePanel(int aWidth, int aHeight)
{
    mPagePanel = new TPanel(this);
    mPagePanel->SetBounds(0, 0, aWidth, aHeight);
    mPagePanel->Hide();
    return mPagePanel;
}

void TPageForm::MoveToHost(TPanel* aHost)
{
    if (!mPagePanel || !aHost)
        return;
    mPagePanel->SetParent(aHost);
    // SetParent keeps Left and Top as numbers, so the corner is set again; the size stays.
    mPagePanel->SetBounds(0, 0, mPagePanel->Width(), mPagePanel->Height());
}
