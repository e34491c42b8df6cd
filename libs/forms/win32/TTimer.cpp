/*
 * Drives OnTimer from a Windows timer on the shared timer window. Setters change the state and
 * Update brings the Windows timer in line with it.
 */
#include "libs/forms/TTimer.h"

#include "libs/forms/win32/FormsPlatform.h"

TTimer::TTimer(TComponent* aOwner)
    : TComponent(aOwner)
    , mEnabled(true)
    , mInterval(1000)
    , mRunning(false)
{
    FormsPlatform::RegisterTimer(this);
    Update();
}

TTimer::~TTimer()
{
    // Disabling first makes Update stop the Windows timer without starting another.
    mEnabled = false;
    Update();
    FormsPlatform::UnregisterTimer(this);
}

void TTimer::SetEnabled(bool aEnabled)
{
    mEnabled = aEnabled;
    Update();
}

void TTimer::SetInterval(unsigned aMilliseconds)
{
    mInterval = aMilliseconds;
    Update();
}

void TTimer::Fire()
{
    TNotifyEvent handler = OnTimer;
    if (mEnabled && handler)
        handler(this);
}

void TTimer::Update()
{
    HWND window = FormsPlatform::TimerWindow();
    // The object's address serves as the timer id, which keeps timers on one window apart.
    UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
    if (mRunning)
        KillTimer(window, id);
    mRunning = false;
    if (mEnabled && mInterval > 0 && window)
        mRunning = SetTimer(window, id, mInterval, nullptr) != 0;
}
