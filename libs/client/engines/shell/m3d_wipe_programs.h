// The tile effects and effect programs of the screen transitions. A covering tile is parked
// outside the screen, comes in and holds its place until stopped; a revealing tile shows its
// part of the picture, goes away and leaves its layer when its program ends. The first
// step's duration of some programs is shared and rewritten by the transitions before each
// block they restart; the last value written stays for later transitions.
#pragma once

#include "libs/client/engines/text/xni_effect.h"

void m3d_effect_grow_in(c_xni_ascii_decal* decal);
void m3d_effect_rise_in(c_xni_ascii_decal* decal);
void m3d_effect_drop_in(c_xni_ascii_decal* decal);
void m3d_effect_from_right(c_xni_ascii_decal* decal);
void m3d_effect_from_left(c_xni_ascii_decal* decal);
void m3d_effect_fade_out(c_xni_ascii_decal* decal);
void m3d_effect_shrink_out(c_xni_ascii_decal* decal);

extern xni_effect_step m3d_program_cover[];
extern xni_effect_step m3d_program_cover_logo[];
extern xni_effect_step m3d_program_cover_logo2[];
extern xni_effect_step m3d_program_rise[];
extern xni_effect_step m3d_program_drop[];
extern xni_effect_step m3d_program_from_left[];
extern xni_effect_step m3d_program_from_right[];
extern xni_effect_step m3d_program_reveal[];
extern xni_effect_step m3d_program_reveal_logo[];
extern xni_effect_step m3d_program_reveal_logo2[];
