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
