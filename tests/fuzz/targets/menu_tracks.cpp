// A control's animation tracks (x, y, fade, colour), one line of the input each, as the menu
// scripts and screens give them: parsed, then asked for their values before, across and after
// their length.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/client/menus/c_control_animation.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    QNVString tracks[c_control_animation::TRACK_COUNT];
    int track = 0;
    std::string line;
    for (size_t i = 0; i < aSize && track < c_control_animation::TRACK_COUNT; ++i)
    {
        if (aData[i] == '\n')
        {
            tracks[track++] = QNVString(line.c_str());
            line.clear();
        }
        else if (aData[i] != 0)
        {
            line += static_cast<char>(aData[i]);
        }
    }
    if (track < c_control_animation::TRACK_COUNT)
        tracks[track] = QNVString(line.c_str());

    c_control_animation animation;
    animation.set_tracks(tracks[0], tracks[1], tracks[2], tracks[3]);
    KV_FUZZ_SEED_REACHED(animation.has_length());
    int longest = 0;
    for (int t = 0; t < c_control_animation::TRACK_COUNT; ++t)
    {
        KV_FUZZ_CHECK(animation.get_total(t) >= 0);
        longest = animation.get_total(t) > longest ? animation.get_total(t) : longest;
    }
    const int times[] = {-1, 0, 1, longest / 3, longest / 2, longest - 1, longest, longest + 1};
    for (int time : times)
    {
        animation.position_at(c_control_animation::TRACK_X, time);
        animation.position_at(c_control_animation::TRACK_Y, time);
        const float alpha = animation.alpha_at(time);
        KV_FUZZ_CHECK(!std::isnan(alpha));
        animation.color_at(time);
        animation.runs_at(time);
    }
    return 0;
}
