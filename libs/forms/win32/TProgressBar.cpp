/*
 * Keeps the range and position as they were set and sends them to the Windows progress bar after
 * each change. Limits are applied on reading, so the setters may be called in any order.
 */
#include "libs/forms/TProgressBar.h"

#include "libs/forms/win32/FormsPlatform.h"

#include <commctrl.h>

#include <algorithm>

TProgressBar::TProgressBar(TWinControl* aParent)
    : TControl(aParent)
    , mMin(0)
    , mMax(100)
    , mPosition(0)
    , mStep(10)
{
    CreateHandle(PROGRESS_CLASSA, 0, 0, false);
    Apply();
}

void TProgressBar::SetMin(int aMin)
{
    mMin = aMin;
    Apply();
}

void TProgressBar::SetMax(int aMax)
{
    mMax = aMax;
    Apply();
}

int TProgressBar::Position() const
{
    if (mMax < mMin)
        return mMin;
    return std::min(std::max(mPosition, mMin), mMax);
}

void TProgressBar::SetPosition(int aPosition)
{
    mPosition = aPosition;
    Apply();
}

void TProgressBar::StepIt()
{
    int next = Position() + mStep;
    // Here the limited value is stored: 95 with a step of 10 becomes 100.
    mPosition = std::max(mMin, std::min(next, mMax));
    Apply();
}

void TProgressBar::Apply()
{
    if (!Handle())
        return;
    // The range goes first because the bar limits a new position to its current range.
    SendMessageA(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(mMin),
                 static_cast<LPARAM>(std::max(mMin, mMax)));
    SendMessageA(Handle(), PBM_SETPOS, static_cast<WPARAM>(Position()), 0);
}
