// xni_app_clock: the application clock every animated part of the program reads. Each frame
// advances it by the engine clock's seconds since the last reading times the time scale.
#pragma once

struct xni_app_clock
{
    typedef float (*seconds_source)();

    float frame_delta = 0.0f;  // seconds of the last advance, scaled
    float last_reading = 0.0f; // engine clock seconds at the last advance
    float time = 0.0f;         // application time in seconds
    float time_scale = 1.0f;

    // None reads the engine clock.
    seconds_source source = nullptr;

    // frame delta = (now - last reading) x time scale; time += frame delta.
    void advance();
    void set_time(float seconds)
    {
        time = seconds;
        advance();
    }
    float now() const;
};
