// The footballer's animation table: every animation the match shows, by name, with its
// key-frame file (found in "Data\Game\Graphics\") and whether it repeats. The ids of a
// footballer's animations follow this order.
#pragma once

struct game_animation_entry_t
{
    const char* name; // sequence name; none ends a table
    const char* file;
    float loop; // above 0: the animation repeats
    int reserved;
};

// The 53 entries and the closing one without a name.
extern const game_animation_entry_t g_footballer_animations[];
const int footballer_animation_count = 53;
