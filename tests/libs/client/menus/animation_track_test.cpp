/*
 * Checks how the texts that describe a control's animation are parsed and evaluated, along with
 * the hex colours used in them. set_tracks takes four texts, the horizontal position first, the
 * fade third and the colour last; each is a row of pieces separated by semicolons that play one
 * after another. The tests ask for the value at a given number of milliseconds from the start, so
 * they need neither a clock nor a window.
 */
#include "libs/client/menus/c_control_animation.h"
#include "libs/client/menus/ctrl_color.h"

#include <doctest/doctest.h>

namespace
{
int x_at(const char* track, int t)
{
    c_control_animation animation;
    animation.set_tracks(track, "", "", "");
    return animation.position_at(c_control_animation::TRACK_X, t);
}
} // namespace

TEST_CASE("colour texts: missing digits count as F, non-hex characters as 0")
{
    const NiColorA red = parse_rgba_color("FF0000");
    CHECK(red.r == doctest::Approx(1.0f));
    CHECK(red.g == 0.0f);
    CHECK(red.b == 0.0f);
    CHECK(red.a == doctest::Approx(1.0f));
    const NiColorA empty = parse_rgba_color("");
    CHECK(empty.r == doctest::Approx(1.0f));
    CHECK(empty.a == doctest::Approx(1.0f));
    // 07 is 7 and 7c is 124, but each Z counts as 0, so alpha is 0 and not the FF that missing
    // digits would give.
    const NiColorA mixed = parse_rgba_color("077c6cZZ");
    CHECK(mixed.r == doctest::Approx(7.0f / 255.0f));
    CHECK(mixed.g == doctest::Approx(124.0f / 255.0f));
    CHECK(mixed.a == 0.0f);
    const NiColor rgb = parse_rgb_color("00FF");
    CHECK(rgb.r == 0.0f);
    CHECK(rgb.g == doctest::Approx(1.0f));
    CHECK(rgb.b == doctest::Approx(1.0f));
}

TEST_CASE("position tracks: the accelerated slide, straight moves with a stay, wobbles")
{
    // a = 2 x (-476) / 0.35^2: 1024 + trunc(0.5 x a x 0.01) = 986 at 100 ms.
    CHECK(x_at("a: 1024, 548, 350, 0", 0) == 1024);
    // The offset is -38.86, cut to -38; rounding it would give 985.
    CHECK(x_at("a: 1024, 548, 350, 0", 100) == 986);
    CHECK(x_at("a: 1024, 548, 350, 0", 350) == 548);
    CHECK(x_at("a: 1024, 548, 350, 0", 5000) == 548);

    c_control_animation animation;
    // The move fills 0 to 200 ms and the stay 200 to 500 ms, so 450 lies in the stay and 900 past
    // the end, where the last position holds.
    animation.set_tracks("m: 0, 100, 200; s: 100, 300", "", "", "");
    CHECK(animation.get_total(c_control_animation::TRACK_X) == 500);
    CHECK(animation.position_at(c_control_animation::TRACK_X, 100) == 50);
    CHECK(animation.position_at(c_control_animation::TRACK_X, 200) == 100);
    CHECK(animation.position_at(c_control_animation::TRACK_X, 450) == 100);
    CHECK(animation.position_at(c_control_animation::TRACK_X, 900) == 100);
    CHECK(animation.position_at(c_control_animation::TRACK_Y, 100) == c_control_animation::NO_POSITION);

    // Four periods around 50: a quarter period up, three quarters down, back at 50 at the end.
    CHECK(x_at("b: 50, 20, 1000, 4", 0) == 50);
    // A period is 1000 / 4 = 250 ms, so 62 and 187 lie just before the quarter at 62.5 and the
    // three quarters at 187.5.
    CHECK(x_at("b: 50, 20, 1000, 4", 62) > 65);
    CHECK(x_at("b: 50, 20, 1000, 4", 187) < 35);
    CHECK(x_at("b: 50, 20, 1000, 4", 1000) == 50);
    CHECK(x_at("b: 50, 20, 1000, 4", 2000) == 50);
    // A wait keeps the coordinate.
    CHECK(x_at("w: 300; m: 0, 10, 10", 100) == c_control_animation::NO_POSITION);
}

TEST_CASE("fade and colour tracks, the lower-case colour quirk")
{
    c_control_animation animation;
    animation.set_tracks("", "", "f: 0.0, 1.0, 250", "c: FF0000, 00FF00, 500");
    CHECK(animation.alpha_at(0) == 0.0f);
    CHECK(animation.alpha_at(125) == doctest::Approx(0.5f));
    CHECK(animation.alpha_at(400) == 1.0f);
    const NiColor half = animation.color_at(250);
    CHECK(half.r == doctest::Approx(0.5f));
    CHECK(half.g == doctest::Approx(0.5f));
    CHECK(half.b == 0.0f);
    CHECK(animation.color_at(600).g == doctest::Approx(1.0f));

    // Small letters: the values start at the first digit, "0000" is read as 0000FF.
    animation.set_tracks("", "", "", "c: ff0000, 00FF00, 500");
    // The start colour is now 0000FF, so red is 0 and blue 1, the reverse of FF0000.
    CHECK(animation.color_at(0).r == 0.0f);
    CHECK(animation.color_at(0).b == doctest::Approx(1.0f));
}

TEST_CASE("track texts: an empty segment empties the track, unknown letters are skipped")
{
    struct track_case
    {
        const char* text;
        int segments;
        int total;
    };
    // The total adds up the lengths, the third value of a move and the second of a stay; without
    // its empty piece the third text would give 200 + 300 = 500.
    const track_case cases[] = {
        {"", 0, 0},
        {"m: 0, 100, 200;", 1, 200},            // a final ';' ends the text
        {"m: 0, 100, 200;; s: 100, 300", 0, 0}, // empty segment in between
        {"  ;m: 0, 1, 2", 0, 0},                // empty first segment
        {"x: 1, 2, 3; m: 0, 100, 200", 1, 200}, // unknown letter
        {"m", 1, 0},                            // no values: all 0
        {"m: 0, 1, 2, 3, 4, 5", 1, 2},          // only four fields are read
    };
    for (const track_case& entry : cases)
    {
        CAPTURE(entry.text);
        c_control_animation animation;
        animation.set_tracks(entry.text, "", "", "");
        CHECK(animation.get_segment_count(c_control_animation::TRACK_X) == entry.segments);
        CHECK(animation.get_total(c_control_animation::TRACK_X) == entry.total);
    }
}

TEST_CASE("track texts out of range: a negative length is none, huge values stay within reach")
{
    struct track_case
    {
        const char* text;
        int total;
        int time;
        int position;
    };
    // Ends and lengths are bounded to 100000000: the move towards 2000000000 is therefore at
    // 50000000 after 1 of its 2 ms, and three waits add up to 300000000, where 6000000000 would
    // not fit an int.
    const track_case cases[] = {
        {"m: 0, 100, -48", 0, 1, 100},                  // ends at once
        {"m: 0, 100, 200; m: 100, 0, -5", 200, 300, 0}, // the later piece adds nothing
        {"m: 0, 2000000000, 2", 2, 1, 50000000},        // the end is bounded first
        {"a: 0, 0, 100000000, 100000000", 100000000, 50000000,
         1000000000}, // overshoots as far as an int goes
        {"w: 2000000000; w: 2000000000; w: 2000000000", 300000000, 1, 9999}, // lengths bounded, the sum fits
    };
    for (const track_case& entry : cases)
    {
        CAPTURE(entry.text);
        c_control_animation animation;
        animation.set_tracks(entry.text, "", "", "");
        CHECK(animation.get_total(c_control_animation::TRACK_X) == entry.total);
        // In the second case 300 ms is past the total of 200; the piece of length -5 takes no
        // time, yet its end value 0 is the position that holds.
        CHECK(animation.position_at(c_control_animation::TRACK_X, entry.time) == entry.position);
    }
}
