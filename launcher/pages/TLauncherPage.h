// A page of the launcher's window: the start page, the update area and each update
// page. Page forms are never shown themselves; the page switches of the main window
// and the update controller call these handlers directly.
#pragma once

class TLauncherPage
{
public:
    virtual ~TLauncherPage() = default;
    // The page becomes the current one: show its panel, set its texts, start its work.
    virtual void FormShow() = 0;
    // The page stops being the current one.
    virtual void FormHide() = 0;
};

// The page switch of the main window and of the update area: aCurrent becomes aPage
// first (a show handler may switch on at once, as a check that cannot start does),
// then the show handler of aPage runs, then the hide handler of the page that was
// current (none at -1). Page numbers without a slot are ignored.
template <int aCount>
void SwitchLauncherPage(TLauncherPage* (&aPages)[aCount], int& aCurrent, int aPage)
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
