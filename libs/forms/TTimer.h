// TTimer: fires OnTimer every Interval milliseconds while Enabled (default 1000 ms,
// enabled). Timer events arrive through the message loop (Run or ProcessMessages).
#pragma once

#include "libs/forms/TComponent.h"

class TTimer : public TComponent
{
public:
    explicit TTimer(TComponent* aOwner);
    ~TTimer() override;

    bool Enabled() const { return mEnabled; }
    // Enabling (again) restarts the interval.
    void SetEnabled(bool aEnabled);
    unsigned Interval() const { return mInterval; }
    void SetInterval(unsigned aMilliseconds);

    TNotifyEvent OnTimer;

    // Internal: called for the timer's message.
    void Fire();

private:
    void Update();

    bool mEnabled;
    unsigned mInterval;
    bool mRunning;
};
