// The tile effects and effect programs of the screen transitions. A covering tile is parked
// outside the screen, comes in and holds its place until stopped; a revealing tile shows its
// part of the picture, goes away and leaves its layer when its program ends. The transitions
// own one set of programs: they rewrite the first step's duration of some before each block
// they restart, and the last value written stays for their later transitions.
#pragma once

#include "libs/client/engines/text/xni_effect.h"

void m3d_effect_grow_in(c_xni_ascii_decal* decal);
void m3d_effect_rise_in(c_xni_ascii_decal* decal);
void m3d_effect_drop_in(c_xni_ascii_decal* decal);
void m3d_effect_from_right(c_xni_ascii_decal* decal);
void m3d_effect_from_left(c_xni_ascii_decal* decal);
void m3d_effect_fade_out(c_xni_ascii_decal* decal);
void m3d_effect_shrink_out(c_xni_ascii_decal* decal);

// Each program is four steps long: its steps, then the closing step.
struct m3d_wipe_programs
{
    enum
    {
        STEPS = 4
    };

    // Starts with the programs' first durations.
    m3d_wipe_programs();

    xni_effect_step cover[STEPS];
    xni_effect_step cover_logo[STEPS];
    xni_effect_step cover_logo2[STEPS];
    xni_effect_step rise[STEPS];
    xni_effect_step drop[STEPS];
    xni_effect_step from_left[STEPS];
    xni_effect_step from_right[STEPS];
    xni_effect_step reveal[STEPS];
    xni_effect_step reveal_logo[STEPS];
    xni_effect_step reveal_logo2[STEPS];
};
