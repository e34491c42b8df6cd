/*
 * Steps the application clock by scaled differences between readings of a replaceable seconds
 * source.
 */
#include "libs/client/app/xni_app_clock.h"

#include "libs/foundation/platform/NiSystem.h"

float xni_app_clock::now() const
{
    return source ? source() : ClockSeconds();
}

void xni_app_clock::advance()
{
    const float reading = now();
    // Readings 10.0 and 10.5 at scale 2 give 1.0.
    frame_delta = (reading - last_reading) * time_scale;
    time += frame_delta;
    last_reading = reading;
}
