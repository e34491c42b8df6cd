/*
 * Computes the rectangle and colour of a tile for each frame and holds the step tables that name
 * these effects. A decal loads a step, and its update calls the step's callback with a progress
 * between 0 and 1; the callback writes to the decal, which is uploaded afterwards. Places and
 * sizes are worked out from the base rectangle, not from the last frame, so the frame rate does
 * not change the path. The tables are constant first values, and each m3d_wipe_programs object
 * gets copies that may be changed.
 */
#include "libs/client/engines/shell/m3d_wipe_programs.h"

#include "libs/client/engines/screen/xni_screen.h"
#include "libs/client/engines/text/c_xni_ascii_decal.h"

#include <algorithm>

namespace
{
// Halves towards minus infinity, where plain division goes towards zero: -3 gives -2, 3 gives 1.
int floor_half(int value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

NiColorA white(float alpha)
{
    return NiColorA(1.0f, 1.0f, 1.0f, alpha);
}

// The tint is p[2] to p[4] of the step the decal is running; the steps built here hold 1 there,
// which gives white. Opacity comes from the caller, not from the step.
NiColorA step_color(const c_xni_ascii_decal* decal, float alpha)
{
    const float* p = decal->get_params();
    return NiColorA(p[2], p[3], p[4], alpha);
}

// Squaring makes a tile start slowly and finish fast: half-way through the step the result is
// 0.25.
float squared_progress(const c_xni_ascii_decal* decal)
{
    return decal->get_progress() * decal->get_progress();
}

// The base rectangle scaled by s about its centre.
void scale_centred(c_xni_ascii_decal* decal, float s)
{
    // Sizes are cut to whole pixels and half of the remainder goes before the tile. A tile 43 wide
    // at s 0.25 becomes 10 wide and moves right by floor_half(33), which is 16.
    const int w = static_cast<int>(static_cast<float>(decal->get_width()) * s);
    const int h = static_cast<int>(static_cast<float>(decal->get_height()) * s);
    decal->get_decal().set_rect(decal->get_x() + floor_half(decal->get_width() - w),
                                decal->get_y() + floor_half(decal->get_height() - h), w, h);
}

void place(c_xni_ascii_decal* decal, float x, float y)
{
    decal->get_decal().set_rect(static_cast<int>(x), static_cast<int>(y), decal->get_width(),
                                decal->get_height());
}
} // namespace

// Size and opacity share one factor, so the tile begins empty and transparent and fills its base
// rectangle at progress 1.
void m3d_effect_grow_in(c_xni_ascii_decal* decal)
{
    const float s = squared_progress(decal);
    scale_centred(decal, s);
    decal->get_decal().set_color(step_color(decal, s));
}

void m3d_effect_rise_in(c_xni_ascii_decal* decal)
{
    const float s = squared_progress(decal);
    const float y = static_cast<float>(decal->get_y());
    // Runs from twice the base y up to y: for y 300 the tile is at 600, at 525 half-way and at 300
    // in the end. A row at y 0 only fades in.
    place(decal, static_cast<float>(decal->get_x()), 2.0f * y - y * s);
    decal->get_decal().set_color(white(s));
}

void m3d_effect_drop_in(c_xni_ascii_decal* decal)
{
    const float s = squared_progress(decal);
    // Starts at y 0 whatever the row, so lower rows travel farther in the same time: for y 300 the
    // tile is at 75 half-way.
    place(decal, static_cast<float>(decal->get_x()), static_cast<float>(decal->get_y()) * s);
    decal->get_decal().set_color(white(s));
}

void m3d_effect_from_right(c_xni_ascii_decal* decal)
{
    const float s = squared_progress(decal);
    const float width = static_cast<float>(decal->get_decal().get_screen().get_width());
    // Starts at the right edge of the decal's own screen: with width 1000 and x 200 the tile goes
    // from 1000 through 800 half-way to 200.
    place(decal, width - (width - static_cast<float>(decal->get_x())) * s,
          static_cast<float>(decal->get_y()));
    decal->get_decal().set_color(white(s));
}

void m3d_effect_from_left(c_xni_ascii_decal* decal)
{
    const float s = squared_progress(decal);
    place(decal, static_cast<float>(decal->get_x()) * s, static_cast<float>(decal->get_y()));
    decal->get_decal().set_color(white(s));
}

void m3d_effect_fade_out(c_xni_ascii_decal* decal)
{
    // Squaring the remaining part makes the fade quick at first: opacity is 0.25 half-way.
    const float q = 1.0f - decal->get_progress();
    decal->get_decal().set_rect(decal->get_x(), decal->get_y(), decal->get_width(), decal->get_height());
    decal->get_decal().set_color(step_color(decal, q * q));
}

void m3d_effect_shrink_out(c_xni_ascii_decal* decal)
{
    const float q = 1.0f - decal->get_progress();
    const float s = q * q;
    scale_centred(decal, s);
    decal->get_decal().set_color(white(s));
}

// Every step: hold scale (1, 1) and colour words (1, 1, 1, 1).
#define M3D_STEP(callback, flags, duration)                                                                  \
    {                                                                                                        \
        callback, flags, duration,                                                                           \
        {                                                                                                    \
            1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f                                       \
        }                                                                                                    \
    }
// The null callback makes next_step report the end, and update then stops the tile. Each program
// needs this step last, as nothing else bounds the step index.
#define M3D_CLOSE M3D_STEP(nullptr, 0, -1)
// Durations are in hundredths of a second, so this one lasts about 10000 seconds.
#define M3D_HOLD M3D_STEP(xni_effect_hold_scaled, 0, 1000000)
// Adds up to a fifth of the duration at random: 75 becomes 0.75 to 0.90 seconds.
#define M3D_RANDOM xni_effect_step::RANDOM_EXTRA

namespace
{
const xni_effect_step k_cover[m3d_wipe_programs::STEPS] = {
    M3D_STEP(xni_effect_park, 0, 35), M3D_STEP(m3d_effect_grow_in, M3D_RANDOM, 75), M3D_HOLD, M3D_CLOSE};
// Started together with k_cover, this begins to grow after about 1.51 seconds, when a k_cover tile
// (0.36 parked, at most 0.90 growing) is already in place.
const xni_effect_step k_cover_logo[m3d_wipe_programs::STEPS] = {
    M3D_STEP(xni_effect_park, 0, 150), M3D_STEP(m3d_effect_grow_in, M3D_RANDOM, 75), M3D_HOLD, M3D_CLOSE};
// Equal to k_cover_logo, but a table of its own, so the first duration of one copy can be
// rewritten without moving the other.
const xni_effect_step k_cover_logo2[m3d_wipe_programs::STEPS] = {
    M3D_STEP(xni_effect_park, 0, 150), M3D_STEP(m3d_effect_grow_in, M3D_RANDOM, 75), M3D_HOLD, M3D_CLOSE};
const xni_effect_step k_rise[m3d_wipe_programs::STEPS] = {
    M3D_STEP(xni_effect_park, 0, 35), M3D_STEP(m3d_effect_rise_in, M3D_RANDOM, 75), M3D_HOLD, M3D_CLOSE};
const xni_effect_step k_drop[m3d_wipe_programs::STEPS] = {
    M3D_STEP(xni_effect_park, 0, 35), M3D_STEP(m3d_effect_drop_in, M3D_RANDOM, 75), M3D_HOLD, M3D_CLOSE};
const xni_effect_step k_from_left[m3d_wipe_programs::STEPS] = {
    M3D_STEP(xni_effect_park, 0, 35), M3D_STEP(m3d_effect_from_left, M3D_RANDOM, 75), M3D_HOLD, M3D_CLOSE};
const xni_effect_step k_from_right[m3d_wipe_programs::STEPS] = {
    M3D_STEP(xni_effect_park, 0, 35), M3D_STEP(m3d_effect_from_right, M3D_RANDOM, 75), M3D_HOLD, M3D_CLOSE};
// next_step turns the end step's duration 0 into 0.01 seconds, so update does not take its
// zero-duration exit and the callback runs before the closing step is reached.
const xni_effect_step k_reveal[m3d_wipe_programs::STEPS] = {M3D_STEP(xni_effect_show_tinted, 0, 35),
                                                            M3D_STEP(m3d_effect_shrink_out, M3D_RANDOM, 75),
                                                            M3D_STEP(xni_effect_end, 0, 0), M3D_CLOSE};
const xni_effect_step k_reveal_logo[m3d_wipe_programs::STEPS] = {
    M3D_STEP(xni_effect_show_tinted, 0, 50), M3D_STEP(m3d_effect_fade_out, M3D_RANDOM, 75),
    M3D_STEP(xni_effect_end, 0, 0), M3D_CLOSE};
const xni_effect_step k_reveal_logo2[m3d_wipe_programs::STEPS] = {
    M3D_STEP(xni_effect_show_tinted, 0, 50), M3D_STEP(m3d_effect_fade_out, M3D_RANDOM, 75),
    M3D_STEP(xni_effect_end, 0, 0), M3D_CLOSE};

void copy_program(xni_effect_step* to, const xni_effect_step* from)
{
    std::copy(from, from + m3d_wipe_programs::STEPS, to);
}
} // namespace

// Tiles keep pointers into these arrays, so the object must stay in place while a tile runs one of
// them.
m3d_wipe_programs::m3d_wipe_programs()
{
    copy_program(cover, k_cover);
    copy_program(cover_logo, k_cover_logo);
    copy_program(cover_logo2, k_cover_logo2);
    copy_program(rise, k_rise);
    copy_program(drop, k_drop);
    copy_program(from_left, k_from_left);
    copy_program(from_right, k_from_right);
    copy_program(reveal, k_reveal);
    copy_program(reveal_logo, k_reveal_logo);
    copy_program(reveal_logo2, k_reveal_logo2);
}
