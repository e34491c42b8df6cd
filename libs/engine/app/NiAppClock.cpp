/*
 * Hands out seconds from a replaceable function, falling back to ClockSeconds while none is set.
 */
#include "libs/engine/app/NiAppClock.h"

#include "libs/foundation/platform/NiSystem.h"

namespace
{
NiAppClock::Source g_pfnSource = nullptr;
} // namespace

float NiAppClock::Seconds()
{
    return g_pfnSource ? g_pfnSource() : ClockSeconds();
}

void NiAppClock::SetSource(Source pfnSource)
{
    g_pfnSource = pfnSource;
}
