/*
 * Checks text decals in three steps: laying out a string with a generated font, running effect
 * programs through their steps, and the rectangle and alpha that single callbacks give at half
 * progress. A decal is given services, initialised, then started with a program, a rectangle, a
 * depth and a layer. The tests move g_now by hand and call update, which answers 1 while the
 * program runs and 0 once it has ended and the decal has left its layer. Programs are arrays of
 * steps closed by kEnd.
 */
#include "libs/client/engines/text/c_xni_ascii_decal.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "tests/libs/client/engines/screen/recording_screen.h"
#include "tests/libs/client/engines/text/text_test_support.h"
#include "tools/assetforge/GlyphSetForge.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Time in seconds, shared by the tests in this file. FakeTime sets it back to 100, so no test
// depends on how far an earlier one moved it.
float g_now = 0.0f;
float FakeClock()
{
    return g_now;
}

// The screen's services with an effect clock that stands still unless a test moves it.
const xni_services* FakeTime(RecordingScreen& screen)
{
    // The clock must be set before the first start, because progress is measured from the time at
    // which a step began.
    g_now = 100.0f;
    screen.services.effect_clock = &FakeClock;
    return &screen.services;
}

// The null callback marks the end of a program. The arrays carry no length, so each one has to
// finish with this step.
const xni_effect_step kEnd = {nullptr, 0, -1, {}};

void LoadFont(c_xni_font& font, const GlyphSetForge::GlyphSource& source)
{
    const GlyphSetForge::Bytes bytes = GlyphSetForge::AsciiSet(source);
    QNVMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int>(bytes.size()));
    // Writing leaves the stream position at the end. Without the rewind the font would find
    // nothing to read.
    stream.Seek(0);
    REQUIRE(font.load_from_stream(stream, "ascii2.img") == 0);
}
} // namespace

TEST_CASE("text decals lay a string out with the forge-made glyph widths, line breaks and a tint")
{
    RecordingScreen screen;
    const xni_services* services = FakeTime(screen);
    const GlyphSetForge::GlyphSource source = GameGlyphs();
    c_xni_font font;
    LoadFont(font, source);

    // The last four parameters are the colour that the tint check below expects on the decal.
    const xni_effect_step tinted[] = {{&xni_effect_show_tinted, 0, 50, {1, 1, 1.0f, 0.5f, 0.25f, 1.0f}},
                                      kEnd};
    const std::string text = "Wii kick!\nAVA";
    const int left = 20;
    const int top = 40;
    // Holding the decals by pointer keeps their addresses fixed while the vector grows, so
    // polygons already in a layer do not move.
    std::vector<std::unique_ptr<c_xni_ascii_decal>> decals;
    xni_texture_slots slots;
    int x = left;
    int y = top;
    for (char ch : text)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n')
        {
            x = left;
            y += font.get_default_height();
            continue;
        }
        decals.emplace_back(new c_xni_ascii_decal);
        c_xni_ascii_decal& decal = *decals.back();
        decal.set_services(services);
        REQUIRE(decal.init_font(&font, slots) == 0);
        // The pen position x stays separate from the decal's place: the glyph offset shifts only
        // the picture, and the advance moves the pen on to the next character.
        REQUIRE(decal.start(tinted, c, x + font.get_char_offset(c), y, font.get_char_width(c),
                            font.get_default_height(), 0.002f, 3) == 0);
        x += font.get_char_advance(c);
    }

    // Expected places from the readable source itself: advances differ per glyph.
    std::vector<int> advance(256, source.default_width);
    // The expected advances come from the source data, not from the loaded font, so an error in
    // writing or loading the set cannot cancel itself out. Codes without a glyph keep the default
    // width.
    for (const GlyphSetForge::Glyph& glyph : source.glyphs)
        advance[static_cast<size_t>(glyph.code)] = glyph.advance;
    CHECK(advance['W'] > advance['i']);
    size_t index = 0;
    x = left;
    y = top;
    for (char ch : text)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n')
        {
            x = left;
            y += source.default_height;
            continue;
        }
        CAPTURE(ch);
        c_xni_decal& decal = decals[index++]->get_decal();
        CHECK(decal.get_x() == x);
        CHECK(decal.get_y() == y);
        const xni_glyph& glyph = font.get_glyph(c);
        CHECK(decal.get_texture_coords()[c_xni_decal::TOP_LEFT] == NiPoint2(glyph.left, glyph.top));
        CHECK(decal.get_texture_coords()[c_xni_decal::BOTTOM_RIGHT] == NiPoint2(glyph.right, glyph.bottom));
        CHECK(decal.get_colors()[0] == NiColorA(1.0f, 0.5f, 0.25f, 1.0f));
        CHECK(screen.layer_of(decal.get_polygon()) == 3);
        x += advance[c];
    }
    CHECK(decals[1]->get_decal().get_x() - decals[0]->get_decal().get_x() == advance['W']);
    // The string has 13 characters. The line break makes no decal but the space does, which leaves
    // 12.
    CHECK(screen.polygon_count() == text.size() - 1);

    // The step ends after 0.51 s: the decals leave their layer.
    g_now += 0.52f;
    for (std::unique_ptr<c_xni_ascii_decal>& decal : decals)
        CHECK(decal->update() == 0);
    CHECK(screen.polygon_count() == 0);
}

TEST_CASE("effect steps: durations, the closing step, holding and the spiral's start")
{
    RecordingScreen screen(640, 480);
    xni_texture_slots slots;
    c_xni_ascii_decal decal;
    decal.set_services(FakeTime(screen));
    // Before init both update and start answer 10000.
    CHECK(decal.update() == 10000);
    CHECK(decal.start(nullptr, 0, 0, 0, 1, 1, 0.0f, 0) == 10000);
    REQUIRE(decal.init(nullptr, 0, 0, 10, 10, slots) == 0);
    // A decal initialised without a font has no character, which reads as -1.
    CHECK(decal.get_character() == -1);

    // Duration 100 lasts 1.01 s; with the random flag 1.00 to 1.20 s.
    const xni_effect_step show[] = {{&xni_effect_show, 0, 100, {}}, kEnd};
    REQUIRE(decal.start(show, -1, 100, 100, 20, 20, 0.01f, 5) == 0);
    CHECK(decal.get_duration() == doctest::Approx(1.01f));
    CHECK(screen.layer_of(decal.get_decal().get_polygon()) == 5);
    // 1.0 s of 1.01 s is progress 0.99, so the step still runs. The next 0.02 s takes it past the
    // end.
    g_now += 1.0f;
    CHECK(decal.update() == 1);
    CHECK(decal.get_progress() == doctest::Approx(1.0f / 1.01f));
    g_now += 0.02f;
    CHECK(decal.update() == 0);
    CHECK(screen.layer_of(decal.get_decal().get_polygon()) == -1);

    const xni_effect_step random[] = {{&xni_effect_show, xni_effect_step::RANDOM_EXTRA, 100, {}}, kEnd};
    float shortest = 10.0f;
    float longest = 0.0f;
    for (unsigned int seed = 1; seed < 200; ++seed)
    {
        // The seed goes in before set_effect, since the random extra is drawn when the step
        // starts. The bounds below leave 0.005 s for rounding, and the spread check shows that the
        // seeds really give different durations.
        decal.set_random_seed(seed);
        decal.set_effect(random);
        shortest = std::min(shortest, decal.get_duration());
        longest = std::max(longest, decal.get_duration());
    }
    CHECK(shortest >= 0.995f);
    CHECK(longest <= 1.205f);
    CHECK(longest - shortest > 0.1f);
    decal.stop();

    // A program that starts with its closing step is stopped inside start, then put in its layer.
    const xni_effect_step closed[] = {kEnd};
    REQUIRE(decal.start(closed, -1, 0, 0, 10, 10, 0.0f, 2) == 0);
    CHECK_FALSE(decal.is_running());
    CHECK(screen.layer_of(decal.get_decal().get_polygon()) == 2);
    CHECK(decal.stop() == 0);
    CHECK(screen.layer_of(decal.get_decal().get_polygon()) == -1);

    // Holding never ends; hold_scaled grows about the centre in the step colour.
    const xni_effect_step hold[] = {{&xni_effect_hold_scaled, 0, 10, {2.0f, 0.5f, 1, 0, 0, 1}}, kEnd};
    REQUIRE(decal.start(hold, -1, 100, 100, 20, 40, 0.0f, 1) == 0);
    // The loop covers 5 s, while the step lasts only 0.11 s.
    for (int frame = 0; frame < 100; ++frame)
    {
        g_now += 0.05f; // frames shorter than the step: it is restarted before it ends
        CHECK(decal.update() == 1);
    }
    c_xni_decal& shown = decal.get_decal();
    // The centre of the base rectangle is (110, 120). Scaling 20 x 40 by 2.0 and 0.5 gives 40 x
    // 20, so the corner moves to 110 - 20 and 120 - 10.
    CHECK(shown.get_x() == 90);
    CHECK(shown.get_y() == 110);
    CHECK(shown.get_width() == 40);
    CHECK(shown.get_height() == 20);
    CHECK(shown.get_colors()[1] == NiColorA(1, 0, 0, 1));

    // At progress 0 the spiral-in shows the decal one screen width to the right, transparent.
    const xni_effect_step spiral[] = {{&xni_effect_spiral_in, 0, 100, {}}, kEnd};
    REQUIRE(decal.start(spiral, -1, 30, 40, 10, 10, 0.0f, 1) == 0);
    CHECK(decal.get_progress() == 0.0f);
    // One pixel of tolerance allows for rounding of the computed place: 30 + 640 = 670.
    CHECK(std::abs(shown.get_x() - (30 + 640)) <= 1);
    CHECK(std::abs(shown.get_y() - 40) <= 1);
    CHECK(shown.get_colors()[0] == NiColorA(0, 0, 0, 0));
    g_now += 1.0f;
    CHECK(decal.update() == 1); // near the end: home, nearly opaque
    CHECK(shown.get_x() == 30);
    CHECK(shown.get_colors()[0].a == doctest::Approx(1.0f).epsilon(0.001));
    // Releasing a decal whose program still runs must also take it out of its layer.
    decal.release();
    CHECK(screen.polygon_count() == 0);
}

TEST_CASE("effect callbacks at half progress, on the screen the decal was given")
{
    RecordingScreen screen(800, 600);
    xni_texture_slots slots;
    c_xni_ascii_decal decal;
    decal.set_services(FakeTime(screen));
    REQUIRE(decal.init(nullptr, 0, 0, 10, 10, slots) == 0);
    // A callback with the rectangle and the alpha k it must give at half progress.
    struct Case
    {
        xni_effect_callback callback;
        int x, y, w, h;
        float k;
    };
    // Base rectangle (100, 200, 40, 20); progress 0.5 (0.5 s of a 1.0 s step, duration 99).
    const Case cases[] = {
        {&xni_effect_shrink_out, 115, 207, 10, 5, 0.0625f}, {&xni_effect_park, 800, 600, 40, 20, 1.0f},
        {&xni_effect_drop_out, 100, 300, 40, 20, 0.75f},    {&xni_effect_drop_in, 100, 50, 40, 20, 0.25f},
        {&xni_effect_rise_in, 100, 350, 40, 20, 0.25f},     {&xni_effect_show, 100, 200, 40, 20, 1.0f},
        {&xni_effect_fade_in, 100, 200, 40, 20, 0.25f},     {&xni_effect_fade_out, 100, 200, 40, 20, 0.25f},
    };
    for (const Case& c : cases)
    {
        // White, opaque step parameters keep the step colour from changing the alpha under test.
        const xni_effect_step program[] = {{c.callback, 0, 99, {1, 1, 1, 1, 1, 1}}, kEnd};
        // The same decal is started again while the previous case still runs, so start has to
        // replace the old program and measure time anew.
        REQUIRE(decal.start(program, -1, 100, 200, 40, 20, 0.0f, 0) == 0);
        g_now += 0.5f;
        CHECK(decal.update() == 1);
        c_xni_decal& shown = decal.get_decal();
        CHECK(shown.get_x() == c.x);
        CHECK(shown.get_y() == c.y);
        CHECK(shown.get_width() == c.w);
        CHECK(shown.get_height() == c.h);
        CHECK(shown.get_colors()[0].a == doctest::Approx(c.k));
    }
}
