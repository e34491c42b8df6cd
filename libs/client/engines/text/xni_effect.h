// Effect programs of ascii decals: a list of timed steps, each a callback run every frame of
// the step that moves, scales and colours the decal by the step's progress. A program closes
// with a step whose callback is null (flags 0, duration -1).
#pragma once

class c_xni_ascii_decal;

typedef void (*xni_effect_callback)(c_xni_ascii_decal* decal);

struct xni_effect_step
{
    enum : int
    {
        RANDOM_EXTRA = 4 // flag: up to 20 % more duration, chosen at random
    };

    xni_effect_callback callback;
    int flags;
    int duration; // hundredths of a second
    float p[10];  // p0, p1: scale of hold_scaled; p2..p5: step colour
};

void xni_effect_shrink_out(c_xni_ascii_decal* decal);
void xni_effect_park(c_xni_ascii_decal* decal);
void xni_effect_drop_out(c_xni_ascii_decal* decal);
void xni_effect_drop_in(c_xni_ascii_decal* decal);
void xni_effect_spiral_out(c_xni_ascii_decal* decal);
void xni_effect_show(c_xni_ascii_decal* decal);
void xni_effect_show_tinted(c_xni_ascii_decal* decal);
void xni_effect_hold(c_xni_ascii_decal* decal);
void xni_effect_hold_scaled(c_xni_ascii_decal* decal);
void xni_effect_end(c_xni_ascii_decal* decal);
void xni_effect_spiral_in(c_xni_ascii_decal* decal);
void xni_effect_rise_in(c_xni_ascii_decal* decal);
void xni_effect_fade_in(c_xni_ascii_decal* decal);
void xni_effect_fade_out(c_xni_ascii_decal* decal);
