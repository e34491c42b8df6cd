/*
 * Holds the per-frame callbacks that animate a glyph decal. Each one reads the base rectangle,
 * progress or step parameters from the ascii decal and writes the result to the inner decal it
 * wraps. Positions are worked out afresh from the base every time, so nothing builds up from frame
 * to frame. Progress is taken to run from 0 to 1, and squaring it makes the motion ease. None of
 * them uploads the changes.
 */
#include "libs/client/engines/text/xni_effect.h"

#include "libs/client/engines/screen/xni_screen.h"
#include "libs/client/engines/text/c_xni_ascii_decal.h"
#include "libs/engine/core/math/NiMath.h"

namespace
{

int floor_half(int value)
{
    // Integer division cuts toward zero, so negatives are rounded down by hand: -3 gives -(4 / 2)
    // = -2, where -3 / 2 would give -1.
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

void set_gray(c_xni_ascii_decal* decal, float k)
{
    // Alpha gets the same value as the colours, so 0 is fully transparent as well as black.
    decal->get_decal().set_color(NiColorA(k, k, k, k));
}

NiColorA step_color(const c_xni_ascii_decal* decal, float scale)
{
    const float* p = decal->get_params();
    return NiColorA(p[2] * scale, p[3] * scale, p[4] * scale, p[5] * scale);
}

void show_base(c_xni_ascii_decal* decal)
{
    // Restores both place and size, undoing what an earlier step did to them.
    decal->get_decal().set_rect(decal->get_x(), decal->get_y(), decal->get_width(), decal->get_height());
}

// Base position plus a point on a circle of radius r at angle a.
void place_on_circle(c_xni_ascii_decal* decal, float r, float a)
{
    decal->get_decal().set_position(static_cast<int>(static_cast<float>(decal->get_x()) + r * NiCos(a)),
                                    static_cast<int>(static_cast<float>(decal->get_y()) + r * NiSin(a)));
}
} // namespace

void xni_effect_shrink_out(c_xni_ascii_decal* decal)
{
    // Shrinks about the centre: at progress 0.5 a width of 40 becomes 10, shifted right by 15, and
    // the colour falls to 0.0625.
    const float q = 1.0f - decal->get_progress();
    const int w = static_cast<int>(static_cast<float>(decal->get_width()) * q * q);
    const int h = static_cast<int>(static_cast<float>(decal->get_height()) * q * q);
    decal->get_decal().set_rect(decal->get_x() + floor_half(decal->get_width() - w),
                                decal->get_y() + floor_half(decal->get_height() - h), w, h);
    set_gray(decal, q * q * q * q);
}

void xni_effect_park(c_xni_ascii_decal* decal)
{
    const xni_screen& screen = decal->get_decal().get_screen();
    // The top left corner goes to the screen's bottom right corner, which puts the glyph out of
    // view without stopping it.
    decal->get_decal().set_position(screen.get_width(), screen.get_height());
}

void xni_effect_drop_out(c_xni_ascii_decal* decal)
{
    const float p = decal->get_progress();
    const float h = static_cast<float>(decal->get_decal().get_screen().get_height());
    const float y = static_cast<float>(decal->get_y());
    // Falls from the base to the screen's bottom edge: with h = 600 and y = 100, progress 0.5
    // gives 600 - 500 * 0.75 = 225.
    decal->get_decal().set_position(decal->get_x(), static_cast<int>(h - (h - y) * (1.0f - p * p)));
    set_gray(decal, 1.0f - p * p);
}

void xni_effect_drop_in(c_xni_ascii_decal* decal)
{
    const float p = decal->get_progress();
    // Starts at the top edge and reaches the base at progress 1. Only the position is set, so the
    // size stays as the previous step left it.
    decal->get_decal().set_position(decal->get_x(),
                                    static_cast<int>(static_cast<float>(decal->get_y()) * p * p));
    set_gray(decal, p * p);
}

void xni_effect_spiral_out(c_xni_ascii_decal* decal)
{
    const float p2 = decal->get_progress() * decal->get_progress();
    // Four full turns while the radius grows from 0 to the screen width.
    place_on_circle(decal, static_cast<float>(decal->get_decal().get_screen().get_width()) * p2, 8.0f * kPi * p2);
    set_gray(decal, 1.0f - p2);
}

void xni_effect_show(c_xni_ascii_decal* decal)
{
    show_base(decal);
    set_gray(decal, 1.0f);
}

void xni_effect_show_tinted(c_xni_ascii_decal* decal)
{
    show_base(decal);
    decal->get_decal().set_color(step_color(decal, 1.0f));
}

void xni_effect_hold(c_xni_ascii_decal* decal)
{
    show_base(decal);
    // This call on every run is what sets holding apart from plain showing.
    decal->restart_step();
    set_gray(decal, 1.0f);
}

void xni_effect_hold_scaled(c_xni_ascii_decal* decal)
{
    const float* p = decal->get_params();
    const float w = static_cast<float>(decal->get_width());
    const float h = static_cast<float>(decal->get_height());
    // Half of the added size is taken off the position to keep the centre fixed: scale 2 on a
    // width of 20 at x = 100 gives x = 90 and width 40.
    decal->get_decal().set_rect(
        static_cast<int>(static_cast<float>(decal->get_x()) - (p[0] - 1.0f) * w * 0.5f),
        static_cast<int>(static_cast<float>(decal->get_y()) - (p[1] - 1.0f) * h * 0.5f),
        static_cast<int>(w * p[0]), static_cast<int>(h * p[1]));
    decal->restart_step();
    decal->get_decal().set_color(step_color(decal, 1.0f));
}

void xni_effect_end(c_xni_ascii_decal* decal)
{
    decal->stop();
}

void xni_effect_spiral_in(c_xni_ascii_decal* decal)
{
    const float q = 1.0f - decal->get_progress();
    const float q2 = q * q;
    // The reverse motion in two turns: the radius starts at the screen width and closes to 0 at
    // the base.
    place_on_circle(decal, static_cast<float>(decal->get_decal().get_screen().get_width()) * q2, 4.0f * kPi * q2);
    set_gray(decal, 1.0f - q2);
}

void xni_effect_rise_in(c_xni_ascii_decal* decal)
{
    const float p = decal->get_progress();
    const float y = static_cast<float>(decal->get_y());
    // Starts at twice the base y and rises to it: for y = 200, progress 0.5 gives 400 - 50 = 350.
    decal->get_decal().set_position(decal->get_x(), static_cast<int>(2.0f * y - y * p * p));
    set_gray(decal, p * p);
}

void xni_effect_fade_in(c_xni_ascii_decal* decal)
{
    const float p = decal->get_progress();
    show_base(decal);
    decal->get_decal().set_color(step_color(decal, p * p));
}

void xni_effect_fade_out(c_xni_ascii_decal* decal)
{
    const float q = 1.0f - decal->get_progress();
    show_base(decal);
    decal->get_decal().set_color(step_color(decal, q * q));
}
