// The seconds clock of the framework's frame timing and frame-rate display: the engine clock
// unless a test sets another.
#pragma once

namespace NiAppClock
{
typedef float (*Source)();

float Seconds();
// None restores the engine clock.
void SetSource(Source pfnSource);
} // namespace NiAppClock
