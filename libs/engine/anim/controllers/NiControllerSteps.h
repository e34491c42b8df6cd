// The opening steps every simple controller shares before it applies a key time: nothing while
// inactive or at the time of the last update; with scaled time on, nothing when the key time
// did not change, else the new key time is kept.
#pragma once

#include "libs/engine/core/object/NiTimeController.h"

inline bool NiAdvanceKeyTime(NiTimeController& kController, float fTime, bool bComputeScaledTime,
                             float& fScaledTime)
{
    if (!kController.GetActive() || fTime == kController.GetLastTime())
        return false;
    if (bComputeScaledTime)
    {
        const float fScaled = kController.ScaledTime(fTime);
        if (fScaled == fScaledTime)
            return false;
        fScaledTime = fScaled;
    }
    return true;
}
